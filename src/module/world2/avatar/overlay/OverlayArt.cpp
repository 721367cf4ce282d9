#include "module/world2/avatar/overlay/OverlayArt.h"

#include <cmath>

#include "platform/display/Shape.h"

namespace kalvo {

namespace {

template <class T>
const ClassInfo& artInfo(const char* name, const ClassInfo& base) {
    static const ClassInfo info({.qualifiedName = name, .base = &base, .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<T>());
                                 }});
    return info;
}

// A transparent square that fixes the picture's natural size whatever it draws inside.
void frameBox(Graphics& g, double w, double h) {
    g.beginFill(0x000000, 0);
    g.drawRect(0, 0, w, h);
    g.endFill();
}

void roundBadge(Graphics& g, double side, uint32_t color) {
    frameBox(g, side, side);
    g.beginFill(color);
    g.drawCircle(side / 2, side / 2, side / 2 - 1);
    g.endFill();
}

// A shape for one frame of an animation, drawn by fn.
template <class Fn>
DisplayObjectPtr frameShape(Fn&& fn) {
    auto shape = std::make_shared<Shape>();
    fn(shape->graphics());
    return shape;
}

void heart(Graphics& g, double cx, double cy, double size, uint32_t color) {
    g.beginFill(color);
    g.drawCircle(cx - size / 4, cy - size / 8, size / 4);
    g.drawCircle(cx + size / 4, cy - size / 8, size / 4);
    g.moveTo(cx - size / 2, cy - size / 16);
    g.lineTo(cx + size / 2, cy - size / 16);
    g.lineTo(cx, cy + size / 2);
    g.lineTo(cx - size / 2, cy - size / 16);
    g.endFill();
}

}  // namespace

HighestPrestigeIcon::HighestPrestigeIcon() {
    roundBadge(graphics(), SIZE, COLOR);
    graphics().beginFill(0xFFFFFF);
    graphics().drawCircle(SIZE / 2, SIZE / 2 - 3, 3);
    graphics().drawEllipse(SIZE / 2 - 5, SIZE / 2 + 1, 10, 6);
    graphics().endFill();
}

const ClassInfo& HighestPrestigeIcon::classInfoStatic() {
    return artInfo<HighestPrestigeIcon>("com.kalvo.world2.avatar.overlay::HighestPrestigeIcon",
                                        Sprite::classInfoStatic());
}

HighestHomeValueIcon::HighestHomeValueIcon() {
    Graphics& g = graphics();
    roundBadge(g, SIZE, COLOR);
    // A house: roof and body.
    g.beginFill(0xFFFFFF);
    g.moveTo(SIZE / 2, 6);
    g.lineTo(SIZE - 7, SIZE / 2);
    g.lineTo(7, SIZE / 2);
    g.lineTo(SIZE / 2, 6);
    g.drawRect(10, SIZE / 2, SIZE - 20, SIZE / 2 - 7);
    g.endFill();
}

const ClassInfo& HighestHomeValueIcon::classInfoStatic() {
    return artInfo<HighestHomeValueIcon>("com.kalvo.world2.avatar.overlay::HighestHomeValueIcon",
                                         Sprite::classInfoStatic());
}

HighestLevel::HighestLevel() {
    Graphics& g = graphics();
    frameBox(g, SIZE, SIZE);
    // A five-pointed star.
    g.beginFill(COLOR);
    const double c = SIZE / 2, outer = SIZE / 2 - 1, inner = outer * 0.45;
    for (int i = 0; i <= 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? outer : inner;
        if (i == 0)
            g.moveTo(c + r * std::cos(angle), c + r * std::sin(angle));
        else
            g.lineTo(c + r * std::cos(angle), c + r * std::sin(angle));
    }
    g.endFill();
}

const ClassInfo& HighestLevel::classInfoStatic() {
    return artInfo<HighestLevel>("com.kalvo.world2.avatar.overlay::HighestLevel", Sprite::classInfoStatic());
}

AvatarInfoPanel_zzzAni::AvatarInfoPanel_zzzAni() {
    setTotalFrames(FRAMES);
    for (int frame = 1; frame <= FRAMES; ++frame) {
        const int marks = 1 + (frame - 1) * 3 / FRAMES;
        setFrameContent(frame, {frameShape([&](Graphics& g) {
                            frameBox(g, 24, 24);
                            g.lineStyle(1.5, 0x4A6FA5);
                            for (int i = 0; i < marks; ++i) {
                                const double s = 4 + 2 * i, x = 2 + 7 * i, y = 20 - 7 * i - s;
                                g.moveTo(x, y);
                                g.lineTo(x + s, y);
                                g.lineTo(x, y + s);
                                g.lineTo(x + s, y + s);
                            }
                        })});
    }
    gotoAndPlay(1);
}

const ClassInfo& AvatarInfoPanel_zzzAni::classInfoStatic() {
    return artInfo<AvatarInfoPanel_zzzAni>("com.kalvo.world2.avatar.overlay::AvatarInfoPanel_zzzAni",
                                           MovieClip::classInfoStatic());
}

KissOverlay_HerzPfeil::KissOverlay_HerzPfeil() {
    setTotalFrames(FRAMES);
    for (int frame = 1; frame <= FRAMES; ++frame) {
        const double t = double(frame - 1) / (FRAMES - 1);
        setFrameContent(frame, {frameShape([&](Graphics& g) {
                            frameBox(g, 40, 36);
                            heart(g, 20, 16, 20 + 6 * std::sin(t * M_PI), HEART_COLOR);
                            // The arrow crosses from the lower left to the upper right.
                            g.lineStyle(2, 0x6B4226);
                            const double x = 40 * t;
                            g.moveTo(x - 14, 30 - 24 * t + 10);
                            g.lineTo(x, 30 - 24 * t);
                        })});
    }
    gotoAndPlay(1);
}

const ClassInfo& KissOverlay_HerzPfeil::classInfoStatic() {
    return artInfo<KissOverlay_HerzPfeil>("com.kalvo.world2.avatar.overlay::KissOverlay_HerzPfeil",
                                          MovieClip::classInfoStatic());
}

AnimationRouletteWin::AnimationRouletteWin() {
    setTotalFrames(FRAMES);
    for (int frame = 1; frame <= FRAMES; ++frame) {
        const double t = double(frame - 1) / (FRAMES - 1);
        setFrameContent(frame, {frameShape([&](Graphics& g) {
                            for (int i = 0; i < 6; ++i) {
                                const double angle = -M_PI / 2 + (i - 2.5) * 0.35;
                                const double r = 8 + 40 * t;
                                g.beginFill(CHIP_COLOR, 1 - 0.7 * t);
                                g.drawCircle(r * std::cos(angle), r * std::sin(angle), 5);
                                g.endFill();
                            }
                        })});
    }
    gotoAndPlay(1);
}

const ClassInfo& AnimationRouletteWin::classInfoStatic() {
    return artInfo<AnimationRouletteWin>("com.kalvo.world2.avatar.overlay::AnimationRouletteWin",
                                         MovieClip::classInfoStatic());
}

}  // namespace kalvo

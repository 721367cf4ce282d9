/*
 * Draws the kit's small artworks as vector shapes and gives each a ClassInfo with a factory, so
 * that they can be made by qualified name. createKitArt finds only what the registry holds, so
 * registerKitArt has to fill that registry first. The constructors build their content from the
 * shape helpers below, and a transparent box fixes the size where the drawing alone would not.
 * TickContainer also animates itself, driven by its enter-frame listener.
 */
#include "uikit/KitArt.h"

#include <cmath>
#include <numbers>

#include "platform/display/Shape.h"
#include "platform/events/Event.h"
#include "platform/value/ClassInfo.h"

namespace kalvo {

namespace {

// The static exists once per T, so the name and base of the first call are kept and later
// arguments are ignored. The returned reference stays valid for the rest of the program.
template <class T>
const ClassInfo& artInfo(const char* name, const ClassInfo& base) {
    static const ClassInfo info({.qualifiedName = name, .base = &base, .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<T>());
                                 }});
    return info;
}

// A transparent square that fixes the artwork's natural size whatever a frame shows.
std::shared_ptr<Shape> frameBox(double w, double h) {
    auto box = std::make_shared<Shape>();
    box->graphics().beginFill(0x000000, 0);
    box->graphics().drawRect(0, 0, w, h);
    box->graphics().endFill();
    return box;
}

// A five-pointed star centred in a size x size square.
std::shared_ptr<Shape> star(double size, uint32_t color) {
    auto s = std::make_shared<Shape>();
    auto& g = s->graphics();
    // For size 100 the centre is 50, the tips lie 48 from it and the notches 22.
    const double c = size / 2, outer = size * 0.48, inner = size * 0.22;
    g.lineStyle(2, 0x9A6A00);
    g.beginFill(color);
    // Eleven points in steps of 36 degrees, starting straight up: even ones are tips, odd ones
    // notches. The last falls on the first and closes the outline.
    for (int i = 0; i <= 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        // A star with one tip up reaches further above its centre than below, so it is moved down
        // by 4%. At size 100 the top tip is at y = 6 and the lowest tips are near 92.8.
        const double x = c + r * std::cos(a), y = c + r * std::sin(a) + size * 0.04;
        if (i == 0)
            g.moveTo(x, y);
        else
            g.lineTo(x, y);
    }
    g.endFill();
    return s;
}

// A padlock in the star's lower right, inside the square.
std::shared_ptr<Shape> lock(double size) {
    auto s = std::make_shared<Shape>();
    auto& g = s->graphics();
    // The body of the lock; at size 100 it covers x 62 to 92 and y 66 to 90. The shackle starts
    // and ends on its top edge, at a quarter and three quarters of its width.
    const double x = size * 0.62, y = size * 0.66, w = size * 0.3, h = size * 0.24;
    g.lineStyle(4, FameStar::LOCK_COLOR);
    g.moveTo(x + w * 0.25, y);
    g.lineTo(x + w * 0.25, y - h * 0.35);
    g.curveTo(x + w * 0.5, y - h * 0.9, x + w * 0.75, y - h * 0.35);
    g.lineTo(x + w * 0.75, y);
    g.lineStyle();
    g.beginFill(FameStar::LOCK_COLOR);
    g.drawRoundRect(x, y, w, h, 6);
    g.endFill();
    return s;
}

// Shared by both bar classes. The coordinates are fixed: x 40 to 220, y 28 to 72, with the first
// 40 units on the left empty.
std::shared_ptr<Shape> bar(uint32_t color) {
    auto s = std::make_shared<Shape>();
    s->graphics().lineStyle(2, 0x7A6A40);
    s->graphics().beginFill(color);
    s->graphics().drawRoundRect(40, 28, 180, 44, 20);
    s->graphics().endFill();
    return s;
}

}  // namespace

TickContainer::TickContainer() : wheel_(std::make_shared<Sprite>()) {
    auto box = frameBox(SIZE, SIZE);
    addChild(box);
    wheel_->setX(SIZE / 2);
    wheel_->setY(SIZE / 2);
    addChild(wheel_);
    // Opacity falls from 1.0 at i = 0 to 0.25 at i = TICKS - 1, so TICKS must be greater than 1.
    for (int i = 0; i < TICKS; ++i) {
        auto tick = std::make_shared<Shape>();
        // Fading behind the brightest tick, so the wheel reads as turning.
        tick->graphics().beginFill(0xFFFFFF, 1.0 - 0.75 * i / (TICKS - 1));
        // Drawn 9 to 18 units above the shape's origin, so rotating the shape carries the tick
        // around the wheel's centre.
        tick->graphics().drawRoundRect(-2, -18, 4, 9, 4);
        tick->graphics().endFill();
        // Negative angles put the dimmer ticks behind the direction in which advance() turns the
        // wheel.
        tick->setRotation(-360.0 * i / TICKS);
        wheel_->addChild(tick);
    }
    frames_ = addEventListener(Text(Event::ENTER_FRAME), [this](Event&) { advance(); });
}

// Acts on one frame in FRAMES_PER_STEP and turns by a whole tick spacing, so the wheel jumps from
// tick to tick. step_ wraps at TICKS, which keeps the angle below 360.
void TickContainer::advance() {
    if (++frame_ % FRAMES_PER_STEP != 0) return;
    step_ = (step_ + 1) % TICKS;
    wheel_->setRotation(360.0 * step_ / TICKS);
}

const ClassInfo& TickContainer::classInfoStatic() {
    return artInfo<TickContainer>("com.kalvo.uikit.assets::TickContainer", Sprite::classInfoStatic());
}

FameStar::FameStar() {
    setFrameContent(1, {frameBox(SIZE, SIZE), star(SIZE, COLOR)});
    // The same star with the padlock added; the clip rests on frame 1 until a caller selects this
    // one.
    setFrameContent(2, {frameBox(SIZE, SIZE), star(SIZE, COLOR), lock(SIZE)});
    gotoAndStop(1);
}

const ClassInfo& FameStar::classInfoStatic() {
    return artInfo<FameStar>("com.kalvo.uikit.assets::FameStar", MovieClip::classInfoStatic());
}

FameStarBar::FameStarBar() {
    addChild(bar(COLOR));
}

const ClassInfo& FameStarBar::classInfoStatic() {
    return artInfo<FameStarBar>("com.kalvo.uikit.assets::FameStarBar", Sprite::classInfoStatic());
}

PrestigeLevel::PrestigeLevel() {
    auto shield = std::make_shared<Shape>();
    auto& g = shield->graphics();
    g.lineStyle(2, 0x4A2A80);
    g.beginFill(COLOR);
    // The outline mirrors itself about x = 50. Its points are plain numbers, so changing SIZE
    // would resize the box but not the shield.
    g.moveTo(50, 4);
    g.lineTo(94, 18);
    g.curveTo(92, 72, 50, 96);
    g.curveTo(8, 72, 6, 18);
    g.lineTo(50, 4);
    g.endFill();
    setFrameContent(1, {frameBox(SIZE, SIZE), shield});
    gotoAndStop(1);
}

const ClassInfo& PrestigeLevel::classInfoStatic() {
    return artInfo<PrestigeLevel>("com.kalvo.uikit.assets::PrestigeLevel", MovieClip::classInfoStatic());
}

PrestigeLevelBar::PrestigeLevelBar() {
    addChild(bar(COLOR));
}

const ClassInfo& PrestigeLevelBar::classInfoStatic() {
    return artInfo<PrestigeLevelBar>("com.kalvo.uikit.assets::PrestigeLevelBar", Sprite::classInfoStatic());
}

AvatarMarkerRing::AvatarMarkerRing() {
    auto ring = std::make_shared<Shape>();
    ring->graphics().lineStyle(3, COLOR, 0.9);
    // The inset of 1.5 is half the line width, which keeps the outer edge of the stroke within
    // WIDTH x HEIGHT.
    ring->graphics().drawEllipse(1.5, 1.5, WIDTH - 3, HEIGHT - 3);
    addChild(ring);
}

const ClassInfo& AvatarMarkerRing::classInfoStatic() {
    return artInfo<AvatarMarkerRing>("com.kalvo.uikit.assets::AvatarMarkerRing", Sprite::classInfoStatic());
}

// A name that is already registered keeps its class, so calling this twice on one registry does no
// harm.
void registerKitArt(platform::ClassRegistry& classes) {
    for (const ClassInfo* info : {&TickContainer::classInfoStatic(), &FameStar::classInfoStatic(),
                                  &FameStarBar::classInfoStatic(), &PrestigeLevel::classInfoStatic(),
                                  &PrestigeLevelBar::classInfoStatic(), &AvatarMarkerRing::classInfoStatic()})
        if (!classes.findClass(info->qualifiedName())) classes.registerClass(*info);
}

// Gives null for an unknown name, a class without a factory, or an object that is no
// DisplayObject.
DisplayObjectPtr createKitArt(const platform::ClassRegistry& classes, std::string_view qualifiedName) {
    const ClassInfo* info = classes.findClass(qualifiedName);
    if (!info || !info->factory()) return nullptr;
    return std::dynamic_pointer_cast<DisplayObject>(info->factory()());
}

}  // namespace kalvo

/*
 * Draws the contest's pictures with vector calls and puts them into a runtime's class registry,
 * where they are found by name. The small icons come from one table: each row becomes its own
 * class through a template, and one function draws them all. The larger pictures are classes that
 * draw themselves in their constructors, while the two clips redraw themselves from frame scripts.
 * Registration skips names that are already known, so it can be repeated, and contestArt()
 * triggers it at the first request in a runtime.
 */
#include "module/avatarContest/view/ContestArt.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/value/ClassInfo.h"
#include "platform/value/Runtime.h"
#include "uikit/view/images/KitArt.h"
#include "uikit/view/images/YellowArrow.h"

namespace kalvo {

namespace {

constexpr double kPi = std::numbers::pi;

// The small pictures: each its colour over its natural size, in one of a few shapes.
enum class IconShape { Coin, ThumbUp, ArrowDown, ArrowRight, Check, Logo, Trophy };
// One row of the icon table. The name is the one the icon's class is registered and looked up
// under, so it must differ from the other rows; the width and height are handed to the frame box
// and to the shapes that scale.
struct IconSpec {
    const char* name;
    double width, height;
    uint32_t color;
    IconShape shape;
};
// A row's position is the template argument of its Icon class. Since kIconCount is taken from the
// table, a new row is registered without any further change, as long as drawIcon() has a case for
// its shape.
constexpr IconSpec kIcons[] = {
    {"CoinsStandard", 18, 18, 0xF5C518, IconShape::Coin},
    {"DimesIcon18x18", 18, 18, 0x9AA3AB, IconShape::Coin},
    {"ThumbUp", 20, 20, 0x3BAA5C, IconShape::ThumbUp},
    {"IconArrowDownTryOnBox", 24, 12, 0x1B3A6B, IconShape::ArrowDown},
    {"IconContestArrow", 24, 24, 0xFFCC00, IconShape::ArrowRight},
    {"VoteYesButton", 60, 60, 0x3BAA5C, IconShape::Check},
    {"VoteSkipButton", 60, 60, 0x9AA3AB, IconShape::ArrowRight},
    {"DefaultContestLogo", 170, 60, 0xE0457B, IconShape::Logo},
    {"AvatarContestTrophy", 120, 150, 0xF5C518, IconShape::Trophy},
};
constexpr std::size_t kIconCount = std::size(kIcons);

// Takes two thirds of each colour channel, rounded down, for rims and shadows. 0xF5C518 has the
// channels 245, 197 and 24, which become 163, 131 and 16, so the result is 0xA38310. Working per
// channel keeps a carry from spilling into the neighbouring colour.
uint32_t darker(uint32_t rgb) {
    const auto part = [&](int shift) { return ((rgb >> shift & 0xFF) * 2 / 3) << shift; };
    return part(16) | part(8) | part(0);
}

// Coin, ArrowDown, ArrowRight and Check follow the size in the table. ThumbUp and Trophy use fixed
// coordinates made for 20 x 20 and 120 x 150, so changing the size of those rows means changing
// their points here too.
void drawIcon(Graphics& g, const IconSpec& s) {
    const double w = s.width, h = s.height;
    drawArtFrameBox(g, w, h);
    switch (s.shape) {
        // Two discs on one centre: at 18 x 18 the dark one has radius 9 and the bright one radius
        // 7, which leaves a rim of 2 px. The order matters, as the dark disc would cover the
        // bright one if drawn last.
        case IconShape::Coin:
            g.beginFill(darker(s.color));
            g.drawCircle(w / 2, h / 2, w / 2);
            g.endFill();
            g.beginFill(s.color);
            g.drawCircle(w / 2, h / 2, w / 2 - 2);
            g.endFill();
            break;
        case IconShape::ThumbUp:
            g.beginFill(s.color);
            g.drawRect(2, 9, 4, 10);
            drawArtPolygon(g, {{8, 9}, {11, 1}, {14, 2}, {13, 8}, {19, 8}, {18, 19}, {8, 19}});
            g.endFill();
            break;
        case IconShape::ArrowDown:
            g.beginFill(s.color);
            drawArtPolygon(g, {{0, 0}, {w, 0}, {w / 2, h}});
            g.endFill();
            break;
        case IconShape::ArrowRight:
            g.beginFill(darker(s.color));
            g.drawCircle(w / 2, h / 2, w / 2);
            g.endFill();
            g.beginFill(s.color);
            // At 60 x 60 the points are (20, 12), (48, 30) and (20, 48): a triangle pointing
            // right, symmetric about the middle line.
            drawArtPolygon(g, {{w / 3, h / 5}, {w * 0.8, h / 2}, {w / 3, h * 0.8}});
            g.endFill();
            break;
        case IconShape::Check:
            g.beginFill(darker(s.color));
            g.drawCircle(w / 2, h / 2, w / 2);
            g.endFill();
            g.beginFill(s.color);
            g.drawCircle(w / 2, h / 2, w / 2 - 3);
            g.endFill();
            g.beginFill(0xFFFFFF);
            // The points run along the upper edge of the tick from left to right and come back by
            // its lowest corner. At 60 x 60 that corner is (25.8, 45), below the inner bend at
            // (25.8, 33), which gives the stroke its thickness.
            drawArtPolygon(g, {{w * 0.22, h * 0.5},
                               {w * 0.32, h * 0.4},
                               {w * 0.43, h * 0.55},
                               {w * 0.7, h * 0.25},
                               {w * 0.8, h * 0.35},
                               {w * 0.43, h * 0.75}});
            g.endFill();
            break;
        case IconShape::Logo:
            g.lineStyle(2, darker(s.color));
            g.beginFill(s.color);
            g.drawRoundRect(1, 1, w - 2, h - 2, 16, 16);
            g.endFill();
            // The outline is switched off here, otherwise the white dots would get the dark border
            // as well.
            g.lineStyle();
            for (int i = 0; i < 3; ++i) {
                g.beginFill(0xFFFFFF);
                // With the logo's width of 170 the three dots have their centres at x 45, 85 and
                // 125. Radius and spacing are fixed, so a narrower logo would need other numbers.
                g.drawCircle(w / 2 - 40 + i * 40, h / 2, 9);
                g.endFill();
            }
            break;
        case IconShape::Trophy:
            g.beginFill(s.color);
            drawArtPolygon(g, {{15, 10}, {105, 10}, {95, 70}, {70, 95}, {70, 120}, {50, 120}, {50, 95}, {25, 70}});
            g.drawRect(30, 125, 60, 20);
            g.endFill();
            g.beginFill(darker(s.color));
            // The dark band covers y 120 to 128. It closes the gap between the stem, which ends at
            // 120, and the foot, which begins at 125, so it is drawn after both.
            g.drawRect(40, 120, 40, 8);
            g.endFill();
            break;
    }
}

// Common base of the table's icons: it gives them one class info to descend from and draws the row
// once, at construction. The protected constructor leaves creation to the derived classes.
class ContestIcon : public Sprite {
public:
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info(
            {.qualifiedName = "com.kalvo.avatarContest.assets::ContestIcon", .base = &Sprite::classInfoStatic()});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    explicit ContestIcon(const IconSpec& spec) { drawIcon(graphics(), spec); }
};

// One distinct type per table row. The row is fixed by the template argument, so an icon can be
// constructed without arguments and still has its own name and class info.
template <std::size_t N>
class Icon final : public ContestIcon {
public:
    Icon() : ContestIcon(kIcons[N]) {}
    static const ClassInfo& classInfoStatic() {
        return kitArtInfo<Icon>(kIcons[N].name, ContestIcon::classInfoStatic());
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The index pack 0 to kIconCount - 1 expands into one class info per row. The lookup before
// registering keeps a name that is already in the registry from being registered a second time.
template <std::size_t... N>
void registerIcons(platform::ClassRegistry& classes, std::index_sequence<N...>) {
    for (const ClassInfo* info : {&Icon<N>::classInfoStatic()...})
        if (!classes.findClass(info->qualifiedName())) classes.registerClass(*info);
}

// The spinner a past contest's logo shows while it loads: the kit's tick wheel.
class ContestImagePreloader final : public TickContainer {
public:
    static const ClassInfo& classInfoStatic() {
        return kitArtInfo<ContestImagePreloader>("ContestImagePreloader", TickContainer::classInfoStatic());
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace

void registerContestArt(platform::ClassRegistry& classes) {
    registerIcons(classes, std::make_index_sequence<kIconCount>());
    for (const ClassInfo* info : {&ContestBackground::classInfoStatic(), &ContestAvatarDefault::classInfoStatic(),
                                  &BurstAnimation::classInfoStatic(), &YellowArrowAnimation::classInfoStatic(),
                                  &ContestImagePreloader::classInfoStatic()})
        if (!classes.findClass(info->qualifiedName())) classes.registerClass(*info);
}

// The background's name stands for the whole set: while it is absent the complete set is
// registered first, and only then is the requested name looked up. Without a current runtime there
// is no registry to ask, and the answer is null.
Value contestArt(std::string_view name) {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return Value::null();
    if (!rt->classes().findClass(ContestBackground::NAME)) registerContestArt(rt->classes());
    return rt->classes().findClass(name) ? Value(Text(std::string(name))) : Value::null();
}

// --- background

const ClassInfo& ContestBackground::classInfoStatic() {
    return kitArtInfo<ContestBackground>(NAME, Sprite::classInfoStatic());
}

ContestBackground::ContestBackground() {
    Graphics& g = graphics();
    // Bands from the top colour to the bottom colour, then the stage the figures stand on.
    constexpr int bands = 14;
    for (int i = 0; i < bands; ++i) {
        // Dividing by bands - 1 makes t run from exactly 0 to exactly 1, so the first band has the
        // pure top colour and the last one the pure bottom colour.
        const double t = static_cast<double>(i) / (bands - 1);
        const auto mix = [&](int shift) {
            // The channels are mixed separately. Red goes from 27 to 63, so band 1 gets 27 + 36 /
            // 13 = 29.8, rounded to 30.
            const double a = TOP_COLOR >> shift & 0xFF, b = BOTTOM_COLOR >> shift & 0xFF;
            return static_cast<uint32_t>(std::lround(a + (b - a) * t)) << shift;
        };
        g.beginFill(mix(16) | mix(8) | mix(0));
        // The bands start 35 px apart but are 36 px high, so each next band overlaps the one
        // before by a pixel and no seam shows between them.
        g.drawRect(0, HEIGHT * i / bands, WIDTH, HEIGHT / bands + 1);
        g.endFill();
    }
    g.beginFill(STAGE_COLOR);
    g.drawEllipse(140, 330, 480, 90);
    g.endFill();
}

// --- default figure

const ClassInfo& ContestAvatarDefault::classInfoStatic() {
    return kitArtInfo<ContestAvatarDefault>(NAME, Sprite::classInfoStatic());
}

// Head and body share one fill. The coordinates are absolute for the 100 x 300 box, with the feet
// at y 300, so WIDTH and HEIGHT can't change without them.
ContestAvatarDefault::ContestAvatarDefault() {
    Graphics& g = graphics();
    drawArtFrameBox(g, WIDTH, HEIGHT);
    g.beginFill(COLOR);
    g.drawCircle(50, 40, 26);
    drawArtPolygon(g, {{22, 75},
                       {78, 75},
                       {90, 180},
                       {74, 180},
                       {70, 300},
                       {54, 300},
                       {50, 200},
                       {46, 200},
                       {42, 300},
                       {26, 300},
                       {22, 180},
                       {10, 180}});
    g.endFill();
}

// --- burst

const ClassInfo& BurstAnimation::classInfoStatic() {
    return kitArtInfo<BurstAnimation>(NAME, MovieClip::classInfoStatic());
}

// Frames are counted from 1 but frame scripts from 0, hence the frame - 1 in each registration.
// Each script clears and redraws the whole picture, so a frame doesn't depend on the one shown
// before it.
BurstAnimation::BurstAnimation() {
    setTotalFrames(FRAMES);
    addFrameScript(0, [](MovieClip& clip) {
        clip.graphics().clear();
        drawArtFrameBox(clip.graphics(), WIDTH, HEIGHT);
    });
    for (int frame = 2; frame <= FRAMES; ++frame) {
        addFrameScript(frame - 1, [frame](MovieClip& clip) {
            Graphics& g = clip.graphics();
            g.clear();
            drawArtFrameBox(g, WIDTH, HEIGHT);
            // Runs from 1/11 on frame 2 to 1 on frame 12. The rays' inner radius thereby grows
            // from about 9.8 to 28, their outer radius from about 20.7 to 48, and their opacity
            // falls from about 0.93 to 0.2. The outermost tip stays within half the height, 49.
            const double grow = static_cast<double>(frame - 1) / (FRAMES - 1);
            const double cx = WIDTH / 2, cy = HEIGHT / 2, inner = 8 + 20 * grow, outer = 18 + 30 * grow;
            g.beginFill(COLOR, 1 - 0.8 * grow);
            for (int ray = 0; ray < 8; ++ray) {
                // The eight rays stand 45 degrees apart. Each is a triangle whose base reaches
                // 11.25 degrees to either side of its direction.
                const double a = ray * kPi / 4, da = kPi / 16;
                drawArtPolygon(g, {{cx + inner * std::cos(a - da), cy + inner * std::sin(a - da)},
                                   {cx + outer * std::cos(a), cy + outer * std::sin(a)},
                                   {cx + inner * std::cos(a + da), cy + inner * std::sin(a + da)}});
            }
            g.endFill();
            if (frame == FRAMES) clip.stop();
        });
    }
    // A new burst waits on its empty first frame until somebody plays it.
    gotoAndStop(1);
}

// --- the hint's arrow

const ClassInfo& YellowArrowAnimation::classInfoStatic() {
    return kitArtInfo<YellowArrowAnimation>(NAME, MovieClip::classInfoStatic());
}

YellowArrowAnimation::YellowArrowAnimation() {
    setTotalFrames(FRAMES);
    for (int frame = 1; frame <= FRAMES; ++frame) {
        // The sine covers half a wave: the offset is 0 on frame 1, reaches 6 on frame 9 and is
        // back to about 1.2 on frame 16, so the step to frame 1 goes on without a visible jump.
        addFrameScript(frame - 1, [frame](MovieClip& clip) {
            // Forth and back along the arrow's length, once per run of the frames.
            const double dy = BOB * std::sin(kPi * (frame - 1) / FRAMES);
            // The polygon is mirrored about x 0, so these are half widths: the head spans the full
            // arrow width and the shaft a third of it. The head takes 45 percent of the length.
            const double half = YellowArrow::WIDTH / 2, shaft = YellowArrow::WIDTH / 6,
                         head = YellowArrow::LENGTH * 0.45, length = YellowArrow::LENGTH;
            Graphics& g = clip.graphics();
            g.clear();
            g.lineStyle(2, YellowArrow::OUTLINE_COLOR);
            g.beginFill(YellowArrow::COLOR);
            drawArtPolygon(g, {{0, dy},
                               {half, head + dy},
                               {shaft, head + dy},
                               {shaft, length + dy},
                               {-shaft, length + dy},
                               {-shaft, head + dy},
                               {-half, head + dy}});
            g.endFill();
            g.lineStyle();
        });
    }
    // Unlike the burst, this clip starts by itself and none of its scripts stops it.
    gotoAndPlay(1);
}

}  // namespace kalvo

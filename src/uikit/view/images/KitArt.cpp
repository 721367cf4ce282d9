/*
 * Holds the drawing helpers shared by the art files, the kit's basic pictures, and the way from a
 * class name to a new instance. The pictures draw themselves in their constructors, except
 * FameStar, which draws from frame scripts, and TickContainer, which also redraws as frames pass.
 * registerKitArt has to run on a registry before createKitArt can find these classes in it.
 */
#include "uikit/view/images/KitArt.h"

#include <cmath>
#include <numbers>

#include "platform/display/Shape.h"
#include "platform/events/Event.h"
#include "platform/value/ClassInfo.h"
#include "uikit/view/images/GroupArt.h"
#include "uikit/view/images/MarkgroupAssets.h"
#include "uikit/view/images/PetArt.h"
#include "uikit/view/images/RandomRewardBoxArt.h"
#include "uikit/view/images/RankingArt.h"
#include "uikit/view/images/RewardArt.h"

namespace kalvo {

void drawArtFrameBox(Graphics& g, double w, double h) {
    // Alpha 0 keeps the box invisible while it still counts as drawn area.
    g.beginFill(0x000000, 0);
    g.drawRect(0, 0, w, h);
    g.endFill();
}

// Sets no line style or fill, so the caller chooses them first. An empty list draws nothing.
void drawArtPolyline(Graphics& g, std::initializer_list<Point> points) {
    bool first = true;
    for (const Point& p : points) {
        if (first)
            g.moveTo(p.x, p.y);
        else
            g.lineTo(p.x, p.y);
        first = false;
    }
}

void drawArtPolygon(Graphics& g, std::initializer_list<Point> points) {
    // The closing line reads the first point, which an empty list does not have.
    if (points.size() == 0) return;
    drawArtPolyline(g, points);
    g.lineTo(points.begin()->x, points.begin()->y);
}

uint32_t artDarker(uint32_t rgb) {
    // Multiplies before dividing, as 3 / 5 alone would be 0 in integers: 0xFF gives 765 / 5 = 153,
    // or 0x99. Bits above the 24 colour bits are dropped.
    const auto part = [rgb](int shift) { return ((rgb >> shift) & 0xFF) * 3 / 5; };
    return (part(16) << 16) | (part(8) << 8) | part(0);
}

void drawArtStar(Graphics& g, double size, uint32_t color) {
    const double c = size / 2, outer = size * 0.48, inner = size * 0.22;
    g.lineStyle(2, 0x9A6A00);
    g.beginFill(color);
    for (int i = 0; i <= 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        // The shift of 0.04 evens out the margins, since a star reaches further up than down from
        // its centre. At size 100 the tip is at 6 and the lower points at about 93; unshifted they
        // would be at 2 and 89.
        const double x = c + r * std::cos(a), y = c + r * std::sin(a) + size * 0.04;
        if (i == 0)
            g.moveTo(x, y);
        else
            g.lineTo(x, y);
    }
    g.endFill();
    g.lineStyle();
}

namespace {

// A padlock in the star's lower right, inside the square.
void lock(Graphics& g, double size) {
    // At size 100 the body spans (62, 66) to (92, 90). It is drawn after the shackle and covers
    // the shackle's lower ends.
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
}

// Shared by both level bars: it spans 40 to 220 across and 28 to 72 down, so its middle is at 50,
// level with the centre of a 100 x 100 badge.
void bar(Graphics& g, uint32_t color) {
    g.lineStyle(2, 0x7A6A40);
    g.beginFill(color);
    g.drawRoundRect(40, 28, 180, 44, 20);
    g.endFill();
}

}  // namespace

TickContainer::TickContainer() {
    draw();
    // The handler captures this, so the subscription is kept in a member and must not outlive the
    // object.
    frames_ = addEventListener(Text(Event::ENTER_FRAME), [this](Event&) { advance(); });
}

void TickContainer::draw() {
    Graphics& g = graphics();
    g.clear();
    drawArtFrameBox(g, SIZE, SIZE);
    const double c = SIZE / 2;
    // Tick i stands i * 30 degrees clockwise from the top. Adding TICKS keeps the remainder from
    // going negative: with step_ 0, tick 11 is 1 behind and tick 1 is 11 behind.
    for (int i = 0; i < TICKS; ++i) {
        // The brightest tick leads; the ones behind it fade, so the wheel reads as turning.
        const int behind = (step_ - i + TICKS) % TICKS;
        const double a = 2 * std::numbers::pi * i / TICKS;
        const double ux = std::sin(a), uy = -std::cos(a);  // from the centre outwards
        const double px = -uy * 2, py = ux * 2;            // half the tick's thickness across
        const double r0 = 9, r1 = 18;
        // Opacity falls evenly from 1.0 for the leading tick to 0.25 for the one 11 behind.
        g.beginFill(0xFFFFFF, 1.0 - 0.75 * behind / (TICKS - 1));
        g.moveTo(c + ux * r0 + px, c + uy * r0 + py);
        g.lineTo(c + ux * r1 + px, c + uy * r1 + py);
        g.lineTo(c + ux * r1 - px, c + uy * r1 - py);
        g.lineTo(c + ux * r0 - px, c + uy * r0 - py);
        g.endFill();
    }
}

void TickContainer::advance() {
    // Redraws on one frame in FRAMES_PER_STEP; with 3 frames a step and 12 ticks, a full turn
    // takes 36 frames.
    if (++frame_ % FRAMES_PER_STEP != 0) return;
    step_ = (step_ + 1) % TICKS;
    draw();
}

FameStar::FameStar() {
    setTotalFrames(2);
    addFrameScript(0, [](MovieClip& clip) {
        // Both frames draw on the same graphics, so each script clears what the other left.
        clip.graphics().clear();
        drawArtFrameBox(clip.graphics(), SIZE, SIZE);
        drawArtStar(clip.graphics(), SIZE, COLOR);
    });
    addFrameScript(1, [](MovieClip& clip) {
        clip.graphics().clear();
        drawArtFrameBox(clip.graphics(), SIZE, SIZE);
        drawArtStar(clip.graphics(), SIZE, COLOR);
        lock(clip.graphics(), SIZE);
    });
    // Comes after the scripts are added, because the star is drawn by frame 1's script and not by
    // the constructor.
    gotoAndStop(1);
}

FameStarBar::FameStarBar() {
    bar(graphics(), COLOR);
}

PrestigeLevel::PrestigeLevel() {
    auto& g = graphics();
    drawArtFrameBox(g, SIZE, SIZE);
    g.lineStyle(2, 0x4A2A80);
    g.beginFill(COLOR);
    // The left half mirrors the right about x = 50, so a change to one side needs its counterpart,
    // 100 - x, on the other.
    g.moveTo(50, 4);
    g.lineTo(94, 18);
    g.curveTo(92, 72, 50, 96);
    g.curveTo(8, 72, 6, 18);
    g.lineTo(50, 4);
    g.endFill();
    gotoAndStop(1);
}

PrestigeLevelBar::PrestigeLevelBar() {
    bar(graphics(), COLOR);
}

AvatarMarkerRing::AvatarMarkerRing() {
    graphics().lineStyle(3, COLOR, 0.9);
    // Inset by half the stroke of 3, so the outer edge of the band just fills WIDTH x HEIGHT.
    graphics().drawEllipse(1.5, 1.5, WIDTH - 3, HEIGHT - 3);
}

BrokenImage::BrokenImage() {
    auto& g = graphics();
    g.lineStyle(1, FRAME_COLOR);
    g.beginFill(FILL_COLOR);
    // The half-pixel inset keeps the 1 wide frame line inside the square.
    g.drawRect(0.5, 0.5, SIZE - 1, SIZE - 1);
    g.endFill();
    g.lineStyle(2, CROSS_COLOR);
    g.moveTo(5, 5);
    g.lineTo(SIZE - 5, SIZE - 5);
    g.moveTo(SIZE - 5, 5);
    g.lineTo(5, SIZE - 5);
}

void onFirstAdded(DisplayObject& owner, platform::Subscription& slot, std::function<void()> fn) {
    // The handler holds owner and slot by reference, so slot must stay in place until the event
    // comes; a member of owner suits this.
    slot = owner.addEventListener(Text(Event::ADDED), [&owner, &slot, fn = std::move(fn)](Event& e) {
        // The event also arrives here when something is added below owner, and that must not
        // trigger fn.
        if (e.target() != &owner) return;
        auto run = fn;  // resetting the slot lets go of this handler
        // The captures are gone after this line, so what follows may use locals only. The slot is
        // already empty when fn runs, and fn may fill it again.
        slot.reset();
        run();
    });
}

// Registers the seven classes defined here, leaving names already taken as they are, and then
// hands the registry to the other art families.
void registerKitArt(platform::ClassRegistry& classes) {
    for (const ClassInfo* info :
         {&TickContainer::classInfoStatic(), &FameStar::classInfoStatic(), &FameStarBar::classInfoStatic(),
          &PrestigeLevel::classInfoStatic(), &PrestigeLevelBar::classInfoStatic(), &AvatarMarkerRing::classInfoStatic(),
          &BrokenImage::classInfoStatic()})
        if (!classes.findClass(info->qualifiedName())) classes.registerClass(*info);
    registerCataloguePictures(classes);
    registerRandomRewardBoxArt(classes);
    registerRewardArt(classes);
    registerRankingArt(classes);
    registerGroupArt(classes);
    registerPetArt(classes);
}

DisplayObjectPtr createKitArt(const platform::ClassRegistry& classes, std::string_view qualifiedName) {
    const ClassInfo* info = classes.findClass(qualifiedName);
    if (!info || !info->factory()) return nullptr;
    // The first call fetches the factory, the second makes the object. The dynamic cast turns an
    // object that is not a DisplayObject into null.
    return std::dynamic_pointer_cast<DisplayObject>(info->factory()());
}

}  // namespace kalvo

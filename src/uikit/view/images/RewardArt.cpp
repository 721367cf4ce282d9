/*
 * Draws the bobbing mark over an item and the reward icons, and enters their classes in a
 * registry. The mark redraws itself from its kind, its marked flag and its lift; each setter and
 * the frame listener call draw() only when one of these changes. The reward icons are drawn once,
 * in their constructors, some of them on top of a shared disc.
 */
#include "uikit/view/images/RewardArt.h"

#include <cmath>
#include <numbers>

#include "platform/events/Event.h"
#include "platform/value/ClassInfo.h"
#include "uikit/view/images/HomeValueArt.h"
#include "uikit/view/images/KitArt.h"

namespace kalvo {

// --- the mark

RewardActiveMarkAnimation::RewardActiveMarkAnimation() {
    draw();
    // The listener captures this, so it must not outlive the mark; its subscription is kept in a
    // member.
    frames_ = addEventListener(Text(Event::ENTER_FRAME), [this](Event&) { advance(); });
}

void RewardActiveMarkAnimation::setKind(Kind kind) {
    if (kind_ == kind) return;
    kind_ = kind;
    draw();
}

void RewardActiveMarkAnimation::setMarked(bool marked) {
    if (marked_ == marked) return;
    marked_ = marked;
    draw();
}

void RewardActiveMarkAnimation::advance() {
    frame_ = (frame_ + 1) % FRAMES_PER_BOB;
    // Whole pixels, so the badge stays sharp.
    const int lift =
        static_cast<int>(std::lround(BOB * (1 - std::cos(2 * std::numbers::pi * frame_ / FRAMES_PER_BOB)) / 2));
    // Rounding gives many neighbouring frames the same lift, so a bob of 24 frames needs only 8
    // redraws.
    if (lift == lift_) return;
    lift_ = lift;
    draw();
}

void RewardActiveMarkAnimation::draw() {
    Graphics& g = graphics();
    g.clear();
    drawArtFrameBox(g, WIDTH, HEIGHT);
    const uint32_t color = kind_ == Kind::Reward ? REWARD_COLOR : HELP_COLOR;
    // The centre is at y = 4 + 12 + 2 = 18 at rest and at 14 when fully lifted. The BOB term
    // leaves room above for the rise.
    const double cx = WIDTH / 2, cy = BOB + RADIUS + 2 - lift_;
    // The pointer under the badge, toward the item.
    g.beginFill(artDarker(color));
    // The upper corners lie within the badge's radius and are covered by the badge drawn later, so
    // only the tip shows. At rest it ends at y = 38, inside HEIGHT.
    drawArtPolyline(g, {{cx - 6, cy + RADIUS - 3}, {cx + 6, cy + RADIUS - 3}, {cx, cy + RADIUS + 8}});
    g.endFill();
    if (marked_) {
        // Drawn before the badge, which covers the inner part of the ring and leaves a white edge
        // outside.
        g.lineStyle(3, RING_COLOR);
        g.drawCircle(cx, cy, RADIUS + 1);
    }
    g.lineStyle(2, artDarker(color));
    g.beginFill(color);
    g.drawCircle(cx, cy, RADIUS);
    g.endFill();
    g.lineStyle();
    g.beginFill(GLYPH_COLOR);
    if (kind_ == Kind::Reward) {
        // The "!" is a bar 10 high, a gap of 2 and a dot 4 high, together centred on the badge.
        g.drawRect(cx - 2, cy - 8, 4, 10);
        g.drawRect(cx - 2, cy + 4, 4, 4);
    } else {
        g.drawRect(cx - 2, cy - 7, 4, 14);
        g.drawRect(cx - 7, cy - 2, 14, 4);
    }
    g.endFill();
}

// --- the reward pictures

void RewardIcon::drawDisc() {
    Graphics& g = graphics();
    g.lineStyle(2, artDarker(color_));
    g.beginFill(color_);
    // The radius of 14 leaves one pixel on each side for the outer half of the rim.
    g.drawCircle(SIZE / 2, SIZE / 2, SIZE / 2 - 1);
    g.endFill();
    g.lineStyle();
}

RewardIconEnergy::RewardIconEnergy() : RewardIcon(COLOR) {
    drawDisc();
    Graphics& g = graphics();
    g.beginFill(0xE07800);
    drawArtPolygon(g, {{17, 5}, {10, 16}, {15, 16}, {13, 25}, {20, 13}, {15, 13}});
    g.endFill();
}

RewardIconCoins::RewardIconCoins() : RewardIcon(COLOR) {
    drawDisc();
    Graphics& g = graphics();
    g.lineStyle(2, 0xFFE08A);
    // No fill is open here, so this draws only a raised edge of radius 9 and leaves the disc's
    // colour visible.
    g.drawCircle(SIZE / 2, SIZE / 2, SIZE / 2 - 6);
    g.lineStyle();
}

RewardIconFamePoints::RewardIconFamePoints() : RewardIcon(COLOR) {
    drawArtFrameBox(graphics(), SIZE, SIZE);
    drawArtStar(graphics(), SIZE, COLOR);
}

RewardIconSocialPoints::RewardIconSocialPoints() : RewardIcon(COLOR) {
    Graphics& g = graphics();
    drawArtFrameBox(g, SIZE, SIZE);
    g.lineStyle(2, artDarker(COLOR));
    g.beginFill(COLOR);
    g.moveTo(15, 27);
    g.curveTo(1, 17, 3, 9);
    g.curveTo(7, 1, 15, 8);
    g.curveTo(23, 1, 27, 9);
    g.curveTo(29, 17, 15, 27);
    g.endFill();
    g.lineStyle();
}

RewardIconDimes::RewardIconDimes() : RewardIcon(COLOR) {
    drawDisc();
    Graphics& g = graphics();
    g.lineStyle(2, 0xF0F4F6);
    g.drawCircle(SIZE / 2, SIZE / 2, SIZE / 2 - 6);
    g.lineStyle();
}

RewardIconFunctionalItem::RewardIconFunctionalItem() : RewardIcon(COLOR) {
    Graphics& g = graphics();
    g.lineStyle(2, artDarker(COLOR));
    g.beginFill(COLOR);
    g.drawRect(3, 7, 24, 20);
    g.endFill();
    g.lineStyle();
    // The bands come after the box, so the upright one, centred on x = 15, paints over its rim.
    g.beginFill(0xF2D16B);
    g.drawRect(13, 7, 4, 20);
    g.drawRect(3, 3, 24, 4);
    g.endFill();
}

RewardIconNotification::RewardIconNotification() : RewardIcon(COLOR) {
    Graphics& g = graphics();
    g.lineStyle(2, 0x5A6270);
    g.beginFill(COLOR);
    g.drawRect(2, 7, 26, 17);
    g.endFill();
    // The flap is only a line because the fill has ended; it falls from both top corners to the
    // middle.
    drawArtPolyline(g, {{2, 7}, {15, 17}, {28, 7}});
    g.lineStyle();
}

// Class info written by hand: this macro defines each art class, its class info included.
#define KALVO_REWARD_ICON(NAME)                                                                   \
    const ClassInfo& NAME::classInfoStatic() {                                                    \
        return kitArtInfo<NAME>("com.kalvo.uikit.assets::" #NAME, RewardIcon::classInfoStatic()); \
    }
KALVO_REWARD_ICON(RewardIconEnergy)
KALVO_REWARD_ICON(RewardIconCoins)
KALVO_REWARD_ICON(RewardIconFamePoints)
KALVO_REWARD_ICON(RewardIconSocialPoints)
KALVO_REWARD_ICON(RewardIconDimes)
KALVO_REWARD_ICON(RewardIconFunctionalItem)
KALVO_REWARD_ICON(RewardIconNotification)
#undef KALVO_REWARD_ICON

void registerRewardArt(platform::ClassRegistry& classes) {
    // The list also holds two home value classes that are not drawn here, so this one call
    // registers them too.
    for (const ClassInfo* info :
         {&RewardActiveMarkAnimation::classInfoStatic(), &RewardIconEnergy::classInfoStatic(),
          &RewardIconCoins::classInfoStatic(), &RewardIconFamePoints::classInfoStatic(),
          &RewardIconSocialPoints::classInfoStatic(), &RewardIconDimes::classInfoStatic(),
          &RewardIconFunctionalItem::classInfoStatic(), &RewardIconNotification::classInfoStatic(),
          &RewardIconHomeValue::classInfoStatic(), &HomeValueAnimation::classInfoStatic()})
        if (!classes.findClass(info->qualifiedName())) classes.registerClass(*info);
}

}  // namespace kalvo

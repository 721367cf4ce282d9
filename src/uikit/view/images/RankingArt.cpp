/*
 * Draws the ranking icons as vector shapes on a 24 x 24 square and enters their classes in a
 * registry. Each icon's constructor does its whole drawing, so an icon is complete once built and
 * nothing here redraws it. The medals share one routine that reads the colour kept by the base
 * class, while the other icons pass their own COLOR to the drawing calls. registerRankingArt then
 * hands the class infos over, so the icons can be found by qualified name.
 */
#include "uikit/view/images/RankingArt.h"

#include "platform/value/ClassInfo.h"
#include "uikit/view/images/KitArt.h"

namespace kalvo {

namespace {

constexpr double S = RankingIcon::SIZE;

}  // namespace

// Reads color_, so it must run after the base constructor has set it, as it does when called from
// a medal's constructor body.
void RankingIcon::drawMedal() {
    Graphics& g = graphics();
    drawArtFrameBox(g, S, S);
    g.beginFill(IconContestRibbon::COLOR);
    g.drawRect(8, 0, 8, 9);
    g.endFill();
    // The disc comes after the ribbon because it covers its lower end: the ribbon reaches down to
    // y = 9, the disc starts at 15 - 8 = 7.
    g.lineStyle(2, artDarker(color_));
    g.beginFill(color_);
    g.drawCircle(S / 2, 15, 8);
    g.endFill();
    g.lineStyle();
}

IconContestGold::IconContestGold() : RankingIcon(COLOR) {
    drawMedal();
}

IconContestSilver::IconContestSilver() : RankingIcon(COLOR) {
    drawMedal();
}

IconContestBronze::IconContestBronze() : RankingIcon(COLOR) {
    drawMedal();
}

IconContestRibbon::IconContestRibbon() : RankingIcon(COLOR) {
    Graphics& g = graphics();
    drawArtFrameBox(g, S, S);
    g.beginFill(COLOR);
    // The point (12, 17) lies above the two tips at y = 22 and cuts the notch between the ribbon's
    // tails.
    drawArtPolygon(g, {{6, 2}, {18, 2}, {18, 22}, {12, 17}, {6, 22}});
    g.endFill();
}

HighscoreTabFamePoints::HighscoreTabFamePoints() : RankingIcon(COLOR) {
    drawArtStar(graphics(), S, COLOR);
}

HighscoreTabHomeValue::HighscoreTabHomeValue() : RankingIcon(COLOR) {
    Graphics& g = graphics();
    drawArtFrameBox(g, S, S);
    g.lineStyle(2, artDarker(COLOR));
    g.beginFill(COLOR);
    drawArtPolygon(g, {{2, 11}, {12, 2}, {22, 11}, {19, 11}, {19, 22}, {5, 22}, {5, 11}});
    g.endFill();
    g.lineStyle();
}

IconBooster24x24::IconBooster24x24() : RankingIcon(COLOR) {
    Graphics& g = graphics();
    drawArtFrameBox(g, S, S);
    g.lineStyle(1, artDarker(COLOR));
    g.beginFill(COLOR);
    drawArtPolygon(g, {{14, 1}, {5, 14}, {11, 14}, {9, 23}, {19, 9}, {13, 9}});
    g.endFill();
    g.lineStyle();
}

HighscoreTabLevel::HighscoreTabLevel() : RankingIcon(COLOR) {
    Graphics& g = graphics();
    drawArtFrameBox(g, S, S);
    g.lineStyle(2, artDarker(COLOR));
    g.beginFill(COLOR);
    g.moveTo(3, 3);
    g.lineTo(21, 3);
    g.lineTo(21, 12);
    // The control points (21, 19) and (3, 19) mirror each other about x = 12, so both sides meet
    // evenly in the shield's tip at (12, 22).
    g.curveTo(21, 19, 12, 22);
    g.curveTo(3, 19, 3, 12);
    g.lineTo(3, 3);
    g.endFill();
    g.lineStyle();
}

DimesGreyIcon24x24::DimesGreyIcon24x24() : RankingIcon(COLOR) {
    Graphics& g = graphics();
    drawArtFrameBox(g, S, S);
    g.lineStyle(2, artDarker(COLOR));
    g.beginFill(COLOR);
    g.drawCircle(S / 2, S / 2, 10);
    g.endFill();
    // Drawn after endFill with the line style still set, so this is only a ring inside the coin's
    // edge, not a second filled disc.
    g.drawCircle(S / 2, S / 2, 6);
    g.lineStyle();
}

HighscoreTabSocialPoints::HighscoreTabSocialPoints() : RankingIcon(COLOR) {
    Graphics& g = graphics();
    drawArtFrameBox(g, S, S);
    g.lineStyle(1, artDarker(COLOR));
    g.beginFill(COLOR);
    g.moveTo(12, 21);
    // Four curves, mirrored about x = 12. A curve only leans toward its control point: the lobe
    // with control (6, 1) peaks near y = 4, not 1.
    g.curveTo(1, 13, 3, 7);
    g.curveTo(6, 1, 12, 7);
    g.curveTo(18, 1, 21, 7);
    g.curveTo(23, 13, 12, 21);
    g.endFill();
    g.lineStyle();
}

IconFootball::IconFootball() : RankingIcon(COLOR) {
    Graphics& g = graphics();
    drawArtFrameBox(g, S, S);
    g.lineStyle(1, 0x333333);
    g.beginFill(COLOR);
    g.drawCircle(S / 2, S / 2, 10);
    g.endFill();
    g.lineStyle();
    // The patches have no outline and stay inside the ball's radius of 10: the top one reaches 7.5
    // + 2 = 9.5 from the centre.
    g.beginFill(0x333333);
    g.drawCircle(S / 2, S / 2, 3.5);
    g.drawCircle(S / 2, 4.5, 2);
    g.drawCircle(5, 14, 2);
    g.drawCircle(19, 14, 2);
    g.endFill();
}

// Class info written by hand: this macro defines each art class's class info.
#define KALVO_RANKING_ICON(NAME)                                                                   \
    const ClassInfo& NAME::classInfoStatic() {                                                     \
        return kitArtInfo<NAME>("com.kalvo.uikit.assets::" #NAME, RankingIcon::classInfoStatic()); \
    }
// The class identifier becomes part of the registered name, as in
// "com.kalvo.uikit.assets::IconContestGold", so renaming a class also changes the name it is
// looked up by.
KALVO_RANKING_ICON(IconContestGold)
KALVO_RANKING_ICON(IconContestSilver)
KALVO_RANKING_ICON(IconContestBronze)
KALVO_RANKING_ICON(IconContestRibbon)
KALVO_RANKING_ICON(HighscoreTabFamePoints)
KALVO_RANKING_ICON(HighscoreTabHomeValue)
KALVO_RANKING_ICON(IconBooster24x24)
KALVO_RANKING_ICON(HighscoreTabLevel)
KALVO_RANKING_ICON(DimesGreyIcon24x24)
KALVO_RANKING_ICON(HighscoreTabSocialPoints)
KALVO_RANKING_ICON(IconFootball)
#undef KALVO_RANKING_ICON

void registerRankingArt(platform::ClassRegistry& classes) {
    // A name the registry already knows is skipped. A new icon needs an entry here as well as its
    // macro line above.
    for (const ClassInfo* info : {&IconContestGold::classInfoStatic(), &IconContestSilver::classInfoStatic(),
                                  &IconContestBronze::classInfoStatic(), &IconContestRibbon::classInfoStatic(),
                                  &HighscoreTabFamePoints::classInfoStatic(), &HighscoreTabHomeValue::classInfoStatic(),
                                  &IconBooster24x24::classInfoStatic(), &HighscoreTabLevel::classInfoStatic(),
                                  &DimesGreyIcon24x24::classInfoStatic(), &HighscoreTabSocialPoints::classInfoStatic(),
                                  &IconFootball::classInfoStatic()})
        if (!classes.findClass(info->qualifiedName())) classes.registerClass(*info);
}

}  // namespace kalvo

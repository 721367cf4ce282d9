#pragma once

#include <cstdint>

#include "platform/display/Sprite.h"

namespace kalvo {

namespace platform {
class ClassRegistry;
}

// The pictures of the rankings and of the football predictor: the medals of the first ranks, the
// icons of the category tabs and the football, SIZE x SIZE each, drawn by code in the colour that names them.
class RankingIcon : public Sprite {
public:
    static constexpr double SIZE = 24;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // The colour that fills most of the picture.
    uint32_t color() const { return color_; }

protected:
    explicit RankingIcon(uint32_t color) : color_(color) {}
    // A medal: a disc of the colour with a darker rim hanging from a blue ribbon.
    void drawMedal();

private:
    uint32_t color_;
};

#define KALVO_RANKING_ICON(NAME, RGB)                                             \
    class NAME : public RankingIcon {                                             \
    public:                                                                       \
        static constexpr uint32_t COLOR = RGB;                                    \
        NAME();                                                                   \
        static const ClassInfo& classInfoStatic();                                \
        const ClassInfo& classInfo() const override { return classInfoStatic(); } \
    };
// The medals of ranks 1, 2 and 3, and the ribbon of ranks 4 to 9.
KALVO_RANKING_ICON(IconContestGold, 0xF5C518)
KALVO_RANKING_ICON(IconContestSilver, 0xC0C6CC)
KALVO_RANKING_ICON(IconContestBronze, 0xC8793A)
KALVO_RANKING_ICON(IconContestRibbon, 0x3F6FD8)
// The category tabs: fame points (a star), home value (a house), boosts (a bolt), level (a
// shield), dimes (a grey coin) and social points (a heart).
KALVO_RANKING_ICON(HighscoreTabFamePoints, 0xFFC72C)
KALVO_RANKING_ICON(HighscoreTabHomeValue, 0x3BAA5C)
KALVO_RANKING_ICON(IconBooster24x24, 0xFFD200)
KALVO_RANKING_ICON(HighscoreTabLevel, 0x8E5BD6)
KALVO_RANKING_ICON(DimesGreyIcon24x24, 0x9AA3AB)
KALVO_RANKING_ICON(HighscoreTabSocialPoints, 0xE0457B)
// The football of the predictor: a white ball with dark patches.
KALVO_RANKING_ICON(IconFootball, 0xFFFFFF)
#undef KALVO_RANKING_ICON

// Registers the rankings' pictures under their qualified names.
void registerRankingArt(platform::ClassRegistry& classes);

}  // namespace kalvo

#pragma once

#include <optional>

#include "domain/Shared.gen.h"

namespace kalvo {

// The social points at which each prestige 0 to SocialPointBarriers::maxLevel begins, walked as
// fame levels are (LevelWalk).
class PrestigeTable {
public:
    static constexpr int maxLevel = SocialPointBarriers::maxLevel;

    // The entry of a prestige 0..maxLevel; none for any other.
    static std::optional<double> entry(int prestige);
    static int prestigeOf(double total);
    static int prestigeAfterChange(int knownPrestige, double oldTotal, double newTotal);
    // The points still needed below the top prestige; none at the top or outside the table.
    static std::optional<double> pointsToNextPrestige(int prestige, double total);
};

}  // namespace kalvo

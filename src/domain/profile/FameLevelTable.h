#pragma once

#include <optional>
#include <string_view>

#include "domain/profile/FamePointBarriers.gen.h"

namespace kalvo {

// The fame points at which each level 0 to 400 begins, and the rules that derive a level from
// fame points. Entries beyond the signed 32-bit range are held exactly (as doubles).
class FameLevelTable {
public:
    static constexpr int maxLevel = FamePointBarriers::maxLevel;

    // The entry of a level 0..400; none for any other level.
    static std::optional<double> entry(int level);
    // The entry named PREFIX + the level in decimal without leading zeros ("LEVEL_7").
    static std::optional<double> entry(std::string_view name);

    // The level of a fame total: the last level whose entry is at most the total. A negative or
    // NaN total counts as 0 (a negative total must not wrap to the top level).
    static int levelOf(double total);
    // The level after the total changed from oldTotal to newTotal, walking from the known level:
    // up while entries are at most the new total, down until one is. Equal totals (or NaN) keep
    // the known level. A known level outside 0..400 cannot start a walk: the level of the new
    // total is taken instead.
    static int levelAfterChange(int knownLevel, double oldTotal, double newTotal);
    // The points still needed at a level below 400; none at 400 or outside the table.
    static std::optional<double> pointsToNextLevel(int level, double total);
};

}  // namespace kalvo

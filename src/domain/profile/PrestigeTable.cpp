/*
 * Holds the prestige table and leaves its searches to LevelWalk, adding range checks for direct
 * lookups.
 */
#include "domain/profile/PrestigeTable.h"

#include <array>

#include "domain/profile/LevelWalk.h"

namespace kalvo {

namespace {

// Must rise and fill every place: if maxLevel grew alone, the array would end in zeros and break
// the search.
constexpr std::array<double, PrestigeTable::maxLevel + 1> kEntries = {0.0,    50.0,   150.0,  300.0,  500.0, 800.0,
                                                                      1200.0, 1700.0, 2300.0, 3000.0, 4000.0};

}  // namespace

std::optional<double> PrestigeTable::entry(int prestige) {
    if (prestige < 0 || prestige > maxLevel) return std::nullopt;
    return kEntries[static_cast<std::size_t>(prestige)];
}

int PrestigeTable::prestigeOf(double total) {
    return LevelWalk::stepOf(kEntries, total);
}

int PrestigeTable::prestigeAfterChange(int knownPrestige, double oldTotal, double newTotal) {
    return LevelWalk::afterChange(kEntries, knownPrestige, oldTotal, newTotal);
}

std::optional<double> PrestigeTable::pointsToNextPrestige(int prestige, double total) {
    if (prestige < 0 || prestige >= maxLevel) return std::nullopt;
    // At prestige 3 with 320 points, 500 - 320 = 180 are needed.
    return kEntries[static_cast<std::size_t>(prestige) + 1] - total;
}

}  // namespace kalvo

/*
 * Pins the fame level table from both sides: the points listed for a level, and the level that a
 * points total reaches. The tests first check the entries themselves, because the look-up, the
 * step-by-step walk from a known level and the distance to the next level are then judged against
 * those same numbers. Totals are doubles, and several cases sit around the 32-bit limits, where a
 * narrowing conversion would give a different level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "domain/profile/FameLevelTable.h"
#include "domain/profile/FamePointBarriers.gen.h"
#include "domain/support/ChecksumBuilder.h"

namespace kalvo {
namespace {

TEST(FameLevelTable, HoldsFourHundredAndOneStrictlyRisingEntriesByLevelAndByName) {
    ASSERT_EQ(FameLevelTable::maxLevel, 400);
    // Strict rise gives every total one level; two equal entries would leave a level that no total
    // could stop at. The dereference also relies on every level from 0 to 400 having an entry.
    for (int level = 1; level <= 400; ++level)
        ASSERT_LT(*FameLevelTable::entry(level - 1), *FameLevelTable::entry(level)) << level;
    struct Case {
        int level;
        double points;
    };
    // The uneven steps stand as listed; the top entries lie beyond the signed 32-bit range.
    for (const Case c : {Case{0, 0},
                         {1, 180},
                         {9, 2020},
                         {222, 26068470},
                         {223, 26607720},
                         {333, 398212470},
                         {334, 406912000},
                         {389, 2093912000},
                         {390, 2170012000},
                         {400, 3068512000}}) {
        EXPECT_EQ(FameLevelTable::entry(c.level), c.points) << c.level;
        EXPECT_EQ(FameLevelTable::entry("LEVEL_" + std::to_string(c.level)), c.points) << c.level;
    }
    // Levels outside 0 to 400 yield an empty optional, not a clamped entry. The smallest int is
    // included because negating it overflows.
    for (int level : {-1, 401, std::numeric_limits<int>::min()}) EXPECT_FALSE(FameLevelTable::entry(level)) << level;
    // Names must match exactly: a leading zero, other letter case, a trailing character or a
    // missing prefix or number finds nothing.
    for (const char* name : {"LEVEL_401", "LEVEL_-1", "LEVEL_07", "LEVEL_", "level_7", "LEVEL_7x", "7"})
        EXPECT_FALSE(FameLevelTable::entry(std::string_view(name))) << name;
    EXPECT_EQ(FamePointBarriers::PREFIX, "LEVEL_");
}

TEST(FameLevelTable, LevelOfATotal) {
    struct Case {
        double total;
        int level;
    };
    // A level starts exactly at its points, so 179 is still level 0 and 180 is level 1. The total
    // 4294967296 + 180 would shrink to 180 in 32 bits and read as level 1; here it stays at 400.
    for (const Case c : {Case{0, 0},
                         {179, 0},
                         {180, 1},
                         {369, 1},
                         {370, 2},
                         {2147483647.0, 389},
                         {2170011999.0, 389},
                         {2170012000.0, 390},
                         {3068511999.0, 399},
                         {3068512000.0, 400},
                         {4294967295.0, 400},
                         {4294967296.0 + 180, 400},
                         // Negative and NaN totals give level 0, never a wrap to the top.
                         {-1, 0},
                         {-4294967296.0, 0},
                         {std::nan(""), 0}}) {
        EXPECT_EQ(FameLevelTable::levelOf(c.total), c.level) << c.total;
    }
}

TEST(FameLevelTable, WalksFromAKnownLevel) {
    struct Case {
        int known;
        double oldTotal, newTotal;
        int level;
    };
    const double nan = std::nan("");
    // A higher total can only move the level up and a lower one only down; an equal or NaN total
    // leaves it alone. So 20 with 100 -> 200 stays 20, although a look-up of 200 gives 1.
    for (const Case c : {Case{5, 1000, 2310, 10},
                         {10, 2310, 2309, 9},
                         {1, 180, 0, 0},
                         {400, 3068512000.0, 4e9, 400},
                         {399, 3068511999.0, 3068512000.0, 400},
                         {389, 2147483647.0, 2170012000.0, 390},
                         {7, 1500, 1500, 7},
                         {7, nan, 1500, 7},
                         {7, 1500, nan, 7},
                         // The walk is literal: a known level that does not fit the old total is kept as
                         // the starting point, which a fresh look-up would not do.
                         {20, 100, 200, 20},
                         {0, 5000, 4000, 0},
                         // No walk can start outside the table: the new total's level is taken.
                         {-3, 0, 400, 2},
                         {401, 0, 400, 2}}) {
        EXPECT_EQ(FameLevelTable::levelAfterChange(c.known, c.oldTotal, c.newTotal), c.level)
            << c.known << ": " << c.oldTotal << " -> " << c.newTotal;
    }
    // From a consistent start the walk agrees with the look-up.
    for (double from : {0.0, 179.0, 5000.0, 2.2e9}) {
        for (double to : {0.0, 181.0, 26607719.0, 3.1e9}) {
            EXPECT_EQ(FameLevelTable::levelAfterChange(FameLevelTable::levelOf(from), from, to),
                      FameLevelTable::levelOf(to))
                << from << " -> " << to;
        }
    }
}

TEST(FameLevelTable, PointsToTheNextLevel) {
    EXPECT_EQ(FameLevelTable::pointsToNextLevel(0, 0), 180);
    // The distance is the next level's entry minus the total, here 2170012000 - 2147483647 =
    // 22528353. Level 400 has no next entry, so the result is empty there, as it is for a level
    // below 0.
    EXPECT_EQ(FameLevelTable::pointsToNextLevel(389, 2147483647.0), 2170012000.0 - 2147483647.0);
    EXPECT_EQ(FameLevelTable::pointsToNextLevel(399, 3000000000.0), 68512000);
    EXPECT_FALSE(FameLevelTable::pointsToNextLevel(400, 3068512000.0));
    EXPECT_FALSE(FameLevelTable::pointsToNextLevel(-1, 0));
}

TEST(FameLevelTable, TheTableFeedsNothingIntoAChecksum) {
    FamePointBarriers table;
    ChecksumBuilder b;
    // The same builder comes back, so calls can be chained; 17 is what the builder gives when no
    // value was added.
    EXPECT_EQ(&table.buildChecksum(b), &b);
    EXPECT_TRUE(b.checksumValues.empty());
    EXPECT_EQ(b.checksum(), 17);
}

}  // namespace
}  // namespace kalvo

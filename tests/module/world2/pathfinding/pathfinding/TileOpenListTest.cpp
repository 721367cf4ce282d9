// The open list of the tile search: entries leave by (key, push order) whichever of its lists
// or its heap holds them, including keys far below or above the window and windows that move.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "module/world2/pathfinding/TileOpenList.h"
#include "platform/value/Error.h"

namespace kalvo {
namespace {

// Pushes and pops in random turns, comparing every pop with a reference ordered set; tiles are
// the push orders, so a wrong tie shows as a wrong tile.
void checkAgainstReference(TileOpenList& list, uint32_t seed, int32_t baseKey, int32_t spread, int32_t drift) {
    std::mt19937 random(seed);
    std::set<std::pair<int32_t, int32_t>> reference;
    int32_t centre = baseKey;
    int32_t next = 0;
    for (int round = 0; round < 4000; ++round) {
        if (reference.empty() || random() % 3 != 0) {
            const int32_t key = centre + int32_t(random() % uint32_t(2 * spread + 1)) - spread;
            list.push(key, next);
            reference.insert({key, next});
            ++next;
        } else {
            const auto first = *reference.begin();
            reference.erase(reference.begin());
            ASSERT_EQ(list.pop(), first.second) << "round " << round << " key " << first.first;
            // Far jumps now and then, both ways, so keys leave the window and it moves.
            centre += random() % 50 == 0 ? int32_t(random() % uint32_t(2 * drift + 1)) - drift : int32_t(random() % 3);
        }
    }
    while (!reference.empty()) {
        ASSERT_EQ(list.pop(), reference.begin()->second);
        reference.erase(reference.begin());
    }
    EXPECT_EQ(list.pop(), -1);
    EXPECT_EQ(list.pushes(), uint32_t(next));
}

TEST(TileOpenListTest, EntriesLeaveBySmallestKeyThenPushOrderWhereverTheyAreKept) {
    struct Case {
        int32_t window, margin, baseKey, spread, drift;
    };
    // Small windows send many keys to the heap; the default one keeps them in lists.
    for (const Case& c : std::vector<Case>{{16, 4, 100, 6, 60},
                                           {16, 0, 0, 20, 40},
                                           {64, 8, 5000, 10, 500},
                                           {4096, 256, 3000, 30, 3000},
                                           {2, 1, 50, 3, 10}}) {
        TileOpenList list(c.window, c.margin);
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(testing::Message() << "window " << c.window << " seed " << seed);
            list.clear();
            checkAgainstReference(list, seed, c.baseKey, c.spread, c.drift);
        }
    }
}

TEST(TileOpenListTest, KeysOutsideTheWindowUseTheHeapAndKeepTheOrder) {
    TileOpenList list(16, 4);
    // Equal keys split between a list and the heap: the window moves down to 100 and back up.
    list.push(100, 0);
    list.push(200, 1);  // far above: heap
    list.push(100, 2);
    EXPECT_EQ(list.heapPushes(), 1u);
    EXPECT_EQ(list.pop(), 0);
    EXPECT_EQ(list.pop(), 2);
    list.push(200, 3);   // lists empty: the window moves to it
    list.push(-500, 4);  // far below: heap
    EXPECT_EQ(list.pop(), 4);
    EXPECT_EQ(list.pop(), 1);  // the heap's 200 was pushed before the list's
    EXPECT_EQ(list.pop(), 3);
    EXPECT_EQ(list.pop(), -1);
    // clear() forgets entries and counts.
    list.push(7, 9);
    list.clear();
    EXPECT_EQ(list.pop(), -1);
    EXPECT_EQ(list.pushes(), 0u);
    EXPECT_EQ(list.heapPushes(), 0u);
}

TEST(TileOpenListTest, AWindowThatIsNotAPowerOfTwoAboveItsMarginIsRefused) {
    EXPECT_THROW(TileOpenList(0, 0), Error);
    EXPECT_THROW(TileOpenList(12, 2), Error);
    EXPECT_THROW(TileOpenList(16, 16), Error);
    EXPECT_THROW(TileOpenList(16, -1), Error);
}

}  // namespace
}  // namespace kalvo

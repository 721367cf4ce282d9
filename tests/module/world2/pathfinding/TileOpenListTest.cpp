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

// With a small array: entries leave in the same order while it holds them, after they have moved
// to the lists and the heap at the first push beyond it (keys far apart, equal ones, negative
// ones), and again after clear() brings the array back.
TEST(TileOpenListTest, TheSmallArrayKeepsTheOrderAndHandsOverToTheLists) {
    struct Case {
        const char* name;
        std::size_t smallSize;
        int32_t window;
        int32_t most;
        int32_t spread;
    };
    const std::vector<Case> cases = {
        {"never more than the array holds", 8, 16, 8, 40},
        {"one more than it holds", 8, 16, 9, 40},
        {"well beyond it, keys far outside the window", 4, 16, 200, 500},
        {"equal keys only", 6, 4096, 30, 0},
        {"the search's size", TileOpenList::kSearchSmallSize, 4096, 100, 3000},
    };
    for (const Case& c : cases) {
        TileOpenList list(c.window, c.window / 4, 16, c.smallSize);
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            list.clear();
            std::mt19937 random(seed);
            std::set<std::pair<int32_t, int32_t>> reference;
            int32_t next = 0;
            bool beyond = false;
            for (int round = 0; round < 3000; ++round) {
                // Mostly pushes while fewer than the most entries are open, a pop at the most.
                const bool push = reference.empty() || (int32_t(reference.size()) < c.most && random() % 4 != 0);
                if (push) {
                    const int32_t key = int32_t(random() % uint32_t(2 * c.spread + 1)) - c.spread;
                    list.push(key, next);
                    reference.insert({key, next++});
                    beyond = beyond || reference.size() > c.smallSize;
                } else {
                    ASSERT_EQ(list.pop(), reference.begin()->second) << "round " << round;
                    reference.erase(reference.begin());
                }
            }
            while (!reference.empty()) {
                ASSERT_EQ(list.pop(), reference.begin()->second);
                reference.erase(reference.begin());
            }
            EXPECT_EQ(list.pop(), -1);
            // While the array holds every entry, none goes to the heap.
            if (!beyond) {
                EXPECT_EQ(list.heapPushes(), 0u);
            }
        }
    }
}

}  // namespace
}  // namespace kalvo

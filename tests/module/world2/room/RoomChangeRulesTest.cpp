/*
 * Pins two rules that turn a requested room id into the id to enter: a fixed redirect for retired
 * ids, and the swap of a clone room's id for an instance remembered in a mapping table. Both are
 * called directly, with no world or controller behind them. The tables compare the returned id,
 * and the second test also looks at the mappings afterwards, because the lookup may erase an
 * entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/world2/room/RoomChangeRules.h"

namespace kalvo::roomchange {
namespace {

TEST(RoomChangeRules, RetiredRoomIdsAreRedirectedOnExactMatchOnly) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0-600778-0", "1-600778-0"},
        {"0-623675-0", "1-623675-0"},
        {"0-652529-0", "1-652529-0"},
        {"0-655904-0", "1-655904-0"},
        {"0-834417-0", "1-834417-0"},
        // Neighbours of a retired id are entered as named.
        {"0-600778-1", "0-600778-1"},
        {"1-600778-0", "1-600778-0"},
        {"0-600778-0 ", "0-600778-0 "},
        {"0-6007780", "0-6007780"},
        {"", ""},
    };
    for (const auto& [requested, entered] : cases)
        EXPECT_EQ(fixedRedirect(Text(requested)).str(), entered) << requested;
    EXPECT_TRUE(fixedRedirect(Text()).isNull());
}

TEST(RoomChangeRules, AFreshCloneInstanceIsReusedAndAStaleOneForgotten) {
    struct Case {
        const char* name;
        int64_t now;
        bool ignoreCachedInstance;
        const char* entered;
        bool entryKept;
    };
    const std::vector<Case> cases = {
        {"just left", 1000, false, "1-77-3", true},
        {"one ms before it turns stale", 1000 + 299999, false, "1-77-3", true},
        {"stale at 300000 ms", 1000 + 300000, false, "1-77-0", false},
        {"long stale", 1000 + 900000, false, "1-77-0", false},
        {"named as asked", 1000, true, "1-77-0", true},
        {"named as asked though stale", 1000 + 900000, true, "1-77-0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The entry is stamped 1000, so now = 1000 + 299999 gives an age of 299999 and the
        // instance is reused, while an age of 300000 erases it. The 1-88-0 entry is equally old
        // and must survive.
        CloneMappings mappings = {{"1-77-0", {Text("1-77-3"), 1000}}, {"1-88-0", {Text("1-88-1"), 1000}}};
        EXPECT_EQ(reuseCloneInstance(mappings, Text("1-77-0"), c.ignoreCachedInstance, c.now).str(), c.entered);
        EXPECT_EQ(mappings.count("1-77-0"), c.entryKept ? 1u : 0u);
        EXPECT_EQ(mappings.count("1-88-0"), 1u);
    }
    CloneMappings none;
    EXPECT_EQ(reuseCloneInstance(none, Text("1-77-0"), false, 0).str(), "1-77-0");
}

}  // namespace
}  // namespace kalvo::roomchange

/*
 * Checks the rules that place rooms in a house and the change events of the house data, without a
 * client or a server. Small builders turn coordinate triples or room ids into collections, the
 * rule runs on them, and the layouts or the returned number are compared with tables of expected
 * values. The last test listens to a house data object directly and counts what it announces.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "domain/content/IllegalOperationError.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "module/stageView2/StageViewControllers.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

using Xyz = std::array<int32_t, 3>;

// Triples are x, y, z. Ids count up from "0-7-0" in list order, so each room also has a slot of
// its own.
std::shared_ptr<ArrayCollection> roomsAt(const std::vector<Xyz>& layouts) {
    auto rooms = std::make_shared<ArrayCollection>();
    int slot = 0;
    for (const Xyz& l : layouts) {
        auto room = std::make_shared<LayoutedPlainRoomDescription>();
        room->setIsrn(Text("0-7-" + std::to_string(slot++)));
        auto layout = std::make_shared<StageViewLayout>();
        layout->setX(l[0]);
        layout->setY(l[1]);
        layout->setZ(l[2]);
        room->setLayout(layout);
        rooms->addItem(Value(room));
    }
    return rooms;
}

// Bare pointers for comparing only; the collection must keep the rooms alive meanwhile.
std::vector<Object*> identities(const ArrayCollection& rooms) {
    std::vector<Object*> out;
    for (const Value& v : rooms.items()) out.push_back(v.asObject().get());
    return out;
}

std::vector<Xyz> layoutsOf(const ArrayCollection& rooms) {
    std::vector<Xyz> out;
    for (const Value& v : rooms.items()) {
        auto l = v.as<LayoutedPlainRoomDescription>()->layout();
        out.push_back({l->x(), l->y(), l->z()});
    }
    return out;
}

// These rooms get no layout, so they suit only rules that read the id.
std::shared_ptr<ArrayCollection> roomsWithIds(const std::vector<std::string>& ids) {
    auto rooms = std::make_shared<ArrayCollection>();
    for (const auto& id : ids) {
        auto room = std::make_shared<LayoutedPlainRoomDescription>();
        room->setIsrn(Text(id));
        rooms->addItem(Value(room));
    }
    return rooms;
}

constexpr int32_t U = RoomSortConsts::Z_USER_ROOM;
constexpr int32_t W = RoomSortConsts::Z_WAITING_ROOM;
constexpr int32_t P = RoomSortConsts::Z_UPCOMING_ROOM;

TEST(StageViewRulesTest, ALoadedHouseIsRenumberedOnlyWhenARoomIsAboveRowOneOrTwoShareAnX) {
    static_assert(U < W && W < P, "the three sort keys differ and sort user rooms first");
    struct Case {
        const char* what;
        std::vector<Xyz> loaded;
        std::vector<Xyz> expected;
        bool renumbered;
    };
    // In the row 2 case the room at x 1 becomes a user room in row 0. All three then share one
    // sort key, so x 1, 2, 3 turn into 0, 1, 2. In the last case the room in row 5 joins the user
    // rooms: x 4 becomes 0 and x 9 becomes 1, and the remaining upcoming room follows at 2
    // although its x was 4. Rooms that tie completely are numbered in list order.
    const Case cases[] = {
        {"rooms at 0, 1, 2 of row 0", {{0, 0, U}, {1, 0, U}, {2, 0, U}}, {{0, 0, U}, {1, 0, U}, {2, 0, U}}, false},
        {"gaps and rows 0 and 1 stay", {{0, 0, U}, {5, 1, U}}, {{0, 0, U}, {5, 1, U}}, false},
        {"two rooms at one x", {{0, 0, U}, {0, 0, U}, {1, 0, U}}, {{0, 0, U}, {1, 0, U}, {2, 0, U}}, true},
        {"the same x in different rows", {{3, 0, U}, {3, 1, U}}, {{0, 0, U}, {1, 1, U}}, true},
        {"row 2 goes to row 0 among the user rooms",
         {{3, 0, U}, {1, 2, W}, {2, 1, U}},
         {{2, 0, U}, {0, 0, U}, {1, 1, U}},
         true},
        {"sorted by z before x; a negative row keeps its row",
         {{4, 0, P}, {4, -1, U}, {9, 5, P}},
         {{2, 0, P}, {0, -1, U}, {1, 0, U}},
         true},
    };
    for (const Case& c : cases) {
        auto rooms = roomsAt(c.loaded);
        // Taken before the call, because the rule changes the layouts in place; the pointers show
        // later that no room was swapped or moved in the list.
        const auto order = identities(*rooms);
        EXPECT_EQ(StageViewRules::convertRoomCoordinates(*rooms), c.renumbered) << c.what;
        EXPECT_EQ(layoutsOf(*rooms), c.expected) << c.what;
        EXPECT_EQ(identities(*rooms), order) << c.what << ": the list keeps its order";
    }
}

TEST(StageViewRulesTest, TheNextFreeSlotIsTheLeastOneNoRoomUsesAndTheNextXFollowsTheLargest) {
    struct SlotCase {
        std::vector<std::string> ids;
        uint32_t slot;
    };
    // Slots 0, 2 and 5 leave 1 as the least free one. An unreadable ending must not count as 0:
    // with "0-7-abc" and "0-7-1" the answer is 0, where reading "abc" as 0 would give 2.
    const SlotCase slots[] = {
        {{}, 0},
        {{"0-7-0", "0-7-1", "0-7-2"}, 3},
        {{"0-7-0", "0-7-2", "0-7-5"}, 1},
        {{"0-7-3", "0-7-1", "0-7-0"}, 2},
        {{"0-7-0", "0-7-0", "0-7-1"}, 2},  // a doubled slot does not stop the count
        {{"0-7-abc", "0-7-1"}, 0},         // no number: no slot used
        {{"0-7-0", "0-7-", "0-7-2x"}, 1},
    };
    for (const SlotCase& c : slots) {
        auto rooms = roomsWithIds(c.ids);
        EXPECT_EQ(StageViewRules::nextFreeRoomSlot(rooms.get()), c.slot) << ::testing::PrintToString(c.ids);
    }
    EXPECT_EQ(StageViewRules::nextFreeRoomSlot(nullptr), 0u);

    struct XCase {
        std::vector<Xyz> layouts;
        int32_t x;
    };
    // The largest x plus one over all rows, so 7 and 2 give 8. The largest counts from 0, which is
    // why an empty list and a single room at -3 both give 1.
    const XCase xs[] = {
        {{}, 1},
        {{{0, 0, U}, {1, 0, U}, {2, 0, U}, {3, 0, U}, {4, 0, U}}, 5},
        {{{7, 0, U}, {2, 1, U}}, 8},
        {{{-3, 0, U}}, 1},
    };
    for (const XCase& c : xs) EXPECT_EQ(StageViewRules::nextFreeX(roomsAt(c.layouts).get()), c.x);
    EXPECT_EQ(StageViewRules::nextFreeX(nullptr), 1);
}

TEST(StageViewRulesTest, TheHouseDataAnnouncesEveryRealChangeOnceAndTheOwnHouseKeepsItsOwner) {
    // Declared first, so it is still there when the data objects below are destroyed.
    Runtime runtime;
    OtherStageViewProxy data;
    std::vector<std::string> heard;
    auto sub = data.dispatcher()->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), [&](Event& e) {
        auto& change = static_cast<PropertyChangeEvent&>(e);
        heard.push_back(change.property().str() + " " + platform::toDisplayText(change.newValue()).str());
    });
    data.setName(Text("Villa"));
    data.setName(Text("Villa"));  // the same: nothing
    data.setOwnerProfileId(8);
    data.setOwnerProfileId(8);
    auto rooms = std::make_shared<ArrayCollection>();
    data.setRooms(rooms);
    data.setRooms(rooms);
    // Six calls, three events: the second call of each pair sets an equal value. The assertion
    // stops the test before the indexing below could go out of range.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], "name Villa");
    EXPECT_EQ(heard[1], "ownerProfileId 8");
    // Only the property name is compared, not the text form of the collection.
    EXPECT_EQ(heard[2].substr(0, 6), "rooms ");
    EXPECT_FALSE(data.isOwnStageView());

    OwnStageViewProxy own;
    EXPECT_TRUE(own.isOwnStageView());
    // With nobody signed in the own id is 0, so 0 is accepted and 8 is refused.
    EXPECT_NO_THROW(own.setOwnerProfileId(0)) << "the signed-in user (none yet) is the owner";
    try {
        own.setOwnerProfileId(8);
        ADD_FAILURE() << "another owner was accepted";
    } catch (const IllegalOperationError& e) {
        EXPECT_STREQ(e.what(), "override of stageview owner not allowed");
    }
    // The refused call must not have changed the owner.
    EXPECT_EQ(own.ownerProfileId(), 0);
}

}  // namespace
}  // namespace kalvo

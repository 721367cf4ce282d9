#pragma once

#include <cstdint>
#include <memory>

#include "platform/value/Value.h"

namespace kalvo::testing {

class FunctionalItemRooms;
class SmallWorld;
class TestWorld;

// A functional item in Smalla's own room that waits for Helps from her friends: container
// kContainer (its object "A") stands at (kX, kY), a kWidth x kHeight picture of one colour, in
// state HELP with help delta 0, and its descriptor takes kHelpCeiling helps. A click on it opens
// the enable dialog, whose "Ask friends" asks for all kHelpCeiling of them. The world answers the
// item's commands and extended status while this lives.
class FriendsHelpItem {
public:
    static constexpr const char* kContainer = "HELPWELL";
    static constexpr const char* kSku = "HLO-WELL";
    static constexpr const char* kProduct = "object:/Products/WishingWell";
    static constexpr int32_t kHelpCeiling = 3;
    static constexpr double kX = 300, kY = 330;
    static constexpr int kWidth = 50, kHeight = 40;
    static constexpr uint32_t kColour = 0x3F7FBF;
    // The item's object path and status key in the room's property states.
    static constexpr const char* kPath = "children.HELPWELL";
    static constexpr const char* kKey = "children.A.transients.status";

    FriendsHelpItem(TestWorld& world, SmallWorld& small);
    ~FriendsHelpItem();
    // The item's container for the own room (SmallWorld::plantVideoScreenRoom takes it).
    Value container() const;
    FunctionalItemRooms& rooms() { return *rooms_; }

private:
    std::unique_ptr<FunctionalItemRooms> rooms_;
};

}  // namespace kalvo::testing

#pragma once

#include <string_view>

namespace kalvo {

// The tags of the inventories that hold owned items: avatar items under "avatar", one pet's
// items under "pet" and the pet's id, everything else under "room"; "R" and a room id tags the
// items placed in that room.
struct InventoryTag {
    static constexpr std::string_view AVATAR = "avatar";
    static constexpr std::string_view PET = "pet";
    static constexpr std::string_view ROOM = "room";
    static constexpr std::string_view ROOMPREFIX = "R";
};

}  // namespace kalvo

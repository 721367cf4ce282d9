#pragma once

#include <algorithm>
#include <iterator>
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

    // The product kinds (ProductType2 names) an avatar wears or shows: the clothes of either sex
    // or of both, its appearance and its animations.
    static bool isAvatarKind(std::string_view kind) {
        static constexpr std::string_view kinds[] = {"MALE_HEAD",
                                                     "FEMALE_HEAD",
                                                     "MALE_HAIR",
                                                     "FEMALE_HAIR",
                                                     "MALE_TORSO",
                                                     "FEMALE_TORSO",
                                                     "MALE_TROUSER",
                                                     "FEMALE_TROUSER",
                                                     "MALE_FEET",
                                                     "FEMALE_FEET",
                                                     "MALE_EXTRA",
                                                     "FEMALE_EXTRA",
                                                     "HEAD",
                                                     "HAIR",
                                                     "TORSO",
                                                     "TROUSER",
                                                     "FEET",
                                                     "EXTRA",
                                                     "AVATAR_APPEARANCE",
                                                     "AVATAR_ANIMATION"};
        return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
    }
};

}  // namespace kalvo

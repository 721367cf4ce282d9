#pragma once

#include <optional>
#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

// Names of shared properties and ids of room members. A property's full name runs from the room:
// "children.<container uid>.children.<object uid>.<path in the object>"; a declaration keeps the
// container's part in path and the rest in key.
class RoomPropertyAddress {
public:
    RoomPropertyAddress() = delete;

    struct Split {
        Text path;
        Text key;
    };
    struct PetId {
        Text ownerProfileId;
        Text lineItemId;
    };

    static Text containerPath(std::string_view containerUid);
    static Text objectKey(std::string_view objectUid, std::string_view propertyPath);
    static Text fullName(std::string_view path, std::string_view key);
    // Nothing for a name that does not start "children.<uid>.children.<uid>.".
    static std::optional<Split> split(std::string_view fullName);

    static Text petId(std::string_view ownerProfileId, std::string_view lineItemId);
    // At the first "-"; nothing when there is none or a side is empty.
    static std::optional<PetId> splitPetId(std::string_view petId);
    // The key of an avatar or pet in the room: its kind ("Avatar" when none) and profile id.
    static Text avatarKey(std::string_view type, std::string_view profileId);
};

}  // namespace kalvo

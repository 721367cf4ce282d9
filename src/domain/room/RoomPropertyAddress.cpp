/*
 * Joins and splits the dotted names of shared properties and the dashed ids of pets. containerPath
 * and objectKey make the two halves that fullName joins with a dot, and split takes such a name
 * apart again by running childSegment on each half. Both splitting methods return nothing for a
 * malformed name, so callers must check before they read the parts.
 */
#include "domain/room/RoomPropertyAddress.h"

#include <string>

namespace kalvo {

namespace {

constexpr std::string_view kChildren = "children.";

// The length of "children.<uid>" at the start of s, or 0.
std::size_t childSegment(std::string_view s) {
    // substr stops at the end of a shorter text, so that text simply compares unequal.
    if (s.substr(0, kChildren.size()) != kChildren) return 0;
    const std::size_t dot = s.find('.', kChildren.size());
    const std::size_t end = dot == std::string_view::npos ? s.size() : dot;
    // An end right behind the prefix means an empty uid, as in "children..x", and counts as no
    // segment.
    return end > kChildren.size() ? end : 0;
}

}  // namespace

Text RoomPropertyAddress::containerPath(std::string_view containerUid) {
    return Text(std::string(kChildren) + std::string(containerUid));
}

Text RoomPropertyAddress::objectKey(std::string_view objectUid, std::string_view propertyPath) {
    return Text(std::string(kChildren) + std::string(objectUid) + "." + std::string(propertyPath));
}

Text RoomPropertyAddress::fullName(std::string_view path, std::string_view key) {
    return Text(std::string(path) + "." + std::string(key));
}

std::optional<RoomPropertyAddress::Split> RoomPropertyAddress::split(std::string_view fullName) {
    const std::size_t container = childSegment(fullName);
    // Something must follow the container's segment, which also keeps the substr below within
    // range.
    if (container == 0 || container >= fullName.size()) return std::nullopt;
    const std::string_view key = fullName.substr(container + 1);
    const std::size_t object = childSegment(key);
    // At least one character must follow the object's dot. For "children.4.children.9.x" both
    // segments are 10 long and the key has 12 characters, so it passes; without the "x" the key
    // has 11 and is refused.
    if (object == 0 || object + 1 >= key.size()) return std::nullopt;
    return Split{Text(fullName.substr(0, container)), Text(key)};
}

Text RoomPropertyAddress::petId(std::string_view ownerProfileId, std::string_view lineItemId) {
    return Text(std::string(ownerProfileId) + "-" + std::string(lineItemId));
}

std::optional<RoomPropertyAddress::PetId> RoomPropertyAddress::splitPetId(std::string_view petId) {
    const std::size_t dash = petId.find('-');
    // Only the first dash divides: "12-7-3" gives the owner "12" and the line item "7-3".
    if (dash == std::string_view::npos || dash == 0 || dash + 1 >= petId.size()) return std::nullopt;
    return PetId{Text(petId.substr(0, dash)), Text(petId.substr(dash + 1))};
}

Text RoomPropertyAddress::avatarKey(std::string_view type, std::string_view profileId) {
    return Text(std::string(type.empty() ? "Avatar" : type) + std::string(profileId));
}

}  // namespace kalvo

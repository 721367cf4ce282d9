#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

class PlainRoomDescription;

// Display names of cloned public rooms and the names of a room's stored files.
class RoomDescriptionNames {
public:
    RoomDescriptionNames() = delete;

    // A room id with a fourth part names a clone of the room of its first three parts.
    static std::optional<int64_t> instanceNumber(std::string_view isrn);
    static Text templateIsrn(std::string_view isrn);
    // templateName with "%1$s" as the region word and "%2$s" as the instance number plus one, for
    // a clone with a templateName; otherwise the name as received.
    static Text cloneDisplayName(const Text& name, const Text& templateName, std::string_view isrn,
                                 std::string_view regionWord);
    // What "%2$s" shows for a clone's instance digits: the instance number plus one. Digits that
    // are no number this client can count up from are shown as they are.
    static std::string shownInstanceNumber(std::string_view digits);

    // "resource:" + base path + "/" + picture name (ServerRoomDescription::PIC_THUMB ...).
    static Text picture(std::string_view roomBasePath, std::string_view pictureName);
    // "object:" + base path + "/Room".
    static Text roomFile(std::string_view roomBasePath);
    static Text templatePicture(std::string_view sku);
    // The room's own picture, or its template's while it was never saved (version "0").
    static Text shownPicture(const PlainRoomDescription& room, std::string_view pictureName);
};

}  // namespace kalvo

#pragma once

#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

// The declarations and names of the contexts a room makes for its objects and avatars. Kinds
// come from room data, which other users' clients store, so a kind names a declaration of the
// world's own namespace, or, qualified ("package::Name"), a context that the declaration file
// declares; any other qualified kind is refused.
class RoomContextNames {
public:
    RoomContextNames() = delete;

    static constexpr std::string_view WORLD_NAMESPACE = "com.kalvo.world2::";

    // "com.kalvo.world2::" + the trimmed type; a trimmed type with "::" as it stands when the
    // declaration file declares it; otherwise null (with a warning).
    static Text objectDeclaration(std::string_view type);
    // "com.kalvo.world2::" + type, and for a pet its species; null (with a warning) as above.
    static Text avatarDeclaration(std::string_view type, std::string_view petClass);

    // The context of the room with this id: the world's address, "::Room" and the id.
    static Text roomContextName(std::string_view roomId);
    static Text objectContextName(std::string_view roomUri, std::string_view containerUid, std::string_view objectUid);
    static Text avatarContextName(std::string_view roomUri, std::string_view profileId);
};

}  // namespace kalvo

#pragma once

#include <string_view>

namespace kalvo {

// The names of the events the signed-on user's data raises (plain events, no data).
struct UserDataEventTypes {
    static constexpr std::string_view PROFILE_CHANGED = "profileChanged";
    static constexpr std::string_view PROFILE_ID_CHANGED = "profileIdChanged";
    static constexpr std::string_view PRIVILEGES_CHANGED = "privilegesChanged";
    static constexpr std::string_view CURRENTROOM_CHANGED = "currentRoomChanged";
    static constexpr std::string_view BALANCE_CHANGED = "balanceChanged";
    static constexpr std::string_view RATE_CHANGED = "rateChanged";
    static constexpr std::string_view BLACKLISTED_PROFILE_IDS_CHANGED = "blacklistedProfileIdsChanged";
    static constexpr std::string_view VIEWPORT_CHANGED = "viewportChanged";
    static constexpr std::string_view ROOMCHANGEPENDING_CHANGED = "roomChangePendingChanged";
    // Raised on the read-only views of the own profile, never on the user data.
    static constexpr std::string_view THUMB_CHANGED = "thumbChanged";
};

}  // namespace kalvo

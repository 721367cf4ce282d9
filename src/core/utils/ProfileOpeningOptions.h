#pragma once

#include <string_view>

namespace kalvo {

// The options of showProfile (profile id, nick name, screen position, option, data), as the
// profile window controller reads them.
struct ProfileOpeningOptions {
    // With the private chat shown.
    static constexpr std::string_view OPEN_PRIVATE_CHAT = "openPrivateChat";
    // With the friendship dialog.
    static constexpr std::string_view OPEN_FRIENDSHIP_DIALOG = "openFriendshipDialog";
    // On its friends tab.
    static constexpr std::string_view OPEN_FRIENDS_TAB = "openFriendsTab";
    // With a game request; the data is the game id.
    static constexpr std::string_view OPEN_GAME_REQUEST = "openGameRequest";
    // With the settings shown; only for the own profile.
    static constexpr std::string_view OPEN_SETTINGS = "openSettings";
    // On the photos; the data is a photo to add.
    static constexpr std::string_view OPEN_PHOTOS = "openPhotos";
    // The admin dialog "mute" ("unmute" when the data is set); dropped without the privilege MUTE.
    static constexpr std::string_view OPEN_TO_MUTE = "openToMute";
    // The admin dialog "kick" ("unkick" when the data is set); dropped without the privilege KICK.
    static constexpr std::string_view OPEN_TO_KICK = "openToKick";
};

}  // namespace kalvo

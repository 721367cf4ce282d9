/*
 * Spells each tab name of the profile window once, as a compile-time view over a string literal.
 * Nothing is allocated or owned, and the characters live as long as the program, so a view may be
 * kept or copied freely. Comparing two names compares their characters, so case counts.
 */
#pragma once

#include <string_view>

namespace kalvo {

// The member names of a profile window's tabs; a tab is selected by its name too.
struct ModuleMediatorMappings {
    static constexpr std::string_view FOREIGN_MINI_PROFILE_MODULE = "ForeignMiniProfileModule";
    static constexpr std::string_view OWN_MINI_PROFILE_MODULE = "OwnMiniProfileModule";
    static constexpr std::string_view FAME_MODULE = "FameModule";
    static constexpr std::string_view PHOTO_ALBUM_MODULE = "PhotoAlbumModule";
    static constexpr std::string_view BADGE_MODULE = "BadgeModule";
    static constexpr std::string_view PRIVATE_CHAT_MODULE = "PrivateChatModule";
    static constexpr std::string_view FRIENDS_MODULE = "FriendsModule";
    static constexpr std::string_view BLOCKED_USERS_MODULE = "BlockedUsersModule";
    static constexpr std::string_view STYLES_MODULE = "StylesModule";
    static constexpr std::string_view PROFILE_SETTINGS_MODULE = "ProfileSettingsModule";
    static constexpr std::string_view ADMIN_MODULE = "AdminModule";
};

}  // namespace kalvo

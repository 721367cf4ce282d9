/*
 * Defines tab classes that differ only in the module name and title they hand to
 * ProfileModuleMediator, whose default page and tab configuration they use unchanged. The name
 * becomes the mediator name and so identifies the tab to the program, while the title is what the
 * user reads.
 */
#pragma once

#include "module/profile2/ModuleMediatorMappings.h"
#include "module/profile2/ProfileModuleMediator.h"

namespace kalvo {

// The tabs whose contents come with their own features: each shows its titled page under its tab
// name, so the window's tab rules hold whatever a tab later shows.
class FameModuleMediator final : public ProfileModuleMediator {
public:
    // The base constructor copies the name into its own string, so the view passed here need not
    // outlive the call.
    FameModuleMediator() : ProfileModuleMediator(ModuleMediatorMappings::FAME_MODULE, "Fame") {}
};
class PhotoAlbumModuleMediator final : public ProfileModuleMediator {
public:
    PhotoAlbumModuleMediator() : ProfileModuleMediator(ModuleMediatorMappings::PHOTO_ALBUM_MODULE, "Photos") {}
};
// Shares both name and title with PhotoAlbumModuleMediator, so the mediator name alone does not
// tell which of the two is in use.
class SocialNetworkPhotoAlbumModuleMediator final : public ProfileModuleMediator {
public:
    SocialNetworkPhotoAlbumModuleMediator()
        : ProfileModuleMediator(ModuleMediatorMappings::PHOTO_ALBUM_MODULE, "Photos") {}
};
class BadgeModuleMediator final : public ProfileModuleMediator {
public:
    BadgeModuleMediator() : ProfileModuleMediator(ModuleMediatorMappings::BADGE_MODULE, "Badges") {}
};
class FriendsModuleMediator final : public ProfileModuleMediator {
public:
    FriendsModuleMediator() : ProfileModuleMediator(ModuleMediatorMappings::FRIENDS_MODULE, "Friends") {}
};
class BlockedUserModuleMediator final : public ProfileModuleMediator {
public:
    BlockedUserModuleMediator()
        : ProfileModuleMediator(ModuleMediatorMappings::BLOCKED_USERS_MODULE, "Blocked users") {}
};
class StylesModuleMediator final : public ProfileModuleMediator {
public:
    StylesModuleMediator() : ProfileModuleMediator(ModuleMediatorMappings::STYLES_MODULE, "Styles") {}
};
class ProfileSettingsModuleMediator final : public ProfileModuleMediator {
public:
    ProfileSettingsModuleMediator()
        : ProfileModuleMediator(ModuleMediatorMappings::PROFILE_SETTINGS_MODULE, "Settings") {}
};
class AdminModulMediator final : public ProfileModuleMediator {
public:
    AdminModulMediator() : ProfileModuleMediator(ModuleMediatorMappings::ADMIN_MODULE, "Administration") {}
};

}  // namespace kalvo

#pragma once

#include <cstdint>

#include "module/profile2/Profile2.texts.h"
#include "module/profile2/controller/ProfileDataPages.h"
#include "module/profile2/controller/ProfileModuleMediator.h"
#include "module/profile2/events/DirectPurchaseEvent.h"
#include "module/profile2/model/ModuleMediatorMappings.h"

namespace kalvo {

// The tabs whose contents come with their own features. The two photo albums show the album view
// with its folder listing; the styles, settings and administration tabs show a page under their tab
// name with the buttons of the window's own requests that belong there.
class PhotoAlbumModuleMediator final : public ProfileModuleMediator {
public:
    PhotoAlbumModuleMediator();
    // The album's view (a PhotoAlbumModuleComponent), with its folder listing.
    std::shared_ptr<platform::UIComponent> getViewComponent() override;

private:
    std::shared_ptr<platform::UIComponent> album_;
};
class SocialNetworkPhotoAlbumModuleMediator final : public ProfileModuleMediator {
public:
    SocialNetworkPhotoAlbumModuleMediator();
    // The same album view: a photo handed to a partner site's user is shown the same way.
    std::shared_ptr<platform::UIComponent> getViewComponent() override;

private:
    std::shared_ptr<platform::UIComponent> album_;
};
// Another user's styles offer the look worn now for purchase.
class StylesModuleMediator final : public ProfileModuleMediator {
public:
    StylesModuleMediator(int32_t profileId, bool own)
        : ProfileModuleMediator(ModuleMediatorMappings::STYLES_MODULE, texts::prfile::tab_styles),
          profileId(profileId),
          own(own) {
        if (!own) addPageAction("buyLook", [] { return std::make_shared<profile2::DirectPurchaseEvent>(); });
    }
    const int32_t profileId;
    const bool own;
};
// The own pictures and the VIP offer.
class ProfileSettingsModuleMediator final : public ProfileModuleMediator {
public:
    ProfileSettingsModuleMediator()
        : ProfileModuleMediator(ModuleMediatorMappings::PROFILE_SETTINGS_MODULE, texts::prfile::tab_settings) {
        addPageAction("chooseNewImage", "chooseNewImage");
        addPageAction("deleteProfileImage", "deleteProfileImage");
        addPageAction("uploadVIPPicture", "uploadVIPPicture");
        addPageAction("showPremiumMembership", "showPremiumMembership");
    }
};
// A moderator removes the shown user's picture; the server refuses it without the right.
class AdminModulMediator final : public ProfileModuleMediator {
public:
    AdminModulMediator()
        : ProfileModuleMediator(ModuleMediatorMappings::ADMIN_MODULE, texts::prfile::tab_administration) {
        addPageAction("deleteProfileImage", "deleteProfileImage");
    }
};

}  // namespace kalvo

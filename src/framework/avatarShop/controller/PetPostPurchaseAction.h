#pragma once

#include <memory>

#include "framework/avatarShop/controller/PostPurchaseAction.h"

namespace kalvo {

class BasePetProfile;

// A pet's bought look: always rendered and uploaded, made the pet's look on the server, its
// configuration stored, then the replaced look's directory deleted and the new look announced
// to the current room.
class PetPostPurchaseAction final : public PostPurchaseAction {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    static constexpr const char* RENDER_START_PAGE = "/Client/Petshop/RenderStart";
    static constexpr const char* RENDER_SUCCESS_PAGE = "/Client/Petshop/RenderSuccess";
    static constexpr const char* CHANGED_MESSAGE_TYPE = "com.kalvo.service.room.message.BasePetProfileChangedMessage";
    static constexpr const char* BAD_PET_CODE = "IllegalState.notAnOwnPet";
    static constexpr const char* FACEBOOK_POST_PAGE = "/Client/FBPost/PetRender";

    PetPostPurchaseAction(std::shared_ptr<IRenderConfig> config, std::shared_ptr<IAvatarRenderer> renderer,
                          std::weak_ptr<IBaseShopAvatarController> controller, std::shared_ptr<IResponder> responder,
                          std::optional<IQualityController::Stub> quality = std::nullopt);

    const std::shared_ptr<BasePetProfile>& petProfile() const { return petProfile_; }
    // Also names the pet on the render screen.
    void setPetProfile(std::shared_ptr<BasePetProfile> pet);
    bool renderComplete() const { return uploadComplete(); }

    void storeNewAvatar(Text baseUri) override;

protected:
    void applyStartQuality() override;
    const char* renderStartPage() const override { return RENDER_START_PAGE; }

private:
    void onBaseUriSet(const Text& baseUri, const Text& oldDir, const Value& event);
    void onBaseUriFault(const Value& event);
    void onStored(const Text& oldDir);
    void announce() const;
    // Facebook can be reached: the feature is on and the hosting page answers "fb_connectStatus".
    static bool facebookReachable();
    // The dialog offering a Facebook post of the pet's new look.
    void showFacebookDialog() const;

    std::shared_ptr<BasePetProfile> petProfile_;
};

}  // namespace kalvo

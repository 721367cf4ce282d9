#pragma once

#include <memory>

#include "framework/avatarShop/controller/PostPurchaseAction.h"

namespace kalvo {

class AvatarStyle;
class UserProfileData;

// The own avatar's bought look: rendered and uploaded into a fresh directory (or, without
// rendering, another saved style or only another appearance effect), made the avatar's look
// on the server, the style and its configuration stored in the avatar description, then the
// replaced look's directory deleted and the user offered to share the new look.
class AvatarPostPurchaseAction final : public PostPurchaseAction, public IAvatarPostPurchaseActionSetup {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    static constexpr const char* RENDER_START_PAGE = "/Client/Avatarshop/RenderStart";
    static constexpr const char* RENDER_SUCCESS_PAGE = "/Client/Avatarshop/RenderSuccess";
    static constexpr const char* TASK_TRIGGER = "triggerRenderAvatar";
    static constexpr const char* BADGE = "StyleChange";

    // Made by name by the shop, then set up; the quality control is the GUI manager's.
    AvatarPostPurchaseAction() = default;
    AvatarPostPurchaseAction(std::shared_ptr<IRenderConfig> config, std::shared_ptr<IAvatarRenderer> renderer,
                             std::shared_ptr<AvatarStyle> style, std::weak_ptr<IBaseShopAvatarController> controller,
                             Text bundle, std::shared_ptr<IResponder> responder,
                             std::optional<IQualityController::Stub> quality = std::nullopt);

    void setUp(AvatarPostPurchaseSetup setup) override;

    void storeNewAvatar(Text baseUri) override;
    const std::shared_ptr<AvatarStyle>& avatarStyle() const { return avatarStyle_; }

protected:
    void applyStartQuality() override;
    const char* renderStartPage() const override { return RENDER_START_PAGE; }

private:
    struct Change {
        Text baseUri;
        bool directoryChanged = false;
        Text effectSku;
        bool effectChanged = false;
    };
    void onBaseUriSet(const Change& change, const Value& event);
    void onBaseUriFault(const Value& event);
    void onStored(const Change& change, const Value& event);
    void showShareDialog() const;

    std::shared_ptr<AvatarStyle> avatarStyle_;
    std::shared_ptr<UserProfileData> userProfileData_;
};

}  // namespace kalvo

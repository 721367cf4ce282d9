#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/shop/Shop.gen.h"
#include "framework/avatarShop/controller/LookStoringShopMediator.h"

namespace kalvo {

class AvatarConfigLoader;
class AvatarDescription;
class AvatarDescriptionLoader;
class IShopAvatarController;
class ShopAvatarProxy;

// The window of the avatar shop "com.kalvo::AvatarShop" (member "ShopMediator"): opens on one of
// the own saved styles, runs a direct purchase of another user's outfit, holds tag preselections
// and state changes until a configuration is there, and keeps the window hidden and blocked while
// a bought look is being stored.
class ShopAvatarMediator : public LookStoringShopMediator, public IAvatarShop {
public:
    static constexpr const char* AUTOMATION_NAME = "AvatarShopCanvas";
    static constexpr int SEX_CHANGE_WIDTH = 350;
    static constexpr int SEX_CHANGE_HEIGHT = 175;
    // How often a failing load of the own configuration for a direct purchase is tried.
    static constexpr int MAX_DIRECT_PURCHASE_LOADS = 3;

    ShopAvatarMediator();
    ~ShopAvatarMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;
    std::vector<const InterfaceDesc*> listNotificationInterests() const override;

    // IAvatarShop
    void openAvatarShopWithStyleSlotIndex(uint32_t styleSlot) override;
    // IShop
    void openShopWithDirectPurchase(std::shared_ptr<Array> skus, Text userName,
                                    std::shared_ptr<AvatarSex> otherSex = nullptr) override;
    void openShop(std::shared_ptr<Array> tags = nullptr, bool flag = false) override;
    void setCurrentState(const Text& state, bool flag = true) override;

    // Shows the naked template of that sex.
    void changeSex(std::shared_ptr<AvatarSex> sex);

    std::shared_ptr<ShopAvatarProxy> avatarShopProxy() const;
    std::shared_ptr<IShopAvatarController> avatarShopController() const;
    uint32_t profileId() const { return profileId_; }
    const std::shared_ptr<Array>& preselectedProductTags() const { return preselectedProductTags_; }
    const Text& delayedState() const { return delayedState_; }
    // The confirmation shown last (sex change or storage warning), while it lives.
    std::shared_ptr<ConfirmInfoLayer> shownConfirmation() const { return confirmation_.lock(); }
    // The slot a description opens on for the own user.
    int32_t styleSlotFor(const AvatarDescription& description) const;

protected:
    bool isHidingAvatars() const override { return true; }
    void changingAvatarDress(bool changing) override;
    void restorePreselectionImpl(IShopTagSelectionController& controller, ShopTagSelectionProxy& model,
                                 const std::vector<std::shared_ptr<ProductTag>>& tags) override;
    void preselectProductTagsFromActionLink(const std::shared_ptr<Array>& tags) override;

    // The own configuration of a direct purchase arrived (a configuration, or anything else for a failure).
    void directPurchaseConfigAnswered(const Value& answer);
    void directPurchaseConfigLoaded(const Value& config);
    void replayHeldRequests();
    void showStorageWarning();

private:
    void afterOpening();
    void loadOwnConfigurationForDirectPurchase();
    void directPurchaseConfigFailed();
    void loadAvatarDescription();
    void descriptionArrived(const std::shared_ptr<AvatarDescription>& description, bool later);
    void createPreview(const std::shared_ptr<AvatarDescription>& description);
    void deleteShopContext();
    void showConfirmation(std::shared_ptr<ConfirmInfoLayer> layer);
    void removeConfirmation(const std::shared_ptr<ConfirmInfoLayer>& layer);

    uint32_t profileId_ = 0;
    std::shared_ptr<Array> preselectedProductTags_;
    Text delayedState_;
    int directPurchaseLoads_ = 0;
    std::weak_ptr<ConfirmInfoLayer> confirmation_;
    Subscription configInitialized_;
    Subscription changeGender_;
    std::shared_ptr<AvatarConfigLoader> configLoader_;
    std::shared_ptr<AvatarDescriptionLoader> descriptionLoader_;
};

}  // namespace kalvo

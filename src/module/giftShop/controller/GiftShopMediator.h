#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/shop/Shop.gen.h"
#include "module/giftShop/controller/BaseGiftShopMediator.h"

namespace kalvo {
class BaseProfileInfo;
class HLOBubbleManager;
class IBaseProfileInfo;
class StandardDialog;
}  // namespace kalvo

namespace kalvo::giftShop {

// The member of "com.kalvo::GiftShop": gifts to another user, from level 30, with the VIP coin
// grant as the last tab (left out for users holding GRANT_DISABLED). Categories that filter by
// sex ask for the receiver's sex besides their own tag.
//
// A grant is one call at a time: while it is out the grant button stays off and further grant
// events are dropped; the amount is checked against the balance again at the press.
class GiftShopMediator : public BaseGiftShopMediator, public IGiftShop {
public:
    static constexpr std::string_view NAME = "GiftShopMediator";
    static constexpr std::string_view AUTOMATION_NAME = "GiftShopCanvas";
    static constexpr uint32_t BUBBLE_DELAY = 300;

    GiftShopMediator();
    ~GiftShopMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGiftShop::desc}; }
    void initialize() override;
    void dispose() override;

    // --- IGiftShop
    void setReceiver(std::shared_ptr<BaseProfileInfo> receiver) override;

    const std::shared_ptr<BaseProfileInfo>& receiverBaseProfileInfo() const { return receiver_; }
    const std::shared_ptr<IBaseProfileInfo>& baseProfile() const { return baseProfile_; }
    bool grantPending() const { return grantPending_; }
    const std::shared_ptr<StandardDialog>& errorDialog() const { return errorDialog_; }

    std::shared_ptr<ShopType> getShopType() const override;
    void setProductTagNodes(std::shared_ptr<Nodes> nodes) override;
    std::shared_ptr<Nodes> getProductTagNodes() const override;
    std::vector<std::shared_ptr<ProductTag>> getAdditionalTags(const std::shared_ptr<Object>& node) override;
    std::shared_ptr<ArrayCollection> createTabConfigs(const Nodes& nodes) override;
    void changeShopCategory(ShopCategoryChangeEvent& event) override;
    void handleGiftProductSelection(const Value& resultEvent, std::shared_ptr<IProduct> product) override;
    bool sendGift(Event* event) override;

private:
    void readOwnProfile();
    void closeBelowGiftLevel();
    void creationComplete(Event& event);
    void onCategoryChange(Event& event);
    void onGrant(Event& event);
    void onRollOver(Event& event);
    void onRollOut(Event& event);
    void pageChanged();
    void grantResult(const Value& answer);
    void grantFault(const Value& answer);
    void showLimitDialog(std::string_view key, int32_t coins);
    void removeLimitDialog();
    void checkSelection(const std::shared_ptr<IProduct>& product);
    HLOBubbleManager& hloBubbleManager();

    std::shared_ptr<BaseProfileInfo> receiver_;
    std::shared_ptr<IBaseProfileInfo> baseProfile_;
    // A selection made before the sender's profile arrived, checked once it is there.
    std::shared_ptr<IProduct> waitingSelection_;
    std::shared_ptr<HLOBubbleManager> hloBubbleManager_;
    std::shared_ptr<StandardDialog> errorDialog_;
    Subscription created_;
    Subscription pageChanges_;
    Subscription dialogButton_;
    bool grantPending_ = false;
};

}  // namespace kalvo::giftShop

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "domain/Shared.fwd.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/controls/VipTeaserTextPMP.h"
#include "uikit/view/images/BillingPriceSticker.h"

namespace kalvo::premiumMembership {

class NotEnoughMoneyCanvas;
class NormalVipConfirmationCanvas;
class VipCongratulationsCanvas;
class VipDealBox;

// The web VIP dialog's view: the VIP advantages, three deals for coins (one and three months of
// VIP, six months of Gold VIP) and the monthly Gold VIP subscription. It calls no remote service:
// it raises "close", "getVip" and "openPaymentWallSubscription" for its mediator, and the pages
// laid over it raise "getVip", "topUp" and "close", which bubble through it. Its only call out of
// the dialog opens the coin purchase.
//
// The pages are made the first time their state is entered and put on the display each time
// it is entered; a change of the balance never switches the state.
class PremiumMembershipPanel : public platform::Canvas {
public:
    static constexpr const char* NOT_ENOUGH_MONEY_STATE = "notEnoughMoneyState";
    static constexpr const char* VIP_CONFIRMATION_STATE = "vipConfirmationState";
    static constexpr const char* CONGRATULATIONS_STATE = "congratulationsState";
    static constexpr const char* GOLD_VIP_OPTIONS_STATE = "goldVipOptionsState";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* GET_VIP = "getVip";
    static constexpr const char* OPEN_PAYMENT_WALL_SUBSCRIPTION = "openPaymentWallSubscription";
    // Raised by the get-coins button: the coins' billing screen is asked for.
    static constexpr const char* SHOW_BILLING_SCREEN = "showBillingScreen";
    static constexpr double WIDTH = 760;
    static constexpr double HEIGHT = 560;
    // The deal list the panel relies on: one month, three months, six months of Gold VIP.
    static constexpr std::size_t DEAL_COUNT = 3;
    static constexpr std::size_t GOLD_DEAL = 2;

    using Bundles = std::vector<std::shared_ptr<VipBundle>>;

    PremiumMembershipPanel();
    ~PremiumMembershipPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // --- observable properties
    int32_t userBalance() const { return userBalance_; }
    void setUserBalance(int32_t balance);
    const Text& vipStatus() const { return vipStatus_; }
    void setVipStatus(const Text& status);
    bool canGrant() const { return canGrant_; }
    void setCanGrant(bool can);
    const Bundles& vipBundles() const { return vipBundles_; }
    void setVipBundles(Bundles bundles);
    const std::shared_ptr<GoldVipBundle>& goldVipBundle() const { return goldVipBundle_; }
    void setGoldVipBundle(std::shared_ptr<GoldVipBundle> bundle);
    const std::shared_ptr<VipBundle>& selectedBundle() const { return selectedBundle_; }
    void setSelectedBundle(std::shared_ptr<VipBundle> bundle);
    bool subscriptionEnabled() const { return subscriptionEnabled_; }
    void setSubscriptionEnabled(bool enabled);
    bool coinsSubscriptionEnabled() const { return coinsSubscriptionEnabled_; }
    void setCoinsSubscriptionEnabled(bool enabled);
    bool userEnteredDialogAsVip() const { return userEnteredDialogAsVip_; }
    void setUserEnteredDialogAsVip(bool entered);

    // --- derived texts
    const Text& userBalanceAmountText() const { return userBalanceAmountText_; }
    const Text& notEnoughMoneyGoldVipAmountText() const { return notEnoughMoneyGoldVipAmountText_; }
    const Text& goldVipBundleCoinsAmountText() const { return goldVipBundleCoinsAmountText_; }
    const Text& selectedBundleCoinsAmountText() const { return selectedBundleCoinsAmountText_; }
    const Text& notEnoughMoneyVipAmountText() const { return notEnoughMoneyVipAmountText_; }

    static bool getUserRichEnoughForBuyingVIP(int32_t price, int32_t balance) { return price <= balance; }
    // The affordability of the Gold VIP deal now; false without the three deals.
    bool richEnoughForGoldVip() const;

    // --- operations
    void handleBundleClicked(const std::shared_ptr<VipBundle>& bundle);
    void handleGoldBundleClicked();
    void handleGoldVipSubscription();
    void resetView();
    void close();
    void handleShowBillingScreen();
    // The Gold VIP options' buy button: raises "getVip" with the Gold deal, once per showing.
    void buyGoldVip();

    // --- parts (null until made)
    const std::shared_ptr<uikit::CloseButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<VipDealBox>& dealBox1() const { return dealBoxes_[0]; }
    const std::shared_ptr<VipDealBox>& dealBox3() const { return dealBoxes_[1]; }
    const std::shared_ptr<VipDealBox>& dealBoxGold() const { return dealBoxes_[2]; }
    const std::vector<std::shared_ptr<VipTeaserTextPMP>>& teaserRows() const { return teaserRows_; }
    const std::shared_ptr<platform::Label>& userBalanceText() const { return userBalanceText_; }
    const std::shared_ptr<NotEnoughMoneyCanvas>& notEnoughMoneyCanvas() const { return notEnoughMoney_; }
    const std::shared_ptr<NormalVipConfirmationCanvas>& vipConfirmationCanvas() const { return confirmation_; }
    const std::shared_ptr<VipCongratulationsCanvas>& vipCongratulationsCanvas() const { return congratulations_; }
    const std::shared_ptr<platform::Canvas>& goldVipContainer() const { return goldVipContainer_; }
    const std::shared_ptr<platform::Canvas>& subscribeGoldVipContainer() const { return subscribeGoldVipContainer_; }
    const std::shared_ptr<PatchedText>& goldVIPSubscriptionCopy() const { return goldVIPSubscriptionCopy_; }
    const std::shared_ptr<uikit::Button>& getCoinsButton() const { return getCoinsButton_; }
    const std::shared_ptr<uikit::Button>& buyVipSubscriptionButton() const { return buyVipSubscriptionButton_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void createBaseView();
    void createGoldVipOptions();
    void stateEntered();
    void showPage(const DisplayObjectPtr& page, bool shown);
    void listenToPage(platform::UIComponent& page);
    void feedPages();
    void recomputeGoldText();
    void recomputeSelectedTexts();
    void setDerived(Text& field, const char* property, const Text& now);
    void changed(const char* property, const Value& old, const Value& now);
    void dealClicked(std::size_t index);

    int32_t userBalance_ = 0;
    Text vipStatus_{"NONE"};
    bool canGrant_ = true;
    Bundles vipBundles_;
    std::shared_ptr<GoldVipBundle> goldVipBundle_;
    std::shared_ptr<VipBundle> selectedBundle_;
    bool subscriptionEnabled_ = false;
    bool coinsSubscriptionEnabled_ = false;
    bool userEnteredDialogAsVip_ = false;
    Text userBalanceAmountText_;
    Text notEnoughMoneyGoldVipAmountText_;
    Text goldVipBundleCoinsAmountText_;
    Text selectedBundleCoinsAmountText_;
    Text notEnoughMoneyVipAmountText_;

    std::shared_ptr<uikit::CloseButton> closeButton_;
    std::shared_ptr<platform::Label> title_;
    std::vector<std::shared_ptr<VipTeaserTextPMP>> teaserRows_;
    std::shared_ptr<VipDealBox> dealBoxes_[DEAL_COUNT];
    std::shared_ptr<platform::Canvas> bottomBox_;
    std::shared_ptr<platform::Label> userBalanceText_;
    std::shared_ptr<NotEnoughMoneyCanvas> notEnoughMoney_;
    std::shared_ptr<NormalVipConfirmationCanvas> confirmation_;
    std::shared_ptr<VipCongratulationsCanvas> congratulations_;
    std::shared_ptr<platform::Canvas> goldVipContainer_;
    std::shared_ptr<platform::Canvas> buyGoldVipContainer_;
    std::shared_ptr<platform::Canvas> buyGoldVipNotEnoughMoneyContainer_;
    std::shared_ptr<platform::Canvas> buyGoldVipTopUpContainer_;
    std::shared_ptr<platform::Canvas> subscribeGoldVipContainer_;
    std::shared_ptr<PatchedText> notEnoughMoneyLabel_;
    std::shared_ptr<PatchedText> goldVIPSubscriptionCopy_;
    std::shared_ptr<BillingPriceSticker> buyVipSticker_;
    std::shared_ptr<BillingPriceSticker> buyVipGoldSubscriptionSticker_;
    std::shared_ptr<uikit::Button> buyVipButton_;
    std::shared_ptr<uikit::Button> getCoinsButton_;
    std::shared_ptr<uikit::Button> buyVipSubscriptionButton_;
    std::vector<Subscription> listeners_;
};

}  // namespace kalvo::premiumMembership

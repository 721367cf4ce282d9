#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "module/premiumMembership/VipForCoinsMediator.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class IUserData;
}  // namespace kalvo

namespace kalvo::premiumMembership {

class PremiumMembershipPanel;

// The member "PremiumMembershipMediator" of "com.kalvo::PremiumMembership" in the web client: it
// owns the VIP panel, loads the VIP offers once, buys a VIP deal for coins, hands the user to the
// coin purchase when coins are missing and sends the user to the Gold VIP payment wall.
//
// It never changes a balance or a status: the panel's balance follows the user's, its status the
// own compact profile's, and the purchase's answer goes to the notification centre like any
// server message. One purchase at a time: a "getVip" while one is unanswered is dropped.
//
// The dialog counts as open from its opening to its closing, also while a dialog opened over it
// hides it: a top-up then closes it where it waits, so it never comes back over the room.
class PremiumMembershipMediator : public VipForCoinsMediator {
public:
    static constexpr std::string_view NAME = "PremiumMembershipMediator";
    static constexpr const char* ORDER_COINS = "client_orderCoins";

    PremiumMembershipMediator();
    ~PremiumMembershipMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IPremiumMembership::desc}; }
    void initialize() override;
    void dispose() override;

    // --- IPremiumMembership
    void openPremiumMembershipDialog(std::shared_ptr<Event> event = nullptr) override;
    void topUpPremium() override;
    void updateView() override {}

    const std::shared_ptr<PremiumMembershipPanel>& flexView() const { return panel_; }
    // The panel is among the modal dialogs: on screen, or under a dialog opened over it (the coin
    // purchase), which the modal stack shows alone until it closes.
    bool dialogShown() const { return shown_; }

private:
    void closeView(Event* event = nullptr);
    void onClose(Event& event);
    void onTopUp(Event& event);
    // The billing screen, once its context is there, when billing is on.
    void onShowBillingScreen();
    void onGetVip(Event& event);
    void onPaymentWallSubscription(Event& event);
    void vipBundlesResult(const Value& answer);
    void vipBundleFaultHandler(const Value& fault);
    void goldVipBundleResult(const Value& answer);
    void goldVipBundleFaultHandler(const Value& fault);
    void showVipCongratulations() override;
    void vipStatusChanged() override;
    // The member as the traces name it.
    Value selfValue() const;

    std::shared_ptr<PremiumMembershipPanel> panel_;
    std::shared_ptr<IUserData> authUser_;
    std::vector<Subscription> bindings_;
    std::vector<Subscription> panelListeners_;
    bool shown_ = false;
};

}  // namespace kalvo::premiumMembership

#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "module/premiumMembership/VipForCoinsMediator.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class IUserData;
}

namespace kalvo::premiumMembership {

class AirPremiumMembershipPanel;

// The member "AirPremiumMembershipMediator" of "com.kalvo::PremiumMembership" in the installed
// applications: it owns the apps' VIP panel, fetches its offers at an opening while they are
// missing (the VIP deals from the server; the gold subscriptions from the app store, or on the
// desktop the server's one gold bundle), and carries out the user's choice: VIP for coins, a coin
// top-up, or a gold subscription in the app store, the desktop web view or the browser.
//
// It never changes a balance or a status: the balance shown follows the user's, and a purchase's
// answer goes to the notification centre. One purchase at a time: a "getVip" or a store purchase
// while one is unanswered is dropped. The dialog closes by itself once the user is gold VIP.
class AirPremiumMembershipMediator : public VipForCoinsMediator {
public:
    static constexpr std::string_view NAME = "AirPremiumMembershipMediator";

    AirPremiumMembershipMediator();
    ~AirPremiumMembershipMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IPremiumMembership::desc}; }
    void initialize() override;
    void dispose() override;

    // --- IPremiumMembership
    void openPremiumMembershipDialog(std::shared_ptr<Event> event = nullptr) override;
    void topUpPremium() override;
    void updateView() override;

    const std::shared_ptr<AirPremiumMembershipPanel>& flexView() const { return panel_; }
    // The panel is on screen.
    bool dialogShown() const;

private:
    void closeView(Event* event = nullptr);
    void onClose(Event& event);
    void handleTopUpRequest(Event& event);
    std::optional<IGuiManager::Stub> guiManager() const;
    void handleVipRequest(Event& event);
    void handleGetGoldVipSubscription(Event& event);
    void requestSubscriptionOffer();
    void vipBundlesResult(const Value& answer);
    void subscriptionProductsResultHandler(const Value& answer);
    void goldVipBundleResultHandler(const Value& answer);
    void subscriptionOfferFault(const Value& fault);
    void showVipCongratulations() override;
    // Gold VIP, hidden or not, ends the dialog; any other change keeps it open.
    void vipStatusChanged() override;
    void subscriptionBought(const Value& answer);
    void subscriptionFailed(const Value& fault);
    void closedWebView();

    std::shared_ptr<AirPremiumMembershipPanel> panel_;
    std::shared_ptr<IUserData> authUser_;
    std::vector<Subscription> panelListeners_;
    Subscription balanceBinding_;
    Subscription paymentClosed_;
    // The own status value and both expiries when a gold purchase started; none after the web
    // view closed.
    std::optional<Text> beforeState_;
    double beforeExpiry_ = 0;
    double beforeGoldExpiry_ = 0;
    bool storePurchasePending_ = false;
};

}  // namespace kalvo::premiumMembership

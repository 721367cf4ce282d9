#pragma once

#include <memory>

#include "callproxy/interfaces/shop/Shop.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {
class IBaseProfileInfo;
class IMyProfileInfo;
class VipBundle;
}  // namespace kalvo

namespace kalvo::premiumMembership {

// What the VIP dialog's controls of the web and of the apps share: a VIP deal bought for coins
// (one purchase at a time, the congratulation on the server's answer with the answer's message
// filed unread, the refusal told as a warning), the hand-over to the coin purchase, and the watch
// on the own VIP status.
//
// Neither changes a balance or a status: the purchase's answer goes to the notification centre
// like any server message, and the status shown is the own compact profile's.
class VipForCoinsMediator : public Mediator, public IPremiumMembership {
public:
    bool vipPurchasePending() const { return vipPurchasePending_; }

protected:
    // The deal a "getVip" request of the panel carries; null when it carries none.
    static std::shared_ptr<VipBundle> requestedVipBundle(Event& event);
    // The congratulation tells a renewal from a first purchase by the status before buying.
    static bool enteredAsVip(const Text& statusBefore);
    // Sends "buyVipStatus" for the deal unless a purchase is unanswered; false when nothing went out.
    bool buyVip(const std::shared_ptr<VipBundle>& bundle);
    // The server bought it: the panel shows its congratulation.
    virtual void showVipCongratulations() = 0;

    // Opens the coin purchase over the dialog when the feature "billing" is on; the coins' arrival
    // ends the dialog (topUpPremium).
    static void handOverToCoinPurchase();

    // Follows the own profile and its compact profile (which may arrive late or be replaced) and
    // calls vipStatusChanged whenever the status may have changed after the watch began.
    void watchVipStatus();
    void stopVipStatusWatch();
    virtual void vipStatusChanged() = 0;

private:
    void vipBought(const Value& answer);
    void vipPurchaseFailed(const Value& fault);
    void watchBaseProfile();

    Subscription vipChanged_;
    Subscription profileChanged_;
    // Held: the user may hand out a fresh view of the profile at each read.
    std::shared_ptr<IMyProfileInfo> watchedProfile_;
    std::weak_ptr<IBaseProfileInfo> watchedBase_;
    bool vipPurchasePending_ = false;
};

}  // namespace kalvo::premiumMembership

/*
 * Sends the purchase of a VIP deal for coins and follows the own VIP status on behalf of the
 * mediators derived from it. buyVip sets a pending flag that either answer, vipBought or
 * vipPurchaseFailed, clears again. The watch has two stages: a listener on the profile reports a
 * new compact profile, and a listener on the compact profile reports a new status. Both lead to
 * vipStatusChanged, which the derived class supplies. stopVipStatusWatch drops both stages at
 * once.
 */
#include "module/premiumMembership/VipForCoinsMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/services/AccountingServices.gen.h"
#include "domain/support/WireEventSource.h"
#include "module/premiumMembership/OwnVip.h"
#include "platform/events/EventDispatcher.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"

namespace kalvo::premiumMembership {

namespace {

// Must stay the name of the service call made in buyVip, because the error code of a failed
// purchase is looked up by it.
constexpr const char* BUY_VIP_STATUS = "buyVipStatus";

}  // namespace

// An event of another class gives null instead of a failed cast, so callers need a single test for
// a missing deal.
std::shared_ptr<VipBundle> VipForCoinsMediator::requestedVipBundle(Event& event) {
    auto* request = dynamic_cast<KalvoVMDataEvent*>(&event);
    return request ? request->data.as<VipBundle>() : nullptr;
}

// Only NONE_VALUE counts as not VIP: a null status gives true, and so do the hidden ones.
bool VipForCoinsMediator::enteredAsVip(const Text& statusBefore) {
    return statusBefore.isNull() || statusBefore.view() != VipStatus::NONE_VALUE;
}

bool VipForCoinsMediator::buyVip(const std::shared_ptr<VipBundle>& bundle) {
    if (!bundle || vipPurchasePending_) return false;
    auto accounting = remote<AccountingService>();
    if (!accounting) return false;
    // Set before the call goes out. Set afterwards, it would stay on for good if the answer came
    // back within the call, and no further purchase could start.
    vipPurchasePending_ = true;
    accounting->buyVipStatus(responder(&VipForCoinsMediator::vipBought, &VipForCoinsMediator::vipPurchaseFailed),
                             bundle);
    return true;
}

// The congratulation does not depend on the message: an answer without one still shows it and only
// skips the filing.
void VipForCoinsMediator::vipBought(const Value& answer) {
    vipPurchasePending_ = false;
    showVipCongratulations();
    // The server's message is filed unread, without an alert; the notification centre applies it.
    auto message = platform::resultOf(answer).as<IMessage>();
    if (!message) return;
    // The callback holds the message and not the mediator, so the message is filed even if the
    // mediator is gone when the context resolves.
    Contexts::resolve({Text(contexts::Alert)}, [message](const std::vector<Value>&) {
        auto alert = Contexts::available(contexts::Alert);
        if (!alert) return;
        auto postOffice = alert->as<IMessagingPostOffice>();
        if (auto envelope = postOffice.createNotificationEnvelope(message))
            postOffice.addNotificationEnvelope(envelope, false);
    });
}

void VipForCoinsMediator::vipPurchaseFailed(const Value&) {
    // Nothing changes in the dialog; the user is told that the purchase failed.
    vipPurchasePending_ = false;
    auto accounting = remote<AccountingService>();
    // Code 0 stands for no known error, as does a missing service; both end without a warning.
    const int32_t code = accounting ? accounting->getErrorCodeForMethod(BUY_VIP_STATUS) : 0;
    if (code == 0) return;
    // A warning: a refused purchase must not close the client and sign the user off.
    if (auto errors = available<IErrorManager>(contexts::ErrorManager))
        errors->showErrorCode(ErrorLevel::WARNING, code);
}

void VipForCoinsMediator::handOverToCoinPurchase() {
    if (!features::on(features::billing)) return;
    Contexts::resolve({Text(contexts::Billing)}, [](const std::vector<Value>&) {
        if (auto billing = Contexts::available(contexts::Billing)) billing->as<IBilling>().showBillingScreen();
    });
}

// --- the status watch

void VipForCoinsMediator::watchVipStatus() {
    auto profile = ownProfile();
    if (!profile) return;
    // A repeated call with the same profile keeps its listener. As watchedProfile_ owns the
    // object, its address cannot be reused by another profile and be taken for the old one.
    if (profile != watchedProfile_) {
        watchedProfile_ = profile;
        profileChanged_.reset();
        // The own compact profile arrives later than the profile, or is replaced.
        if (auto events = std::dynamic_pointer_cast<EventDispatcher>(profile))
            profileChanged_ = events->addEventListener(Text("baseProfileInfoChanged"),
                                                       weakly(&VipForCoinsMediator::watchBaseProfile));
    }
    auto extended = std::dynamic_pointer_cast<IMyProfileInfoExtended>(watchedProfile_);
    auto base = extended ? platform::readOr([&] { return extended->baseProfileInfo(); }, nullptr) : nullptr;
    // Both tests count. On a first call without a compact profile, null equals the empty
    // watchedBase_, but no listener is active, so the code goes on and attaches nothing. The
    // profile's event later brings it back here with a real one.
    if (base == watchedBase_.lock() && vipChanged_.active()) return;
    watchedBase_ = base;
    vipChanged_.reset();
    // A wire record announces its changes itself; it is no event dispatcher.
    if (auto events = std::dynamic_pointer_cast<WireEventSource>(base))
        vipChanged_ = events->addEventListener(Text("isVipChanged"), weakly(&VipForCoinsMediator::vipStatusChanged));
}

void VipForCoinsMediator::watchBaseProfile() {
    // A compact profile that arrived or was replaced may carry another status.
    watchVipStatus();
    // watchVipStatus only attaches listeners and reports nothing itself, so the possible change is
    // reported here.
    vipStatusChanged();
}

// With watchedProfile_ empty, the next watchVipStatus finds a different profile and attaches both
// stages anew.
void VipForCoinsMediator::stopVipStatusWatch() {
    vipChanged_.reset();
    profileChanged_.reset();
    watchedProfile_.reset();
    watchedBase_.reset();
}

}  // namespace kalvo::premiumMembership

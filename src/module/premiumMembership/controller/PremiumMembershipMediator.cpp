/*
 * Runs the web's VIP dialog around one panel that is made at the start and kept. Both offers are
 * requested right away, and the balance and the status are kept current in the panel even while it
 * is not on screen. An opening therefore only refreshes the status and hands the panel to the
 * dialog manager, with shown_ keeping a second opening out. The panel's events lead to the coin
 * purchase, to a VIP deal or to the payment wall. The inherited methods carry out the deal and
 * report back through showVipCongratulations and vipStatusChanged.
 */
#include "module/premiumMembership/controller/PremiumMembershipMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/external/HostingPage.h"
#include "core/features/FeatureHost.h"
#include "core/http/IHttpHost.h"
#include "core/user/UserDataEventTypes.h"
#include "domain/Shared.gen.h"
#include "domain/profile/CommonLinkInfo.api.h"
#include "domain/profile/Privilege.gen.h"
#include "domain/services/AccountingServices.gen.h"
#include "module/premiumMembership/OwnVip.h"
#include "module/premiumMembership/view/PremiumMembershipPanel.h"
#include "platform/host/PageHost.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/Trazer.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo::premiumMembership {

namespace {

// Null is tested first, and both forms count as no address.
bool empty(const Text& text) {
    return text.isNull() || text.empty();
}

}  // namespace

PremiumMembershipMediator::PremiumMembershipMediator() = default;
PremiumMembershipMediator::~PremiumMembershipMediator() = default;

void PremiumMembershipMediator::initialize() {
    panel_ = std::make_shared<PremiumMembershipPanel>();
    viewComponent_ = Value(std::static_pointer_cast<Object>(panel_));
    if (auto users = available<IUserHost>(contexts::User)) authUser_ = users->authUser();
    // The balance shown is the user's, at every change.
    if (authUser_) {
        panel_->setUserBalance(authUser_->balance());
        bindings_.push_back(authUser_->addEventListener(
            Text(UserDataEventTypes::BALANCE_CHANGED),
            platform::weakly(weakSelf<PremiumMembershipMediator>(), [](PremiumMembershipMediator* me, Event&) {
                if (me->panel_ && me->authUser_) me->panel_->setUserBalance(me->authUser_->balance());
            })));
        // The privilege works in reverse: a user who has it gets false. It is read once, so a
        // later change does not reach the panel, and without a user the panel keeps its own
        // default.
        panel_->setCanGrant(!authUser_->hasPrivilege(Text(Privilege::GRANT_DISABLED_VALUE)));
    }
    const bool subscription = features::on(features::buyGoldVipSubscription);
    panelListeners_.push_back(
        panel_->addEventListener(Text(PremiumMembershipPanel::CLOSE), weakly(&PremiumMembershipMediator::onClose)));
    panelListeners_.push_back(panel_->addEventListener(Text("topUp"), weakly(&PremiumMembershipMediator::onTopUp)));
    panelListeners_.push_back(panel_->addEventListener(Text(PremiumMembershipPanel::SHOW_BILLING_SCREEN),
                                                       weakly(&PremiumMembershipMediator::onShowBillingScreen)));
    panelListeners_.push_back(
        panel_->addEventListener(Text(PremiumMembershipPanel::GET_VIP), weakly(&PremiumMembershipMediator::onGetVip)));
    // With the feature off at the start, nothing listens for this event. The handler tests the
    // feature again when the event comes.
    if (subscription)
        panelListeners_.push_back(
            panel_->addEventListener(Text(PremiumMembershipPanel::OPEN_PAYMENT_WALL_SUBSCRIPTION),
                                     weakly(&PremiumMembershipMediator::onPaymentWallSubscription)));
    // Both offers at once, neither waiting for the other; they are asked for only here.
    if (auto accounting = remote<AccountingService>()) {
        accounting->getVipBundles(
            responder(&PremiumMembershipMediator::vipBundlesResult, &PremiumMembershipMediator::vipBundleFaultHandler));
        accounting->getGoldVipBundle(responder(&PremiumMembershipMediator::goldVipBundleResult,
                                               &PremiumMembershipMediator::goldVipBundleFaultHandler));
    }
    // Set by hand, because the watch started below reports only later changes.
    panel_->setVipStatus(ownVipStatusValue());
    panel_->setSubscriptionEnabled(subscription);
    panel_->setCoinsSubscriptionEnabled(features::on(features::buyGoldVipSubscriptionWithCoins));
    // Runs from here until dispose, also while the dialog is closed: closeView does not end it.
    watchVipStatus();
}

void PremiumMembershipMediator::dispose() {
    bindings_.clear();
    // The watch and the listeners end before the dialog is closed, so nothing the closing sets off
    // comes back into this mediator.
    stopVipStatusWatch();
    panelListeners_.clear();
    if (dialogShown()) closeView();
    authUser_.reset();
}

// Names this mediator as the source of a trace. If the weak reference can no longer be locked, the
// value wraps a null pointer.
Value PremiumMembershipMediator::selfValue() const {
    return Value(std::static_pointer_cast<Object>(weakSelf<PremiumMembershipMediator>().lock()));
}

void PremiumMembershipMediator::vipStatusChanged() {
    // The web dialog stays open when the status changes: it only shows the new one.
    if (panel_) panel_->setVipStatus(ownVipStatusValue());
}

// --- IPremiumMembership

void PremiumMembershipMediator::openPremiumMembershipDialog(std::shared_ptr<Event>) {
    if (!panel_ || shown_) return;
    // Mostly a repeat of the call in initialize, and then without effect. It matters when the
    // profile was missing at that time or has been replaced since.
    watchVipStatus();
    // The watch does not report the present status, so the panel is brought up to date here before
    // it is shown.
    vipStatusChanged();
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (!gui) return;
    // Set only once a manager has been found; otherwise a failed opening would keep out the later
    // ones.
    shown_ = true;
    gui->addModalDialog(panel_);
}

void PremiumMembershipMediator::topUpPremium() {
    if (dialogShown()) closeView();
}

void PremiumMembershipMediator::closeView(Event* event) {
    if (event) event->stopPropagation();
    if (!facade() || !panel_) return;
    shown_ = false;
    // The panel is used again at the next opening, which would otherwise begin on the
    // congratulation page.
    panel_->setCurrentState(Text());
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeModalDialog(panel_);
}

// --- the panel's events

void PremiumMembershipMediator::onClose(Event& event) {
    closeView(&event);
}

// Unlike onTopUp, this leaves the panel on its present page.
void PremiumMembershipMediator::onShowBillingScreen() {
    if (!features::on(features::billing)) return;
    Contexts::resolve({Text(contexts::Billing)}, [](const std::vector<Value>&) {
        if (auto billing = Contexts::available(contexts::Billing)) billing->as<IBilling>().showBillingScreen();
    });
}

void PremiumMembershipMediator::onTopUp(Event& event) {
    event.stopPropagation();
    if (!panel_) return;
    panel_->setCurrentState(Text());
    handOverToCoinPurchase();
}

void PremiumMembershipMediator::onGetVip(Event& event) {
    auto bundle = requestedVipBundle(event);
    event.stopPropagation();
    // The pending test has to come before the panel is told about the status. A second click would
    // otherwise replace the status from before the first purchase, although buyVip sends nothing.
    if (!panel_ || !bundle || vipPurchasePending()) return;
    // The panel's status is kept current by vipStatusChanged. With "NONE" this gives false, a
    // first purchase; with "VIP" it gives true, a renewal.
    panel_->setUserEnteredDialogAsVip(enteredAsVip(panel_->vipStatus()));
    buyVip(bundle);
}

void PremiumMembershipMediator::showVipCongratulations() {
    if (panel_) panel_->setCurrentState(Text(PremiumMembershipPanel::CONGRATULATIONS_STATE));
}

void PremiumMembershipMediator::onPaymentWallSubscription(Event&) {
    if (!features::on(features::buyGoldVipSubscription)) return;
    auto links = authUser_ ? authUser_->commonLinkInfo() : nullptr;
    const Text url = links ? links->paymentWallGoldVipUrl() : Text();
    // Only an http or https address leaves the client.
    if (empty(url) || !platform::PageHost::isWebAddress(url.view())) {
        log().warn("no gold VIP payment wall to open");
        return;
    }
    // Where a page hosts the client, the address is handed to that page, which is asked to open
    // it. Otherwise the client opens it itself in a new window.
    if (HostingPage::current()) {
        const Value args[] = {Value(url)};
        HostingPage::callQuietly(ORDER_COINS, args);
    } else if (auto context = facade(); context && context->httpHost()) {
        context->httpHost()->openLink(url.view(), "_blank");
    }
}

// --- the offers

void PremiumMembershipMediator::vipBundlesResult(const Value& answer) {
    // The answer may come after the mediator has left its context, and is then dropped.
    if (!facade() || !panel_) return;
    PremiumMembershipPanel::Bundles bundles;
    const Value result = platform::resultOf(answer);
    // Stays empty when the result is neither of the two list types, and the panel then gets an
    // empty list of deals.
    ValueList items;
    if (auto list = result.as<platform::ArrayCollection>())
        items = list->items();
    else if (auto array = result.as<Array>())
        items = array->items();
    for (const auto& item : items) bundles.push_back(item.as<VipBundle>());
    panel_->setVipBundles(std::move(bundles));
}

// Leaves the panel as it is; the gold offer has its own request and is not affected.
void PremiumMembershipMediator::vipBundleFaultHandler(const Value&) {
    Trazer::traze(selfValue(), {Value(Text("vipBundleFaultHandler"))});
}

void PremiumMembershipMediator::goldVipBundleResult(const Value& answer) {
    if (!facade() || !panel_) return;
    // An answer without a gold bundle leaves the panel unchanged.
    if (auto bundle = platform::resultOf(answer).as<GoldVipBundle>()) panel_->setGoldVipBundle(bundle);
}

// Traced under its own name, so the failures of the two requests can be told apart.
void PremiumMembershipMediator::goldVipBundleFaultHandler(const Value&) {
    Trazer::traze(selfValue(), {Value(Text("goldVipBundleFaultHandler"))});
}

}  // namespace kalvo::premiumMembership

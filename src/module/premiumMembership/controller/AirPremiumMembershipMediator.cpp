/*
 * Runs the VIP panel of the installed applications and turns its events into purchases. An opening
 * asks for the offers the panel does not hold yet, and the result handlers fill them in. The page
 * shown is chosen through the panel's current state, and an empty state leads back to the cards. A
 * gold subscription goes through the app store, the web view or the browser; since the web view
 * reports no result, the status from before is kept and compared when it closes. initialize has to
 * come first, because it makes the panel, and answers that arrive after dispose find none and
 * leave it at that.
 */
#include "module/premiumMembership/controller/AirPremiumMembershipMediator.h"

#include <algorithm>
#include <cmath>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/external/FirebaseBridge.h"
#include "core/external/FirebaseWebDimensions.h"
#include "core/features/FeatureHost.h"
#include "core/http/IHttpHost.h"
#include "core/user/UserDataEventTypes.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/CommonLinkInfo.api.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/services/AccountingServices.gen.h"
#include "framework/billing/MobileBillingProvider.h"
#include "module/premiumMembership/OwnVip.h"
#include "module/premiumMembership/model/SubscriptionBundleAir.h"
#include "module/premiumMembership/view/AirPremiumMembershipPanel.h"
#include "platform/host/PageHost.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Shared.texts.h"

namespace kalvo::premiumMembership {

namespace {

using Panel = AirPremiumMembershipPanel;

// An answer may hold its items in either of two list types. Anything else counts as an empty list,
// which the next opening takes for a missing offer and asks for again.
ValueList itemsOf(const Value& result) {
    if (auto list = result.as<platform::ArrayCollection>()) return list->items();
    if (auto array = result.as<Array>()) return array->items();
    return {};
}

// Hidden gold counts as gold here, while the choice of the first page in
// openPremiumMembershipDialog looks for GOLD_VIP_VALUE alone.
bool isGold(const Text& status) {
    return status.view() == VipStatus::GOLD_VIP_VALUE || status.view() == VipStatus::HIDDEN_GOLD_VALUE;
}

}  // namespace

AirPremiumMembershipMediator::AirPremiumMembershipMediator() = default;
AirPremiumMembershipMediator::~AirPremiumMembershipMediator() = default;

// Looked up at each call and not kept. The panel is given this method instead of a manager, so it
// finds whichever one is available when it asks.
std::optional<IGuiManager::Stub> AirPremiumMembershipMediator::guiManager() const {
    return available<IGuiManager>(contexts::GuiManager);
}

void AirPremiumMembershipMediator::initialize() {
    panel_ = std::make_shared<Panel>();
    viewComponent_ = Value(std::static_pointer_cast<Object>(panel_));
    // Made at once, so a state set before the first showing has its page.
    panel_->initialize();
    panel_->setSubscriptionsEnabled(features::on(features::buyGoldVipSubscription));
    panelListeners_.push_back(
        panel_->addEventListener(Text(Panel::CLOSE), weakly(&AirPremiumMembershipMediator::onClose)));
    panelListeners_.push_back(
        panel_->addEventListener(Text("topUp"), weakly(&AirPremiumMembershipMediator::handleTopUpRequest)));
    panelListeners_.push_back(
        panel_->addEventListener(Text("getVip"), weakly(&AirPremiumMembershipMediator::handleVipRequest)));
    panelListeners_.push_back(panel_->addEventListener(
        Text(Panel::GET_GOLD_VIP_SUBSCRIPTION), weakly(&AirPremiumMembershipMediator::handleGetGoldVipSubscription)));
    if (auto context = facade()) panel_->setLinkOpener(context->httpHost());
    panel_->setScreen(weakly(&AirPremiumMembershipMediator::guiManager));
    if (auto users = available<IUserHost>(contexts::User)) authUser_ = users->authUser();
    // Only the balance needs the user. Whatever has to work without one must stand above this
    // return.
    if (!authUser_) return;
    // Set by hand once, because the listener below tells only of later changes.
    panel_->setUserBalance(authUser_->balance());
    balanceBinding_ = authUser_->addEventListener(
        Text(UserDataEventTypes::BALANCE_CHANGED),
        platform::weakly(weakSelf<AirPremiumMembershipMediator>(), [](AirPremiumMembershipMediator* me, Event&) {
            if (me->panel_ && me->authUser_) me->panel_->setUserBalance(me->authUser_->balance());
        }));
}

// closeView has to run while panel_ is still held, as it needs the panel to take the dialog off
// the screen. It also ends the status watch.
void AirPremiumMembershipMediator::dispose() {
    balanceBinding_.reset();
    closeView();
    panelListeners_.clear();
    paymentClosed_.reset();
    panel_.reset();
    authUser_.reset();
}

// Read from the panel's parent and not from a flag, so it also turns false when something else
// takes the panel off the screen.
bool AirPremiumMembershipMediator::dialogShown() const {
    return panel_ && panel_->parent() != nullptr;
}

// --- IPremiumMembership

void AirPremiumMembershipMediator::openPremiumMembershipDialog(std::shared_ptr<Event>) {
    if (!panel_ || dialogShown()) return;
    // Offers are kept in the panel between openings. A failed or empty answer leaves the list
    // empty, so the next opening asks again.
    if (panel_->vipBundles().empty())
        if (auto accounting = remote<AccountingService>())
            accounting->getVipBundles(responder(&AirPremiumMembershipMediator::vipBundlesResult, nullptr));
    if (panel_->subscriptionsEnabled() && panel_->subscriptionBundles().empty()) requestSubscriptionOffer();
    const Text status = ownVipStatusValue();
    panel_->setVipStatus(status);
    // A gold VIP sees the subscription page first; a hidden gold VIP the cards.
    if (status.view() == VipStatus::GOLD_VIP_VALUE) panel_->setCurrentState(Text(Panel::SUBSCRIPTIONS_STATE));
    // Starting the watch does not report the present status. A user who is already gold can
    // therefore open the dialog, although vipStatusChanged would close it.
    watchVipStatus();
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addModalDialog(panel_);
}

void AirPremiumMembershipMediator::requestSubscriptionOffer() {
    if (auto store = billing::MobileBillingProvider::instance()) {
        if (!store->initialized()) store->init();
        store->requestSubscriptions(responder(&AirPremiumMembershipMediator::subscriptionProductsResultHandler,
                                              &AirPremiumMembershipMediator::subscriptionOfferFault));
        // Where a store provider exists, the server's bundle is not asked for, even if the store's
        // request fails.
        return;
    }
    if (auto accounting = remote<AccountingService>())
        accounting->getGoldVipBundle(responder(&AirPremiumMembershipMediator::goldVipBundleResultHandler,
                                               &AirPremiumMembershipMediator::subscriptionOfferFault));
}

void AirPremiumMembershipMediator::topUpPremium() {
    closeView();
}

void AirPremiumMembershipMediator::updateView() {
    if (panel_) panel_->update();
}

// --- closing

void AirPremiumMembershipMediator::closeView(Event* event) {
    // The other callers, such as topUpPremium and dispose, have no event to stop.
    if (event) event->stopPropagation();
    stopVipStatusWatch();
    if (!panel_) return;
    // Done even when the dialog is not on screen, so the next opening does not begin on an old
    // congratulation or loader page.
    panel_->setCurrentState(Text());
    // Only the removal needs a context and a shown panel; the watch and the page have been dealt
    // with by now in either case.
    if (!inContext() || !dialogShown()) return;
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeModalDialog(panel_);
}

void AirPremiumMembershipMediator::onClose(Event& event) {
    closeView(&event);
}

void AirPremiumMembershipMediator::vipStatusChanged() {
    if (isGold(ownVipStatusValue())) closeView();
}

// --- the panel's requests

void AirPremiumMembershipMediator::handleTopUpRequest(Event& event) {
    event.stopPropagation();
    if (!panel_) return;
    // The dialog stays open under the coin purchase; topUpPremium closes it later.
    panel_->setCurrentState(Text());
    handOverToCoinPurchase();
}

void AirPremiumMembershipMediator::handleVipRequest(Event& event) {
    auto bundle = requestedVipBundle(event);
    event.stopPropagation();
    // buyVip tests for a pending purchase too, but only after the next line would have overwritten
    // what the panel knows about the status before the first one.
    if (!panel_ || !bundle || vipPurchasePending()) return;
    // The status at opening: the congratulation tells a renewal by it.
    panel_->setUserEnteredDialogAsVip(enteredAsVip(panel_->vipStatus()));
    buyVip(bundle);
}

void AirPremiumMembershipMediator::showVipCongratulations() {
    if (panel_) panel_->setCurrentState(Text(Panel::CONGRATULATIONS_STATE));
}

void AirPremiumMembershipMediator::handleGetGoldVipSubscription(Event& event) {
    auto* request = dynamic_cast<KalvoVMDataEvent*>(&event);
    auto bundle = request ? request->data.as<SubscriptionBundleAir>() : nullptr;
    if (!panel_ || !bundle) return;
    auto profile = ownProfile();
    // These three are the state before the purchase, which closedWebView compares with the state
    // after it. Without a profile both expiries count as 0.
    beforeState_ = ownVipStatusValue();
    beforeExpiry_ = profile ? profile->vipExpiryDelta() : 0;
    beforeGoldExpiry_ = profile ? profile->goldVipExpiryDelta() : 0;
    if (auto store = billing::MobileBillingProvider::instance()) {
        // The store answers each purchase once; a second one waits for that answer.
        if (storePurchasePending_) return;
        // The flag and the loader page are set before the call. An answer given within the call
        // can then clear the flag and choose its own page without being overwritten.
        storePurchasePending_ = true;
        panel_->setCurrentState(Text(Panel::SUBSCRIPTION_LOADER));
        store->purchaseSubscription(bundle, responder(&AirPremiumMembershipMediator::subscriptionBought,
                                                      &AirPremiumMembershipMediator::subscriptionFailed));
        return;
    }
    auto links = authUser_ ? authUser_->commonLinkInfo() : nullptr;
    const Text url = links ? links->paymentWallGoldVipUrl() : Text();
    // Only an http or https address leaves the client.
    if (url.isNull() || !platform::PageHost::isWebAddress(url.view())) {
        log().warn("no gold VIP payment wall to open");
        return;
    }
    auto bridge = FirebaseBridge::instance();
    // Needs both the feature and a bridge; if either is missing, the address goes to the browser
    // below.
    if (features::on(features::isAir) && bridge) {
        panel_->setCurrentState(Text(Panel::SUBSCRIPTION_LOADER));
        // Attached before the payment opens, so that an early close is not missed. Assigning it
        // also replaces a listener left from an earlier payment.
        paymentClosed_ = bridge->addEventListener(Text(FirebaseBridge::PAYMENT_CLOSED),
                                                  weakly(&AirPremiumMembershipMediator::closedWebView));
        bridge->openPayment(url, FixedFirebaseWebDimensions::PREMIUM_MEMBERSHIP());
        return;
    }
    // The browser reports nothing back, so no loader page is shown. While the dialog is open, the
    // status watch closes it once the user is gold.
    if (auto context = facade(); context && context->httpHost()) context->httpHost()->openLink(url.view(), "_blank");
}

void AirPremiumMembershipMediator::subscriptionBought(const Value&) {
    // Cleared before the panel is tested, so a late answer without a panel still ends the pending
    // purchase. subscriptionFailed does the same.
    storePurchasePending_ = false;
    if (panel_) panel_->setCurrentState(Text(Panel::CONGRATULATIONS_SUBSCRIPTION_STATE));
}

void AirPremiumMembershipMediator::subscriptionFailed(const Value&) {
    storePurchasePending_ = false;
    // Leaves the loader for the page the purchase started from, where the user can try again.
    if (panel_) panel_->setCurrentState(Text(Panel::SUBSCRIPTIONS_STATE));
}

void AirPremiumMembershipMediator::closedWebView() {
    // Listens for one closing only; the next payment attaches its own listener.
    paymentClosed_.reset();
    if (!panel_) return;
    // A single offer, as goldVipBundleResultHandler sets it, leads back to the cards, and any
    // other number to the subscription page. The congratulation below replaces this page if the
    // purchase went through.
    panel_->setCurrentState(panel_->subscriptionBundles().size() == 1 ? Text() : Text(Panel::SUBSCRIPTIONS_STATE));
    // Gold now, and either new to gold or renewed: a change of either expiry counts.
    auto profile = ownProfile();
    // From "VIP" to gold is enough for the congratulation. From gold to gold it takes a changed
    // expiry: 10 before and 40 now counts as a renewal, 10 and 10 as a payment that was closed
    // without a result.
    const bool goldNow = ownVipStatusValue().view() == VipStatus::GOLD_VIP_VALUE;
    const bool renewed =
        profile && (profile->vipExpiryDelta() != beforeExpiry_ || profile->goldVipExpiryDelta() != beforeGoldExpiry_);
    if (beforeState_ && goldNow && (beforeState_->view() != VipStatus::GOLD_VIP_VALUE || renewed))
        panel_->setCurrentState(Text(Panel::CONGRATULATIONS_SUBSCRIPTION_STATE));
    // Used up, so a further closing without a new request cannot congratulate again.
    beforeState_.reset();
}

// --- the offers

void AirPremiumMembershipMediator::vipBundlesResult(const Value& answer) {
    if (!panel_) return;
    Panel::VipBundles bundles;
    // Items of another type are left out, so the panel gets no null deals.
    for (const auto& item : itemsOf(platform::resultOf(answer)))
        if (auto bundle = item.as<VipBundle>()) bundles.push_back(bundle);
    panel_->setVipBundles(std::move(bundles));
}

// Periods of 1, 12 and 3 months are shown as 12, 3, 1. The sort is stable, so offers with equal
// periods keep the order of the store.
void AirPremiumMembershipMediator::subscriptionProductsResultHandler(const Value& answer) {
    if (!panel_) return;
    Panel::SubscriptionBundles bundles;
    for (const auto& item : itemsOf(platform::resultOf(answer)))
        if (auto bundle = item.as<SubscriptionBundleAir>()) bundles.push_back(bundle);
    // Longest period first (bundleSort).
    std::stable_sort(bundles.begin(), bundles.end(),
                     [](const auto& a, const auto& b) { return a->durationMonth > b->durationMonth; });
    // Takes back the error mark of an earlier failed request.
    panel_->setHasLoadingError(false);
    panel_->setSubscriptionBundles(std::move(bundles));
}

// Puts the server's gold bundle into the form of a store subscription, so the panel has one kind
// of offer to show whichever source it came from.
void AirPremiumMembershipMediator::goldVipBundleResultHandler(const Value& answer) {
    if (!panel_) return;
    auto gold = platform::resultOf(answer).as<GoldVipBundle>();
    // The offer stays missing, so the next opening asks for it again.
    if (!gold) return;
    auto bundle = std::make_shared<SubscriptionBundleAir>();
    bundle->shopID = Text(std::to_string(gold->id()));
    const Text separator = texts::toolbar::currencySeperator();
    // Without the converter only the formatted price is missing; the plain price and the currency
    // are set below in any case.
    if (auto converter = available<IConverterUtil>(contexts::ConverterUtil))
        bundle->mobilePrice = converter->getFormatedPrice(separator, gold->currencyCode(), gold->price());
    bundle->currencySymbol = gold->currencyCode();
    bundle->coins = gold->coins();
    // The period, the active mark and the saving are fixed here and not read from the server's
    // bundle.
    bundle->durationMonth = 1;
    bundle->active = false;
    bundle->saving = 0;
    bundle->orderCoinsUrlQuery = gold->orderCoinsUrlQuery();
    // The gold card shows the cheapest offer's price: the one offer takes part with its price.
    bundle->price = gold->price();
    panel_->setHasLoadingError(false);
    panel_->setSubscriptionBundles({bundle});
}

// Only sets the mark. The offers were empty when they were asked for, so the next opening tries
// again, and a good answer removes the mark.
void AirPremiumMembershipMediator::subscriptionOfferFault(const Value&) {
    if (panel_) panel_->setHasLoadingError(true);
}

}  // namespace kalvo::premiumMembership

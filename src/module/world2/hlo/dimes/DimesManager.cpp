/*
 * Runs two dialogs around dimes: exchanging functional items into them and buying bundles of them
 * with coins. An exchange request passes through the menu of items, the inventory and the rates,
 * each step starting the next, before its window opens; a bundle request needs the bundle list
 * alone, which is then kept. The windows take turns, so opening one closes or yields to another.
 * The loading flags stop a second opening while one is under way, and the pending flags stop a
 * second payment; the pending ones outlive the windows, so a reopened window starts with its
 * buttons off.
 */
#include "module/world2/hlo/dimes/DimesManager.h"

#include <algorithm>
#include <functional>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "core/rpc/ServiceAnswers.h"
#include "domain/WorldServices.gen.h"
#include "domain/profile/BaseProfile.api.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/services/AccountingServices.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/world2/hlo/dimes/DimesAlertWindow.h"
#include "module/world2/hlo/dimes/DimesBundleWindow.h"
#include "module/world2/hlo/dimes/DimesConvertBar.h"
#include "module/world2/hlo/dimes/DimesExchangeWindow.h"
#include "module/world2/hlo/dimes/SortedFunctionalItemsForDimesExchange.h"
#include "platform/events/Event.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

std::shared_ptr<IUserData> authUser() {
    auto user = Contexts::available(contexts::User);
    return user ? user->as<IUserHost>().authUser() : nullptr;
}

std::shared_ptr<IMyProfileInfo> ownProfile() {
    auto user = authUser();
    return user ? user->profile() : nullptr;
}

// Null when a link of the chain from the user to the status is missing; aquireDimes compares this
// value with the one it saw last.
Text vipStatusValue() {
    auto extended = std::dynamic_pointer_cast<IMyProfileInfoExtended>(ownProfile());
    auto base = extended ? extended->baseProfileInfo() : nullptr;
    return base && base->vipStatus() ? base->vipStatus()->val() : Text();
}

// A collection is copied into a new array, while an array comes back itself. Null means "no list",
// which bundlesArrived tells apart from an empty one.
std::shared_ptr<Array> listOf(const Value& value) {
    if (auto collection = value.as<ArrayCollection>()) return makeArray(ValueList(collection->items()));
    if (auto array = value.as<Array>()) return array;
    return nullptr;
}

void addModal(const std::shared_ptr<KalvoWindow>& window) {
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->as<IGuiManager>().addModalDialog(window);
}

void removeModal(const std::shared_ptr<KalvoWindow>& window) {
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->as<IGuiManager>().removeModalDialog(window);
}

}  // namespace

DimesManager::DimesManager() = default;
DimesManager::~DimesManager() = default;

void DimesManager::initialize() {
    // Lets a manager that was disposed take requests again; the menu, the bundles and the last
    // selected item are kept.
    disposed_ = false;
}

void DimesManager::dispose() {
    // Set before the windows close, so a request for dimes made during the closing is already
    // turned away.
    disposed_ = true;
    if (bundleWindow_) closeBundleWindow();
    if (exchangeWindow_) closeExchangeWindow();
    if (alertWindow_) closeAlertWindow();
    ratesLoaded_.reset();
    if (exchangeRates_) exchangeRates_->dispose();
}

// Accepts a listed id itself or one continued after a dash: "1-3029-0" and "1-3029-0-5" match,
// "1-3029-01" does not. The length test comes first because the character after the prefix is
// read.
bool DimesManager::isDimexRoom(std::string_view roomId) {
    for (std::string_view room : {std::string_view("1-3029-0"), std::string_view("1-3206-0-0")}) {
        if (roomId == room) return true;
        if (roomId.size() > room.size() && roomId.substr(0, room.size()) == room && roomId[room.size()] == '-')
            return true;
    }
    return false;
}

// Without a profile buying is off. The bundle path asks this at the request, at the opening and at
// the purchase, as the profile may change in between.
bool DimesManager::buyDimesEnabled() const {
    auto profile = ownProfile();
    return profile && profile->buyDimesEnabled();
}

// Replaces the earlier list rather than adding to it, and takes effect when the next menu arrives.
// The text is cut at its commas without trimming: "ab,c" gives "ab" and then, from position 3,
// "c"; a trailing comma adds an empty entry.
void DimesManager::addExcludedExchangeFIs(Text skus) {
    exchangeFIsBlackList_.clear();
    const std::string text = skus.str();
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t comma = text.find(',', at);
        if (comma == std::string::npos) comma = text.size();
        exchangeFIsBlackList_.push_back(text.substr(at, comma - at));
        at = comma + 1;
    }
}

// --- the exchange

void DimesManager::aquireDimes(Text functionalItemSku) {
    if (disposed_) return;
    // A null sku keeps the item selected last, which is how the bundle window's way back to the
    // exchange calls this.
    if (!functionalItemSku.isNull()) currentFi_ = functionalItemSku;
    const Text vip = vipStatusValue();
    // The first call counts as a change even when the status is null. A changed status fetches the
    // menu again, although one is there.
    const bool vipChanged = !vipSeen_ || vip != userIsVIP_;
    vipSeen_ = true;
    userIsVIP_ = vip;
    // Made before the menu is requested, as menuArrived and the steps after it use it without a
    // check.
    if (!exchangeRates_) exchangeRates_ = std::make_shared<SortedFunctionalItemsForDimesExchange>(DIMES_FIX_RATE);
    if (!exchangeRates_->hasMenu() || vipChanged) {
        auto shop = remote<ShopService>();
        if (!shop) return;
        shop->getFIExchangeRates(answer(&DimesManager::menuArrived), currentFi_, true);
        return;
    }
    loadExchange();
}

// Stores the menu without the excluded items and goes on to the loading. An answer of another type
// gives an empty menu, and the opening still continues.
void DimesManager::menuArrived(const Value& answer) {
    std::vector<std::shared_ptr<FIExchangeItem>> menu;
    if (auto result = resultOf(answer).as<FIExchangeRateResult>()) {
        auto list = listOf(result->fiList());
        for (const Value& v : list ? list->items() : ValueList{}) {
            auto item = v.as<FIExchangeItem>();
            if (!item) continue;
            const std::string sku = SortedFunctionalItemsForDimesExchange::skuOf(*item);
            if (std::find(exchangeFIsBlackList_.begin(), exchangeFIsBlackList_.end(), sku) !=
                exchangeFIsBlackList_.end())
                continue;
            menu.push_back(item);
        }
    }
    exchangeRates_->setFiMenu(std::move(menu));
    loadExchange();
}

// Reached both with a fresh menu and with the kept one. The bundle window is the one dialog that
// gives way here.
void DimesManager::loadExchange() {
    if (disposed_) return;
    if (hasDialog() && !bundleWindow_) return;  // an open exchange or alert window stays as it is
    if (exchangeLoading_) return;               // the window is on its way already
    if (bundleWindow_) closeBundleWindow();
    // Stays set until the exchange window's turn comes, the inventory fails or a VIP-only fault
    // arrives; until then further requests end at the check above.
    exchangeLoading_ = true;
    // An inventory that cannot be loaded ends this attempt: the next request tries again.
    Contexts::resolve({Text(contexts::FunctionalItemInventory)}, live(&DimesManager::waitForInventory),
                      live(&DimesManager::exchangeLoadFailed));
}

void DimesManager::waitForInventory() {
    const auto& menu = exchangeRates_->fiMenu();
    auto inventory = available(contexts::FunctionalItemInventory);
    // The count read here is thrown away: the read serves to find out whether the inventory is
    // loaded, and this method runs again when it was not. An empty menu has no item to read with
    // and goes straight to the rates.
    if (!menu.empty() && inventory) {
        // A failed inventory load leaves the exchange closed.
        const bool loaded = readOrRetry(
            [&] {
                inventory->as<IFunctionalItemInventoryController>().getFunctionalItemAmount(
                    Text(SortedFunctionalItemsForDimesExchange::skuOf(*menu.front())));
            },
            live(&DimesManager::waitForInventory), weakly(&DimesManager::exchangeLoadFailed));
        if (!loaded) return;
    }
    // Subscribed before the loading starts, so an event sent during the call itself is heard too.
    ratesLoaded_ = exchangeRates_->addEventListener(Text(SortedFunctionalItemsForDimesExchange::ALL_RATES_LOADED),
                                                    live(&DimesManager::ratesLoaded));
    exchangeRates_->loadAllRates();
}

void DimesManager::exchangeLoadFailed() {
    exchangeLoading_ = false;
}

void DimesManager::ratesLoaded() {
    // Good for one opening: a later load of the rates subscribes anew in waitForInventory.
    ratesLoaded_.reset();
    openExchangeWindow();
}

void DimesManager::openExchangeWindow() {
    // Cleared before the dialog check, so an opening that yields to another window does not block
    // the next request.
    exchangeLoading_ = false;
    if (hasDialog()) return;
    auto window = std::make_shared<DimesExchangeWindow>();
    exchangeWindow_ = window;
    addModal(window);
    auto user = authUser();
    window->setUserIsInDimexRoom(user && isDimexRoom(user->currentRoom().view()));
    // The rates go in before the item, because a null item selects the first of their menu.
    window->setAllRates(exchangeRates_);
    window->dimesFixRate = DIMES_FIX_RATE;
    auto profile = ownProfile();
    window->setDimes(profile ? profile->dimes() : 0);
    window->setFku(currentFi_);
    window->setBuyDimesEnabled(buyDimesEnabled());
    // An exchange sent from an earlier window may still have no answer.
    window->setExchanging(exchangePending_);
    const std::pair<std::string_view, std::function<void(Event&)>> listeners[] = {
        {DimesConvertBar::CONVERT_DIMES, live(&DimesManager::exchangeFromBar)},
        {DimesExchangeWindow::OPEN_BUNDLE_WINDOW, live(&DimesManager::requestBundles)},
        {DimesExchangeWindow::GOTO_DIMEX_ROOM, live(&DimesManager::gotoDimexRoom)},
        {platform::TitleWindow::CLOSE, live(&DimesManager::closeExchangeWindow)},
    };
    for (const auto& [type, listener] : listeners)
        exchangeListeners_.push_back(window->addEventListener(Text(type), listener));
}

// The event bubbles up from the bar, so its target carries the amount. Another target gives 0,
// which exchange() ignores.
void DimesManager::exchangeFromBar(Event& event) {
    auto* bar = event.targetAs<DimesConvertBar>();
    exchange(bar ? bar->coins : 0);
}

void DimesManager::closeExchangeWindow() {
    // The member is emptied first, so a nested call finds no window and returns, while the local
    // pointer keeps the window alive until it is removed.
    auto window = std::move(exchangeWindow_);
    exchangeWindow_.reset();
    if (!window) return;
    // The next opening preselects the item shown last.
    currentFi_ = window->fku();
    // The listeners go before the removal, so a "close" sent by the window while it is taken down
    // does not come back here.
    exchangeListeners_.clear();
    removeModal(window);
}

void DimesManager::exchange(int32_t amount) {
    // One exchange at a time: a second press before the answer would spend the items twice.
    if (amount <= 0 || !exchangeWindow_ || exchangePending_) return;
    auto shop = remote<ShopService>();
    if (!shop) return;
    // The item and amount sent are the ones taken from the inventory, whatever the window
    // shows when the answer comes.
    const Text sku = exchangeWindow_->fku();
    // Set once the service is known to be there, since the reply handlers are what clears it.
    exchangePending_ = true;
    exchangeWindow_->setExchanging(true);
    // The rate the user saw goes along. If the server refuses it, the fault comes back through
    // exchangeFaulted and the window shows the alert.
    shop->exchangeFIToDimes(
        makeResponder(live(&DimesManager::exchanged, sku, amount), live(&DimesManager::exchangeFaulted)), sku, amount,
        exchangeWindow_->exchangeRate());
}

void DimesManager::exchangeFaulted(const Value& fault) {
    // The flag and the button are put back before onFault, which may close the window.
    exchangePending_ = false;
    if (exchangeWindow_) exchangeWindow_->setExchanging(false);
    onFault(fault);
}

void DimesManager::exchanged(const Text& sku, int32_t amount, const Value& answer) {
    exchangePending_ = false;
    if (exchangeWindow_) exchangeWindow_->setExchanging(false);
    // Done even when the window was closed meanwhile, as the items are spent. The amount is above
    // 0, checked in exchange(), so the cast keeps its value.
    if (auto inventory = available<IFunctionalItemInventoryController>(contexts::FunctionalItemInventory))
        inventory->decrementFunctionalItemAmount(sku, static_cast<uint32_t>(amount));
    // The answer is the user's new total, not the gain: an answer of 120 is shown as 120 dimes,
    // whatever stood there before.
    const int32_t dimes = toInt32(resultOf(answer));
    if (!exchangeWindow_) return;
    exchangeWindow_->openConfirmationWindow(dimes);
    // Comes after the decrement above, so the count read again is the reduced one.
    exchangeWindow_->updateFiCountBySku(false);
    exchangeWindow_->setDimes(dimes);
}

// --- the bundles

void DimesManager::aquireBundles() {
    if (!disposed_) requestBundles();
}

void DimesManager::requestBundles() {
    if (!buyDimesEnabled()) return;
    // An empty list counts as loaded too and opens the window without another call.
    if (dimesBundles_) {
        openBundleWindow();
        return;
    }
    if (bundlesLoading_) return;
    auto accounting = remote<AccountingService>();
    if (!accounting) return;
    bundlesLoading_ = true;
    accounting->getDimesExchangeBundles(answer(&DimesManager::bundlesArrived));
}

void DimesManager::bundlesArrived(const Value& answer) {
    bundlesLoading_ = false;
    // An answer that is no list leaves the bundles unset; the next request asks again.
    dimesBundles_ = listOf(resultOf(answer));
    if (dimesBundles_) openBundleWindow();
}

void DimesManager::openBundleWindow() {
    if (!buyDimesEnabled()) return;
    // The exchange window gives way to the bundles, while an open bundle or alert window stays.
    // Closing the exchange also stores its selected item, so the way back from the bundles finds
    // it again.
    if (hasDialog() && !exchangeWindow_) return;
    if (exchangeWindow_) closeExchangeWindow();
    auto window = std::make_shared<DimesBundleWindow>();
    bundleWindow_ = window;
    addModal(window);
    window->setDimesBundle(dimesBundles_);
    window->setBuying(buyPending_);
    const std::pair<std::string_view, std::function<void(Event&)>> listeners[] = {
        {DimesConvertBar::CONVERT_DIMES, live(&DimesManager::buyFromBar)},
        {DimesBundleWindow::CONFIRM_BUY, live(&DimesManager::closeBundleWindow)},
        {DimesBundleWindow::GOTO_EXCHANGE, live(&DimesManager::aquireDimes, Text())},
        {platform::TitleWindow::CLOSE, live(&DimesManager::closeBundleWindow)},
    };
    for (const auto& [type, listener] : listeners)
        bundleListeners_.push_back(window->addEventListener(Text(type), listener));
}

void DimesManager::buyFromBar(Event& event) {
    // A target that is no bar has no price or id, so nothing is bought.
    if (auto* bar = event.targetAs<DimesConvertBar>()) buyBundle(bar->coins, bar->bundleId);
}

void DimesManager::closeBundleWindow() {
    auto window = std::move(bundleWindow_);
    // Same order as in closeExchangeWindow. The loaded bundles stay for the next opening.
    bundleWindow_.reset();
    if (!window) return;
    bundleListeners_.clear();
    removeModal(window);
}

void DimesManager::buyBundle(int32_t coins, const Text& bundleId) {
    // One purchase at a time: a second press before the answer would pay twice.
    if (!buyDimesEnabled() || buyPending_) return;
    auto user = authUser();
    // A balance equal to the price is enough: 50 coins buy a bundle for 50, 49 lead to the payment
    // flow. A missing user goes the same way, and with the billing feature off nothing happens.
    if (!user || user->balance() < coins) {
        // Not enough coins: the payment flow instead, and nothing is sent.
        if (features::on(features::billing)) {
            // Billing is looked up again once resolved, so nothing is shown if it is not available
            // by then.
            Contexts::resolve({Text(contexts::Billing)}, [](const std::vector<Value>&) {
                if (auto billing = Contexts::available(contexts::Billing)) billing->as<IBilling>().showBillingScreen();
            });
        }
        return;
    }
    auto accounting = remote<AccountingService>();
    if (!accounting) return;
    buyPending_ = true;
    if (bundleWindow_) bundleWindow_->setBuying(true);
    // The bundle id alone is sent; the price served for the balance check.
    accounting->buyDimes(makeResponder(live(&DimesManager::dimesBought), live(&DimesManager::buyFaulted)), bundleId);
}

void DimesManager::buyFaulted(const Value& fault) {
    buyPending_ = false;
    if (bundleWindow_) bundleWindow_->setBuying(false);
    onFault(fault);
}

void DimesManager::dimesBought(const Value& answer) {
    // Cleared whether or not the window is still open; the confirmation needs the window and is
    // dropped without it.
    buyPending_ = false;
    if (bundleWindow_) bundleWindow_->setBuying(false);
    if (bundleWindow_) bundleWindow_->openConfirmationWindow(toInt32(resultOf(answer)));
}

// --- the alert and the faults

void DimesManager::openAlertWindow() {
    if (exchangeWindow_) closeExchangeWindow();
    // One dialog at a time: the bundle window gives way to the alert as well.
    if (bundleWindow_) closeBundleWindow();
    // An alert already open is kept, so repeated VIP-only faults do not stack windows.
    if (alertWindow_) return;
    auto window = std::make_shared<DimesAlertWindow>();
    alertWindow_ = window;
    addModal(window);
    alertListeners_.push_back(
        window->addEventListener(Text(platform::TitleWindow::CLOSE), weakly(&DimesManager::closeAlertWindow)));
}

void DimesManager::closeAlertWindow() {
    auto window = std::move(alertWindow_);
    alertWindow_.reset();
    if (!window) return;
    alertListeners_.clear();
    removeModal(window);
}

// Sorts faults by their code; a value that is no fault event gives a null code. The loading flag
// of the bundles goes for any fault, so the list can be requested again.
void DimesManager::onFault(const Value& fault) {
    auto event = fault.as<FaultEvent>();
    const Text code = event && event->fault ? event->fault->faultCode : Text();
    bundlesLoading_ = false;
    if (code == VIP_ONLY) {
        // The refusal also ends an opening under way, or loadExchange would turn away later
        // requests.
        exchangeLoading_ = false;
        openAlertWindow();
    } else if (code == EXCHANGE_RATE && exchangeWindow_) {
        exchangeWindow_->openAlertWindow();
    }
    // Every other fault is left alone: nothing is shown and nothing retried.
}

// --- the exchange room

void DimesManager::gotoDimexRoom() {
    // The checks run again when the method is retried after the bundle load, so a user who has
    // reached the room meanwhile just has the window closed.
    if (disposed_ || !features::on(features::dimexAvailable)) return;
    auto user = authUser();
    if (user && isDimexRoom(user->currentRoom().view())) {
        if (exchangeWindow_) closeExchangeWindow();
        return;
    }
    auto properties = available(contexts::PropertyManager);
    if (!properties) return;
    if (!readOrRetry([&] { properties->as<IPropertyManager>().ensureBundle(Text(ROOMS_BUNDLE)); },
                     live(&DimesManager::gotoDimexRoom)))
        return;
    // Closed after the bundle is there, so the window stays open while its texts are still
    // loading.
    if (exchangeWindow_) closeExchangeWindow();
    auto profile = ownProfile();
    // Age 17 gives the teen room, 18 the adult one; without a profile the adult key is used.
    const bool teen = profile && profile->age() < 18;
    const Text room = properties->as<IPropertyManager>().getBundleProp(Text(ROOMS_BUNDLE),
                                                                       Text(teen ? TEEN_ROOM_KEY : ADULT_ROOM_KEY));
    // A missing key gives no id; the world controller refuses an empty one.
    if (auto bus = Contexts::get(contexts::WorldBus))
        bus->as<IWorldController>().requestRoomChange(room.isNull() ? Text("") : room, true);
}

}  // namespace kalvo

// Buying energy from the top bar: one dialog at a time offers 100 units at the energy product's
// unit price (less the VIP discount); too few coins open the coin purchase instead.

#include <cmath>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/profile/BaseProfile.api.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "module/world2/hlo/controller/HLOManager.h"
#include "module/world2/hlo/view/HLOAquireEnergyDialog.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/ui/containers/Panel.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "uikit/model/PriceUtils.h"

namespace kalvo {

namespace {

// Runs an energy purchase from opening the dialog to the server's answer. aquireEnergy shows an
// inactive dialog, fillEnergyDialog adds price and title and activates it, and buyEnergy compares
// the user's coins with the price before buyEnergyFrom hands the order to the inventory. The
// product may still be loading at the fill and at the press, so both read it through readOrRetry
// and run again when it arrives. energyDialog_ tells whether a dialog is open and energyBuying_
// whether a purchase is outstanding; closing the dialog leaves the second alone.
std::shared_ptr<IUserData> authUser() {
    auto user = Contexts::available(contexts::User);
    return user ? user->as<IUserHost>().authUser() : nullptr;
}

// The discount percentage of a VIP member, else 0.
int32_t vipDiscount() {
    auto user = authUser();
    auto profile = user ? user->profile() : nullptr;
    // The cast gives null for a missing profile as well as for one without the extended interface,
    // so the chain below ends at a discount of 0 in both cases.
    auto extended = std::dynamic_pointer_cast<IMyProfileInfoExtended>(profile);
    auto base = extended ? extended->baseProfileInfo() : nullptr;
    const bool vip = base && base->vipStatus() && !base->vipStatus()->val().isNull() &&
                     base->vipStatus()->val() != VipStatus::NONE_VALUE;
    return vip ? profile->vipDiscount() : 0;
}

// A missing attribute map, an absent name and a nullish value all come back as empty text, so
// callers need no null check.
Text attribute(const IProduct& product, std::string_view name) {
    const auto& attributes = product.attributes();
    const Value v = attributes && attributes->has(name) ? attributes->get(name) : Value();
    return v.isNullish() ? Text("") : platform::toDisplayText(v);
}

void showBilling() {
    if (!features::on(features::billing)) return;
    Contexts::resolve({Text(contexts::Billing)}, [](const std::vector<Value>& proxies) {
        if (auto billing = proxies.empty() ? nullptr : proxies[0].as<CallProxy>())
            billing->as<IBilling>().showBillingScreen();
    });
}

// Has three outcomes: the product, null while the cache context is not available, or an
// ItemPendingError that the caller must catch through readOrRetry.
std::shared_ptr<IProduct> energyProduct() {
    auto cache = Contexts::available(contexts::HLOFIProductCache);
    if (!cache) return nullptr;
    try {
        return cache->as<IProductCacheController>().getProductBySku(Text(HLOManager::ENERGY_SKU));
    } catch (ItemPendingError&) {
        // Nothing else asks for the energy product before an item needs it: announced here, so
        // the wait ends.
        auto skus = std::make_shared<ArrayCollection>();
        skus->addItem(Value(Text(HLOManager::ENERGY_SKU)));
        cache->as<IProductCacheController>().setProductSkus(skus);
        // Passed on after the announcement, because readOrRetry in the caller needs the error to
        // arrange the retry.
        throw;
    }
}

}  // namespace

int32_t HLOManager::energyPrice(const IProduct& product) {
    const double unit = platform::toInt32(Value(attribute(product, "price")));
    // The price is built for the whole amount before the discount is applied: a unit price of 3
    // gives 300, and the VIP percentage is then taken from 300, not from 3.
    const auto full = static_cast<int32_t>(std::lround(unit * ENERGY_AMOUNT));
    return PriceUtils::getVipPrice(full, vipDiscount());
}

void HLOManager::aquireEnergy() {
    if (energyDialog_ || !registered_) return;
    if (auto analytics = available<IAnalytics>(contexts::Analytics)) analytics->trackPage(Text(ENERGY_DIALOG_PAGE));
    auto dialog = std::make_shared<HLOAquireEnergyDialog>();
    // Stored before fillEnergyDialog runs, since that method works on the member and returns at
    // once when it is empty.
    energyDialog_ = dialog;
    energyBuy_ = dialog->addEventListener(Text(HLOAquireEnergyDialog::BUY_ENERGY), weakly(&HLOManager::buyEnergy));
    energyClose_ = dialog->addEventListener(Text(platform::TitleWindow::CLOSE), weakly(&HLOManager::closeEnergyDialog));
    // Inactive until fillEnergyDialog has a price to show, as the dialog goes on screen before the
    // product is read.
    dialog->setIsAcvtive(false);
    if (auto gui = available<IGuiManager>(contexts::GuiManager))
        gui->addModalDialog(std::static_pointer_cast<platform::IFlexDisplayObject>(dialog));
    fillEnergyDialog();
}

void HLOManager::fillEnergyDialog() {
    auto dialog = energyDialog_;
    if (!dialog) return;
    std::shared_ptr<IProduct> product;
    if (!readOrRetry([&] { product = energyProduct(); },
                     responder(&HLOManager::refillEnergyDialog, nullptr, std::weak_ptr<HLOAquireEnergyDialog>(dialog))))
        return;
    if (!product) return;
    dialog->setPrice(energyPrice(*product));
    dialog->setProductText(Text(std::to_string(ENERGY_AMOUNT) + "x" + attribute(*product, "title").str()));
    // A purchase begun in an earlier dialog can still be outstanding here, because closing does
    // not clear energyBuying_; the new dialog then stays inactive until the answer.
    dialog->setIsAcvtive(!energyBuying_);
}

void HLOManager::refillEnergyDialog(const std::weak_ptr<HLOAquireEnergyDialog>& asked) {
    // Only into the dialog that asked, while it is open.
    auto shown = asked.lock();
    if (shown && registered_ && energyDialog_ == shown) fillEnergyDialog();
}

void HLOManager::buyEnergy() {
    if (!registered_ || energyBuying_) return;
    std::shared_ptr<IProduct> product;
    // With the product still pending the press is not lost: buyEnergy itself is the retry and
    // repeats every check from the top.
    if (!readOrRetry([&] { product = energyProduct(); }, responder(&HLOManager::buyEnergy, nullptr))) return;
    auto user = authUser();
    // A balance equal to the price is enough: at a price of 300, 300 coins go on and 299 lead to
    // billing. Having no user counts as having too few coins.
    if (product && (!user || user->balance() < energyPrice(*product))) {
        // The dialog stays open for when the coins are there.
        showBilling();
        return;
    }
    // Set before the inventory is resolved, so a second press in the meantime is turned away by
    // the check at the top.
    setEnergyBuying(true);
    Contexts::resolve({Text(contexts::Inventory)}, weakly(&HLOManager::buyEnergyFrom),
                      weakly(&HLOManager::energyInventoryFailed));
}

void HLOManager::energyInventoryFailed() {
    // Nothing was bought: the dialog is ready again, so a later press tries once more.
    setEnergyBuying(false);
}

void HLOManager::setEnergyBuying(bool buying) {
    energyBuying_ = buying;
    // The user may have closed the dialog during the purchase; the flag still has to change then.
    if (energyDialog_) energyDialog_->setIsAcvtive(!buying);
}

void HLOManager::buyEnergyFrom(const std::vector<Value>& proxies) {
    auto inventory = proxies.empty() ? nullptr : proxies[0].as<CallProxy>();
    // No responder will be called on this path, so the block is lifted here or "Buy" would stay
    // off.
    if (!inventory) return setEnergyBuying(false);
    inventory->as<IInventory>().buyFunctionalItem(
        Text(ENERGY_SKU), ENERGY_AMOUNT, responder(&HLOManager::energyBought, &HLOManager::energyFault),
        std::make_shared<PurchaseType>(Text(PurchaseType::FUNCTIONAL_ITEM_VALUE)),
        std::make_shared<ProductCurrency>(Text(ProductCurrency::COINS_VALUE)));
}

void HLOManager::energyBought() {
    energyBuying_ = false;
    closeEnergyDialog();
}

void HLOManager::energyFault(const Value& info) {
    // The server can refuse for lack of coins even though the local balance check passed.
    if (faultCodeOf(info) == INSUFFICIENT_CREDIT) {
        // The dialog stays for when the coins are there, ready again.
        setEnergyBuying(false);
        showBilling();
        return;
    }
    energyBuying_ = false;
    closeEnergyDialog();
}

void HLOManager::closeEnergyDialog() {
    // Moving empties the member first, so a further call made while the dialog is being removed
    // returns at the null check.
    auto dialog = std::move(energyDialog_);
    energyBuy_.reset();
    energyClose_.reset();
    if (!dialog) return;
    if (auto gui = available<IGuiManager>(contexts::GuiManager))
        gui->removeModalDialog(std::static_pointer_cast<platform::IFlexDisplayObject>(dialog));
}

}  // namespace kalvo

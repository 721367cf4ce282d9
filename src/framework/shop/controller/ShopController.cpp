/*
 * Keeps a shop's selection, its prices and its configuration in the shop model. Picking a product
 * or an owned item replaces the selection, sets the current line item and then totals the prices
 * from the selected products. The configuration comes from a loader that may still be waiting: the
 * setup then leaves a responder and runs again with the same loader once it has answered. Code
 * that touches shopProxy tests it for null first, since it is a public field filled from outside.
 */
#include "framework/shop/controller/ShopController.h"

#include <algorithm>
#include <cmath>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/Shared.gen.h"
#include "domain/WorldServices.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductRules.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/services/ShopService.gen.h"
#include "framework/shop/controller/ShopBrowseMediators.h"
#include "framework/shop/controller/ShopMediator.h"
#include "framework/shop/controller/ShopTagSelectionController.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shop/model/ShopTagSelectionProxy.h"
#include "platform/log/Log.h"
#include "platform/ui/UIComponent.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Texts.gen.h"

namespace kalvo {

ShopController::ShopController(std::shared_ptr<ShopType> shopType, std::shared_ptr<GiftCategory> giftCategory)
    : shopType_(std::move(shopType)), giftCategory_(std::move(giftCategory)) {}

ShopController::~ShopController() = default;

void ShopController::initialize() {}

void ShopController::dispose() {
    // A loader that is still waiting answers its readers with a fault here, so no setup stays
    // queued on it.
    if (loader_) loader_->dispose();
    loader_.reset();
}

std::shared_ptr<ShopService> ShopController::shopService() const {
    return remote<ShopService>();
}

std::shared_ptr<ILineItem> ShopController::packageLineItem(const std::shared_ptr<IProduct>& product) const {
    auto inventory = available<IInventory>(contexts::Inventory);
    return inventory ? inventory->packageLineItem(product) : nullptr;
}

void ShopController::productSelected(std::shared_ptr<IProduct> product,
                                     std::shared_ptr<platform::UIComponent> renderer) {
    // While a purchase runs the selection stays what is being bought.
    if (!shopProxy || !product || shopProxy->isTransactionInProgress()) return;
    auto lineItem = packageLineItem(product);
    // Without an inventory or a packaged item the earlier selection stays whole: the model is
    // changed from here on.
    if (!lineItem) return;
    auto& selected = *shopProxy->selectedProducts();
    selected.removeAll();
    selected.addItem(Value(std::dynamic_pointer_cast<Object>(product)));
    // The tile goes in before the line item, so it already matches when the model is told of the
    // item.
    currentLineItemUI = renderer;
    shopProxy->setCurrentLineItem(lineItem);
    updatePrices();
}

void ShopController::lineItemSelected(std::shared_ptr<ILineItem> lineItem,
                                      std::shared_ptr<platform::UIComponent> renderer) {
    if (!shopProxy || !lineItem || shopProxy->isTransactionInProgress()) return;
    // With no products selected, updatePrices() below sets the three prices to 0 and the currency
    // back to coins.
    shopProxy->selectedProducts()->removeAll();
    currentLineItemUI = renderer;
    shopProxy->setCurrentLineItem(std::move(lineItem));
    updatePrices();
}

// Totals the selection per currency. For a product of 50 coins with a bonus of 10 and then one of
// 5 dimes with a bonus of -2, the model gets 50 coins, 5 dimes, 0 group coins, a bonus of 10 and
// dimes as the currency: the last product with a price decides it. An empty selection gives zeros
// and coins.
void ShopController::updatePrices() {
    if (!shopProxy) return;
    double coins = 0, dimes = 0, groupCoins = 0;
    double bonus = 0;
    Text currency(ShopProxy::CURRENCY_COINS);
    for (const Value& item : shopProxy->selectedProducts()->items()) {
        auto product = std::dynamic_pointer_cast<IProduct>(item.asObject());
        if (!product) continue;
        // Added before the price test, so a free product still brings its bonus. With 0.0 as the
        // first argument, std::max turns a negative number or NaN into 0.
        if (const auto& attributes = product->attributes())
            bonus += std::max(0.0, platform::toNumber(attributes->get("bonusFp")));
        auto price = product->getProductprice();
        if (!price || price->isFree()) continue;
        // A price without a currency counts as coins, as does a kind other than the two tested
        // below.
        const std::string_view kind = price->currency() ? price->currency()->val().view() : "COINS";
        if (kind == ProductCurrency::DIMES_VALUE) {
            dimes += price->price();
            currency = Text(ShopProxy::CURRENCY_DIMES);
        } else if (kind == ProductCurrency::GROUP_COINS_VALUE) {
            groupCoins += price->price();
            currency = Text(ShopProxy::CURRENCY_GROUP_COINS);
        } else {
            coins += price->price();
            currency = Text(ShopProxy::CURRENCY_COINS);
        }
    }
    shopProxy->setCurrentPrice(coins);
    shopProxy->setCurrentDimesPrice(dimes);
    shopProxy->setCurrentGroupCoinsPrice(groupCoins);
    shopProxy->setCurrentCurrency(currency);
    // An infinite sum would make the cast to an integer undefined, so it becomes 0.
    shopProxy->setFamePointBonus(std::isfinite(bonus) ? static_cast<uint32_t>(bonus) : 0);
    shopProxy->setFamePoints(0);
}

void ShopController::lineItemRemoved(std::shared_ptr<ILineItem> lineItem) {
    if (!shopProxy || !lineItem) return;
    // Compared by identity; productIdWithCountRemoved() compares ids instead, since ids are what
    // it is given.
    if (shopProxy->currentLineItem() == lineItem) setCurrentLineItem(nullptr);
}

void ShopController::productIdWithCountRemoved(std::shared_ptr<ProductIdWithCount>, std::vector<int32_t> lineItemIds) {
    if (!shopProxy || !shopProxy->currentLineItem()) return;
    const int32_t current = shopProxy->currentLineItem()->id();
    if (std::find(lineItemIds.begin(), lineItemIds.end(), current) != lineItemIds.end()) setCurrentLineItem(nullptr);
}

void ShopController::requestShopClose(std::shared_ptr<IResponder> responder) {
    if (responder) responder->result(Value(nullptr));
}

void ShopController::startPostPurchaseAction(std::shared_ptr<IResponder> responder, bool,
                                             std::shared_ptr<ArrayCollection> lineItems, std::shared_ptr<ILineItem>) {
    // The items passed in are the answer, or null without them; the window mediator takes either
    // as the end of the purchase.
    if (responder) responder->result(lineItems ? Value(lineItems) : Value(nullptr));
}

// Gathers the tags of the selected products, repeats included, and sends them to be primed.
// Entries that are no products or have no tags are skipped.
void ShopController::updateProductThemeTags() {
    if (!shopProxy) return;
    std::vector<std::shared_ptr<ProductTag>> tags;
    for (const Value& item : shopProxy->selectedProducts()->items()) {
        auto product = std::dynamic_pointer_cast<IProduct>(item.asObject());
        if (!product || !product->productTags()) continue;
        for (const Value& tag : product->productTags()->items())
            if (auto t = tag.as<ProductTag>()) tags.push_back(t);
    }
    primeProductTags(std::move(tags), PrimeType::LOCALIZED,
                     responder(&ShopController::updateProductThemeTagsAfterPrimeResult,
                               &ShopController::updateProductThemeTagsAfterPrimeFault));
}

void ShopController::primeProductTags(std::vector<std::shared_ptr<ProductTag>> tags,
                                      std::shared_ptr<PrimeType> primeType, std::shared_ptr<IResponder> responder) {
    auto list = makeArray();
    for (auto& tag : tags) list->push(Value(tag));
    // The cache is loaded when it does not run yet; the tags are primed once it is there. A cache
    // that cannot be loaded is the priming's fault: the caller's tags keep their own texts.
    Contexts::resolve({Text(contexts::ManageabaleResourceCache)},
                      weakly(&ShopController::primeThroughCache, list, std::move(primeType), responder),
                      weakly(&ShopController::cacheFailed, responder));
}

void ShopController::cacheFailed(const std::shared_ptr<IResponder>& responder) {
    log().warn("the resource cache could not be loaded: the tags are not primed");
    if (responder) responder->fault(Value(Text("the resource cache could not be loaded")));
}

void ShopController::primeThroughCache(const std::shared_ptr<Array>& tags, const std::shared_ptr<PrimeType>& primeType,
                                       const std::shared_ptr<IResponder>& responder,
                                       const std::vector<Value>& proxies) {
    auto cache = proxies.empty() ? nullptr : proxies[0].as<CallProxy>();
    if (!cache) return;
    cache->as<IManageableResourceCacheManager>().primeResources(
        std::make_shared<ClassObject>(ProductTag::classInfoStatic()), tags, primeType, responder);
}

void ShopController::updateProductThemeTagsAfterPrimeResult(const Value&) {}

void ShopController::updateProductThemeTagsAfterPrimeFault(const Value&) {
    log().debug("the theme tags keep their unprimed texts");
}

void ShopController::loadFirstPage() {
    auto f = facade();
    auto mediator =
        f ? std::dynamic_pointer_cast<ShopMediator>(f->retrieveMediator(Text(ShopMediator::NAME))) : nullptr;
    if (auto browse = mediator ? std::dynamic_pointer_cast<ShopBrowseMediator>(mediator->browseSubview()) : nullptr)
        browse->reload();
}

Text ShopController::getResourceBundleForShopType() const {
    return shopProxy ? shopProxy->getResourceBundle() : Text(texts::shop::BUNDLE);
}

void ShopController::setIsPurchaseEnabled(bool enabled) {
    if (shopProxy) shopProxy->setPurchaseAllowed(enabled);
}

void ShopController::setCurrentPurchaseButtonLabel(Text label) {
    if (shopProxy) shopProxy->setCurrentPurchaseButtonLabel(std::move(label));
}

void ShopController::setCurrentLineItem(std::shared_ptr<ILineItem> lineItem) {
    if (!shopProxy) return;
    // No item means no tile either; with an item given, the tile is left as it stands.
    if (!lineItem) currentLineItemUI.reset();
    shopProxy->setCurrentLineItem(std::move(lineItem));
}

void ShopController::clearSelectedTags() {
    if (shopCatalogTagSelectionController) shopCatalogTagSelectionController->resetSelectedTags();
    if (shopInventoryTagSelectionController) shopInventoryTagSelectionController->resetSelectedTags();
}

void ShopController::loadShopConfiguration() {
    // One loader at a time, and none once the configuration is in. configurationFault() clears
    // loader_, so a later call may fetch anew.
    if (loader_ || configurationReady_) return;
    // Stored before the setup, which may finish at once and then clears loader_.
    loader_ = IShopConfigurationLoader::create(shopType_);
    setupShopConfiguration(loader_);
}

// Reads the loader and either finishes, waits or fails. While the fetch is running config()
// throws, a responder is left and the method returns; the answer calls it again with the same
// loader, and this time the menu is set.
void ShopController::setupShopConfiguration(std::shared_ptr<IShopConfigurationLoader> loader) {
    if (!loader) return;
    std::shared_ptr<ShopConfiguration> config;
    try {
        config = loader->config();
    } catch (ItemPendingError& pending) {
        // Once the configuration has loaded, the same loader is read again; a controller that left
        // its context sets nothing up.
        pending.addResponder(
            makeResponder(platform::weaklyGuarded(
                              weakSelf<ShopController>(), [](ShopController& self) { return self.inContext(); },
                              [loader](ShopController* self, const Value&) { self->setupShopConfiguration(loader); }),
                          weakly(&ShopController::configurationFault)));
        return;
    } catch (const Error& failed) {
        return configurationFault(Value(Text(failed.what())));
    }
    // A configuration without a menu still goes on: the model gets null and the setup counts as
    // done.
    auto menu = config ? config->get("menuConfiguration").as<MenuConfiguration>() : nullptr;
    if (shopProxy) shopProxy->setRawMenuConfiguration(menu);
    if (shopCatalogTagSelectionController) shopCatalogTagSelectionController->buildMenuData();
    if (shopInventoryTagSelectionController) shopInventoryTagSelectionController->buildMenuData();
    // The local config keeps the data alive after the loader lets go of its own reference.
    loader->dispose();
    if (loader == loader_) loader_.reset();
    // Must come before the check, which tests it.
    configurationReady_ = true;
    checkInitializationCompleted();
}

void ShopController::configurationFault(const Value& fault) {
    loader_.reset();
    log().warn("the configuration of the shop could not be loaded ({0}); its menus stay empty", {fault});
}

// Reached from the setup and from initializationDataArrived(), in either order; a call before the
// configuration is ready has no effect. After a failed fetch the flag stays false, so this leaves
// the shop uncompleted.
void ShopController::checkInitializationCompleted() {
    if (shopProxy && configurationReady_) shopProxy->setInitializationCompleted(true);
}

}  // namespace kalvo

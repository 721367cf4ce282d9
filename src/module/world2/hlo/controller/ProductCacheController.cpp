/*
 * Keeps products by sku and separates asking for them from reading them. An announcement marks the
 * skus neither held nor loading and sends them in one call; reading an absent sku throws a pending
 * error, which storeProducts answers once the product is there. products_ has the products and
 * their waiting readers, loading_ the skus on their way. A mark has to go when its call ends, or
 * later announcements would skip that sku.
 */
#include "module/world2/hlo/controller/ProductCacheController.h"

#include <algorithm>

#include "core/rpc/ServiceAnswers.h"
#include "domain/catalogue/Catalogue.api.h"
#include "domain/services/ShopService.gen.h"
#include "module/world2/hlo/HloServices.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Responder.h"

namespace kalvo {

ProductCacheController::ProductCacheController() = default;
ProductCacheController::~ProductCacheController() = default;

// Reading sends no request: the wait ends when an announced batch or addProductsToCache brings the
// sku. A null sku is kept under the key "null", as in storeProducts.
std::shared_ptr<IProduct> ProductCacheController::getProductBySku(Text sku) {
    const std::string key = sku.isNull() ? std::string("null") : sku.str();
    if (auto waiting = products_.pendingOf(key)) throw *waiting;
    if (!products_.find(key)) throw products_.startWait(key, Text(std::string(PENDING_PREFIX) + key));
    return products_.heldOf(key);
}

void ProductCacheController::setProductSkus(std::shared_ptr<ArrayCollection> skus) {
    announce(skus ? skus : std::make_shared<ArrayCollection>());
}

void ProductCacheController::announce(const std::shared_ptr<ArrayCollection>& skus) {
    if (stickyCopy_)
        for (const Value& sku : stickyCopy_->items()) skus->addItem(sku);
    std::vector<std::string> request;
    for (const Value& item : skus->items()) {
        if (item.isNullish()) continue;
        const std::string sku = coerceText(item).str();
        if (products_.holds(sku) || loading_.count(sku)) continue;
        // Marked at once, so a repeat within the same list is skipped too: with b held, an
        // announcement of a, b, a requests a alone.
        loading_.insert(sku);
        request.push_back(sku);
    }
    if (request.empty()) return;
    auto shop = remote<ShopService>();
    if (!shop) {
        // Nobody to ask: the marks go, so a later announcement asks again.
        for (const auto& sku : request) loading_.erase(sku);
        return;
    }
    auto list = std::make_shared<Array>();
    for (const auto& sku : request) list->push(Value(Text(sku)));
    // The requested skus travel with the responder, so either handler knows which marks belong to
    // this call.
    shop->getHlosOrFisBySku(
        responder(&ProductCacheController::batchReplied, &ProductCacheController::batchFailed, request), list);
}

void ProductCacheController::storeProducts(const std::vector<std::shared_ptr<IProduct>>& products) {
    std::vector<std::pair<ItemPendingError, std::shared_ptr<IProduct>>> waiting;
    for (const auto& product : products) {
        if (!product) continue;
        const std::string sku = product->sku().isNull() ? std::string("null") : product->sku().str();
        // The pending error is fetched before hold() fills the entry.
        if (auto error = products_.pendingOf(sku)) waiting.emplace_back(*error, product);
        products_.hold(sku, product);
        loading_.erase(sku);
    }
    // Everything is stored before any reader runs, so a reader that asks again finds its product.
    for (const auto& [error, product] : waiting)
        pending::answerResult(error, pending::resultEvent(Value(std::dynamic_pointer_cast<Object>(product))));
}

void ProductCacheController::addProductsToCache(std::shared_ptr<ArrayCollection> products) {
    if (!products) return;
    std::vector<std::shared_ptr<IProduct>> list;
    for (const Value& item : products->items())
        if (auto product = std::dynamic_pointer_cast<IProduct>(item.asObject())) list.push_back(product);
    storeProducts(list);
}

void ProductCacheController::batchReplied(const std::vector<std::string>& requested, const Value& answer) {
    std::vector<std::shared_ptr<IProduct>> list;
    for (const Value& item : worldservices::answerItems(answer))
        if (auto product = std::dynamic_pointer_cast<IProduct>(item.asObject())) list.push_back(product);
    storeProducts(list);
    // A requested sku the reply left out would keep its mark and its readers for ever: the mark
    // goes and the readers hear that there is no such product.
    for (const auto& sku : requested) {
        // storeProducts cleared the marks of what arrived: when a and b were requested and a came,
        // the loop skips a and fails b.
        if (!loading_.count(sku)) continue;
        loading_.erase(sku);
        if (products_.isPending(sku))
            products_.fail(sku, hlo::faultEvent(Text(MISSING_FAULT_CODE), Text("no product for the sku " + sku)));
    }
}

void ProductCacheController::batchFailed(const std::vector<std::string>& requested, const Value& fault) {
    std::vector<ItemPendingError> waiting;
    for (const auto& sku : requested) {
        // Also a product that arrived meanwhile goes: the entry is absent again.
        if (auto error = products_.take(sku)) waiting.push_back(*error);
        loading_.erase(sku);
    }
    // Told after the loop, when the entries and marks of the whole batch are gone, so a reader may
    // ask again at once.
    const Value event = hlo::asFaultEvent(fault);
    for (const auto& error : waiting) pending::answerFault(error, event);
}

void ProductCacheController::cleanCache() {
    // The marks of running calls stay, so their skus are not sent twice; the empty announcement
    // requests the sticky ones again.
    products_.dropHeld();
    announce(std::make_shared<ArrayCollection>());
}

void ProductCacheController::setStickySkus(std::shared_ptr<Array> value) {
    // Compared by identity: setting the same list object again does nothing. The copy keeps later
    // changes to the caller's list out of the announcements.
    if (value == sticky_) return;
    sticky_ = value;
    stickyCopy_ = value ? std::make_shared<Array>(ValueList(value->items())) : nullptr;
    announce(std::make_shared<ArrayCollection>());
}

}  // namespace kalvo

/*
 * Sorts the shop's help products by their type and hands out one list per type. Initialization
 * sends the request, and its answer goes to replied or failed. Until then a caller asking for a
 * type gets a pending error thrown at it, kept in byType_ so that the answer or the fault can
 * reach that caller later.
 */
#include "module/world2/hlo/hlo/HelpProductCacheController.h"

#include "core/rpc/ServiceAnswers.h"
#include "domain/catalogue/Catalogue.api.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/world2/hlo/hlo/HloServices.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Responder.h"

namespace kalvo {

namespace {

// A missing type and a type with a null value share the key "null", so products without a type
// still land in one list.
std::string typeKey(const std::shared_ptr<ProductType2>& type) {
    return type && !type->val().isNull() ? type->val().str() : std::string("null");
}

}  // namespace

void HelpProductCacheController::initialize() {
    ProductCacheController::initialize();
    auto shop = remote<ShopService>();
    if (!shop) return;
    // Held weakly, so an answer that comes after the member is gone is dropped.
    std::weak_ptr<HelpProductCacheController> weak =
        std::static_pointer_cast<HelpProductCacheController>(shared_from_this());
    // The one request of the member's life.
    shop->getHelpProducts(makeResponder(
        [weak](const Value& answer) {
            if (auto cache = weak.lock()) cache->replied(answer);
        },
        [weak](const Value&) {
            if (auto cache = weak.lock()) cache->failed();
        }));
}

void HelpProductCacheController::replied(const Value& answer) {
    std::vector<std::shared_ptr<IProduct>> products;
    std::vector<std::pair<std::string, ItemPendingError>> waiting;
    for (const Value& item : worldservices::answerItems(answer)) {
        auto product = std::dynamic_pointer_cast<IProduct>(item.asObject());
        if (!product) continue;
        products.push_back(product);
        const std::string key = typeKey(product->type2());
        const auto* entry = byType_.find(key);
        // The first product of a type finds no entry or a pending one. The pending error must be
        // saved before hold puts the new list in its place; later products of that type just join
        // the list.
        if (!entry || entry->pending) {
            if (auto error = byType_.pendingOf(key)) waiting.emplace_back(key, *error);
            byType_.hold(key, std::make_shared<ArrayCollection>());
        }
        byType_.heldOf(key)->addItem(Value(std::dynamic_pointer_cast<Object>(product)));
    }
    storeProducts(products);
    // Waiters are answered only after the loop, so each one receives the complete list of its type
    // and not just its first product.
    for (const auto& [key, error] : waiting)
        pending::answerResult(error,
                              pending::resultEvent(Value(std::static_pointer_cast<Object>(byType_.heldOf(key)))));
}

void HelpProductCacheController::failed() {
    // Each wait is taken out of byType_ before its fault is answered.
    for (const auto& key : byType_.pendingKeys())
        if (auto error = byType_.take(key))
            pending::answerFault(*error, hlo::faultEvent(Text(FAULT_CODE), Text(FAULT_TEXT)));
}

std::shared_ptr<ArrayCollection> HelpProductCacheController::getProductsByType2(std::shared_ptr<ProductType2> type) {
    const std::string key = typeKey(type);
    // Callers asking for the same type during a wait get the same stored error, so one answer
    // serves them all.
    if (auto waiting = byType_.pendingOf(key)) throw *waiting;
    if (!byType_.find(key)) throw byType_.startWait(key, Text(std::string(PENDING_PREFIX) + key));
    return byType_.heldOf(key);
}

}  // namespace kalvo

#include "module/world2/hlo/controller/HelpProductCacheController.h"

#include <set>

#include "core/rpc/ServiceAnswers.h"
#include "domain/catalogue/Catalogue.api.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/world2/hlo/HloServices.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Responder.h"

namespace kalvo {

namespace {

std::string typeKey(const std::shared_ptr<ProductType2>& type) {
    return type && !type->val().isNull() ? type->val().str() : std::string("null");
}

}  // namespace

void HelpProductCacheController::initialize() {
    ProductCacheController::initialize();
    request();
}

void HelpProductCacheController::request() {
    auto shop = remote<ShopService>();
    if (!shop) return;
    requesting_ = true;
    std::weak_ptr<HelpProductCacheController> weak =
        std::static_pointer_cast<HelpProductCacheController>(shared_from_this());
    shop->getHelpProducts(makeResponder(platform::weakly(weak, &HelpProductCacheController::replied),
                                        platform::weakly(weak, &HelpProductCacheController::failed)));
}

void HelpProductCacheController::replied(const Value& answer) {
    requesting_ = false;
    std::vector<std::shared_ptr<IProduct>> products;
    std::vector<std::pair<std::string, ItemPendingError>> waiting;
    // The types this reply fills; a type loaded by an earlier reply keeps its list.
    std::set<std::string> filled;
    for (const Value& item : worldservices::answerItems(answer)) {
        auto product = std::dynamic_pointer_cast<IProduct>(item.asObject());
        if (!product) continue;
        products.push_back(product);
        const std::string key = typeKey(product->type2());
        const auto* entry = byType_.find(key);
        if (!entry || entry->pending) {
            if (auto error = byType_.pendingOf(key)) waiting.emplace_back(key, *error);
            byType_.hold(key, std::make_shared<ArrayCollection>());
            filled.insert(key);
        }
        if (filled.count(key)) byType_.heldOf(key)->addItem(Value(std::dynamic_pointer_cast<Object>(product)));
    }
    // A type the reply left out would keep its readers waiting for ever: they hear that it did not
    // load, and the next reader asks the server again. Taken before any reader runs, so a reader
    // that asks again waits for the new request.
    std::vector<std::pair<std::string, ItemPendingError>> missing;
    for (const auto& key : byType_.pendingKeys())
        if (auto error = byType_.take(key)) missing.emplace_back(key, *error);
    storeProducts(products);
    for (const auto& [key, error] : waiting)
        pending::answerResult(error,
                              pending::resultEvent(Value(std::static_pointer_cast<Object>(byType_.heldOf(key)))));
    for (const auto& [key, error] : missing)
        pending::answerFault(error, hlo::faultEvent(Text(FAULT_CODE), Text(std::string(MISSING_TEXT) + key)));
}

void HelpProductCacheController::failed() {
    requesting_ = false;
    for (const auto& key : byType_.pendingKeys())
        if (auto error = byType_.take(key))
            pending::answerFault(*error, hlo::faultEvent(Text(FAULT_CODE), Text(FAULT_TEXT)));
}

std::shared_ptr<ArrayCollection> HelpProductCacheController::getProductsByType2(std::shared_ptr<ProductType2> type) {
    const std::string key = typeKey(type);
    if (auto waiting = byType_.pendingOf(key)) throw *waiting;
    if (byType_.find(key)) return byType_.heldOf(key);
    const ItemPendingError error = byType_.startWait(key, Text(std::string(PENDING_PREFIX) + key));
    // A type that the last answer lacked, or that a failed request left out, is asked for again.
    if (!requesting_) request();
    throw error;
}

}  // namespace kalvo

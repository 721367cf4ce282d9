/*
 * Keeps one cached product list and turns "not loaded yet" into thrown ItemPendingErrors whose
 * responders are answered later. Callers of the list share one stored error and one request, while
 * lookups hold one error per sku. A lookup waits for the first list if need be, then returns the
 * product or reloads the list for that sku. If two skus are asked for before the list arrives, one
 * request serves both; if only the first is listed, it is answered at once and the second triggers
 * one reload. Stored errors are always removed before their responders run, so a responder may ask
 * again.
 */
#include "module/dualPlayerNextGen/controller/DualPlayerProductController.h"

#include <utility>

#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/services/Services.gen.h"
#include "domain/services/ShopService.gen.h"
#include "platform/log/Swallow.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/proxy/ObjectPoolManager.h"

namespace kalvo::dualPlayerNextGen {

namespace {

// An answer that is neither kind of list gives no items. listOf then builds an empty list, which
// still counts as loaded because only a null pointer means "not loaded".
ValueList itemsOf(const Value& list) {
    if (auto collection = list.as<ArrayCollection>()) return collection->items();
    if (auto array = list.as<Array>()) return array->items();
    return {};
}

// Takes the error's responders and gives its state back to the pool before anyone is answered,
// so that an answer that asks again gets a fresh error.
std::vector<std::shared_ptr<IResponder>> release(const ItemPendingError& error) {
    auto responders = error.responders();
    ObjectPoolManager::releaseItemPendingError(error);
    return responders;
}

// Wraps the product as a ResultEvent, so responders waiting for a sku receive an event with the
// product as its result, not the bare product.
Value resultCarrying(const std::shared_ptr<ClientDualPlayerGameProduct>& product) {
    return Value(std::static_pointer_cast<Object>(
        std::make_shared<platform::ResultEvent>(Value(std::static_pointer_cast<Object>(product)), nullptr, nullptr)));
}

}  // namespace

DualPlayerProductController::DualPlayerProductController() = default;
DualPlayerProductController::~DualPlayerProductController() = default;

std::string DualPlayerProductController::notADualPlayerGame(std::string_view sku) {
    return "Product with sku " + std::string(sku) + " is not a dual player game!";
}

void DualPlayerProductController::initialize() {
    // Must come before the list is asked for: requestList sends nothing without a service.
    shopService_ = remote<ShopService>();
    // Offers of loadable games are checked against the list, so it is there before the first one.
    try {
        getDualPlayerGameProducts();
    } catch (const ItemPendingError&) {
        swallow(log(), "the list is asked for: its answer fills it in");
    }
}

void DualPlayerProductController::dispose() {
    // Pending errors go back to the pool here without an answer to their responders.
    if (itemPendingError_) ObjectPoolManager::releaseItemPendingError(*std::exchange(itemPendingError_, std::nullopt));
    for (auto& [sku, error] : itemPendingErrorsBySku_) ObjectPoolManager::releaseItemPendingError(error);
    itemPendingErrorsBySku_.clear();
    dualPlayerGameProducts_.reset();
    shopService_.reset();
}

void DualPlayerProductController::requestList(std::shared_ptr<IResponder> responder) {
    auto sort = std::make_shared<SortCriteria>();
    sort->setType(SortType::DATE);
    sort->setOrder(SortOrder::ASCENDING);
    if (shopService_) shopService_->getDualPlayerGameProducts(std::move(responder), sort);
}

std::shared_ptr<DictionaryCollection> DualPlayerProductController::listOf(const Value& answer) const {
    auto products = std::make_shared<DictionaryCollection>(Text("sku"));
    for (const Value& item : itemsOf(platform::resultOf(answer)))
        // Anything but a game product, or a second one of a sku, is not listed.
        if (item.as<ClientDualPlayerGameProduct>()) products->addItemCheckForDuplicate(item);
    return products;
}

std::shared_ptr<DictionaryCollection> DualPlayerProductController::getDualPlayerGameProducts() {
    // A list that is there is returned directly. Otherwise the first caller creates the error and
    // sends the request, and later callers get the same stored error without a second request.
    if (dualPlayerGameProducts_) return dualPlayerGameProducts_;
    if (!itemPendingError_) {
        itemPendingError_ = ObjectPoolManager::getItemPendingError(Text(LIST_PENDING));
        requestList(responder(&DualPlayerProductController::listArrived, &DualPlayerProductController::listFailed));
    }
    throw *itemPendingError_;
}

void DualPlayerProductController::listArrived(const Value& answer) {
    // Stored before the responders run, so one that calls getDualPlayerGameProducts again gets the
    // list instead of another error.
    dualPlayerGameProducts_ = listOf(answer);
    if (!itemPendingError_) return;
    for (const auto& r : release(*std::exchange(itemPendingError_, std::nullopt)))
        if (r) r->result(answer);
}

// The list stays null and the stored error is cleared, so the next call sends a new request.
void DualPlayerProductController::listFailed(const Value& fault) {
    if (!itemPendingError_) return;
    for (const auto& r : release(*std::exchange(itemPendingError_, std::nullopt)))
        if (r) r->fault(fault);
}

// Null both when no list is loaded and when the list has no such product; callers that must tell
// these apart make sure of the list first.
std::shared_ptr<ClientDualPlayerGameProduct> DualPlayerProductController::productOf(const std::string& sku) const {
    return dualPlayerGameProducts_
               ? dualPlayerGameProducts_->itemByKey(Value(Text(sku))).as<ClientDualPlayerGameProduct>()
               : nullptr;
}

// Either returns the product or throws an ItemPendingError to wait on. A null sku is looked up as
// the empty string.
std::shared_ptr<ClientDualPlayerGameProduct> DualPlayerProductController::getDualPlayerGameProduct(Text skuText) {
    const std::string sku = skuText.isNull() ? std::string() : skuText.str();
    // A sku already being looked up throws its stored error again, so repeated calls start no
    // further reload.
    if (auto waiting = itemPendingErrorsBySku_.find(sku); waiting != itemPendingErrorsBySku_.end())
        throw waiting->second;
    try {
        getDualPlayerGameProducts();
    } catch (ItemPendingError& list) {
        // The sku gets an error of its own instead of the list's, because the list's arrival does
        // not settle the lookup: finishLookup may still have to reload.
        list.addResponder(makeResponder(weakly(&DualPlayerProductController::finishLookup, sku),
                                        weakly(&DualPlayerProductController::firstLoadFailed, sku)));
        auto error = ObjectPoolManager::getItemPendingError(Text(LIST_PENDING));
        itemPendingErrorsBySku_.emplace(sku, error);
        throw error;
    }
    if (auto product = productOf(sku)) return product;
    auto error = ObjectPoolManager::getItemPendingError(Text(PRODUCT_PENDING));
    // Entered before the reload is sent, since answerSku ignores an answer for a sku without an
    // entry.
    itemPendingErrorsBySku_.emplace(sku, error);
    reloadFor(sku);
    throw error;
}

void DualPlayerProductController::answerSku(const std::string& sku, const Value& event, bool asFault) {
    auto it = itemPendingErrorsBySku_.find(sku);
    if (it == itemPendingErrorsBySku_.end()) return;
    // Copied because erasing the entry destroys the one in the map, and the responders are still
    // needed afterwards.
    const ItemPendingError error = it->second;
    itemPendingErrorsBySku_.erase(it);
    for (const auto& r : release(error)) {
        if (!r) continue;
        if (asFault)
            r->fault(event);
        else
            r->result(event);
    }
}

// Runs once the first list has arrived. A listed sku is answered at once; a missing one keeps its
// waiting responders through the reload.
void DualPlayerProductController::finishLookup(const std::string& sku) {
    if (!itemPendingErrorsBySku_.count(sku)) return;
    if (auto product = productOf(sku)) {
        answerSku(sku, resultCarrying(product), false);
        return;
    }
    // The sku keeps its error: the reload answers it.
    itemPendingErrorsBySku_.at(sku).setMessage(Text(PRODUCT_PENDING));
    reloadFor(sku);
}

void DualPlayerProductController::firstLoadFailed(const std::string& sku, const Value& fault) {
    // The sku's callers hear the list's fault, and the next lookup starts afresh.
    answerSku(sku, fault, true);
}

void DualPlayerProductController::reloadFor(const std::string& sku) {
    requestList(makeResponder(weakly(&DualPlayerProductController::reloadArrived, sku),
                              weakly(&DualPlayerProductController::reloadFailed, sku)));
}

void DualPlayerProductController::reloadArrived(const std::string& sku, const Value& answer) {
    // The fresh list replaces the cached one for every later lookup, not just for this sku. If the
    // sku is still missing its callers get a fault, and as its entry is gone, the next lookup
    // reloads again.
    dualPlayerGameProducts_ = listOf(answer);
    if (auto product = productOf(sku)) {
        answerSku(sku, resultCarrying(product), false);
        return;
    }
    auto fault = std::make_shared<platform::Fault>(Text(FaultCodes::WARNING), Text(notADualPlayerGame(sku)));
    answerSku(sku,
              Value(std::static_pointer_cast<Object>(std::make_shared<platform::FaultEvent>(fault, nullptr, nullptr))),
              true);
}

// The cached list is left as it was; only this sku's callers hear of the failure.
void DualPlayerProductController::reloadFailed(const std::string& sku, const Value& fault) {
    answerSku(sku, fault, true);
}

// Throws ItemPendingError like the lookup it uses, so callers must be ready to wait. A trashed
// product is refused even to users with the privilege. A hidden one passes only for a logged-in
// user holding EDIT_OBJECTS; without a host or user the answer is false.
bool DualPlayerProductController::gameProductIsBuyAndSendable(Text sku) {
    auto product = getDualPlayerGameProduct(std::move(sku));
    if (!product || product->trash()) return false;
    if (!product->hidden()) return true;
    auto host = available<IUserHost>(contexts::User);
    auto user = host ? host->authUser() : nullptr;
    return user && user->hasPrivilege(Text(EDIT_OBJECTS));
}

}  // namespace kalvo::dualPlayerNextGen

/*
 * Finds the line items for a set of slots in up to two requests to the shop service. Everything
 * one lookup needs travels in a shared Round, so several lookups can run side by side on one
 * delegate. The two entry points fill its keys, fetchOwned asks for the owned items and
 * ownedArrived matches them. Only SKUs left unmatched lead to productsArrived. A round ends in
 * deliver or, when a request fails, in fail, and both hand the slots their lists.
 */
#include "core/avatar/ShopAvatarConfigDelegate.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/rpc/Services.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/IProduct.h"
#include "domain/services/ShopService.gen.h"
#include "platform/log/Log.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Responder.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.core.avatar.ShopAvatarConfigDelegate");
}

// The entries of a list value, plain or observable; empty for anything else.
ValueList entriesOf(const Value& v) {
    if (auto c = v.as<ArrayCollection>()) return c->items();
    if (auto a = v.as<Array>()) return a->items();
    return {};
}

// The reason text for fail: fault code and fault string, or "a fault" when the event is no fault
// event or carries no fault.
std::string faultText(const Value& event) {
    auto fault = event.as<FaultEvent>();
    return fault && fault->fault ? fault->fault->faultCode.str() + " " + fault->fault->faultString.str() : "a fault";
}

ILineItem* lineItemOf(const Value& v) {
    // The pointer is borrowed from the object the value holds, so that value has to outlive its
    // use.
    return v.isObject() && v.asObject() ? dynamic_cast<ILineItem*>(v.asObject().get()) : nullptr;
}

// An id list entry: the owned item's id as a number, or a LineItemId record.
int32_t idOf(const Value& v) {
    if (v.isNumber()) return toInt32(v);
    if (v.isObject() && v.asObject()) return toInt32(v.asObject()->get("id"));
    // Stands for an entry that names no id; it finds nothing as long as no owned item has the id
    // -1.
    return -1;
}

}  // namespace

// The state of one lookup, kept alive by the responders that share it. Index i means the same slot
// in deliveries, keys, items and missing, so the lists have to stay equally long once filled.
struct ShopAvatarConfigDelegate::Round {
    Text tag;
    bool bySku = true;
    Deliveries deliveries;
    std::vector<ValueList> keys;             // per delivery: SKU texts or owned-item ids
    std::vector<ValueList> items;            // per delivery: what it gets
    std::vector<std::vector<Text>> missing;  // per delivery: SKUs not owned, in order
};

void ShopAvatarConfigDelegate::install(std::weak_ptr<IRPCManager> manager) {
    // The factory holds the manager weakly and does not prolong its life. Delegates must be made
    // with make_shared, as here, because the requests call shared_from_this.
    AvatarConfigDelegate::setDefaultFactory([manager] { return std::make_shared<ShopAvatarConfigDelegate>(manager); });
}

void ShopAvatarConfigDelegate::extractLineItemsFromSkus(Text inventoryTag, std::shared_ptr<Object> compressedSkus,
                                                        const Deliveries& deliveries) {
    auto round = std::make_shared<Round>();
    round->tag = std::move(inventoryTag);
    round->deliveries = deliveries;
    for (const auto& [slot, deliver] : deliveries) {
        // Without compressedSkus the slot gets no keys. Entries that are not texts are left out
        // because ownedArrived reads the keys of a SKU round with asText.
        ValueList skus;
        if (compressedSkus)
            for (const Value& v : entriesOf(compressedSkus->get(slot.view())))
                if (v.isText() && !v.asText().empty()) skus.push_back(v);
        // Pushed for an empty list too, otherwise the keys of later slots would move to the wrong
        // delivery.
        round->keys.push_back(std::move(skus));
    }
    fetchOwned(round);
}

void ShopAvatarConfigDelegate::extractLineItems(Text inventoryTag, const IdLists& ids, const Deliveries& deliveries) {
    auto round = std::make_shared<Round>();
    round->tag = std::move(inventoryTag);
    // An id round ends after the first request: ids that are not owned are dropped and never reach
    // missing.
    round->bySku = false;
    round->deliveries = deliveries;
    for (const auto& [slot, deliver] : deliveries) {
        // A slot without a list keeps this empty one; if a name occurs twice in ids, the later
        // list wins.
        ValueList keys;
        for (const auto& [name, list] : ids)
            if (name == slot && list) keys = list->items();
        round->keys.push_back(std::move(keys));
    }
    fetchOwned(round);
}

// The manager is locked only for this call and may be gone by the second request, so each request
// asks for the stub again. On null the slots already have their empty lists, and the caller must
// simply return.
std::shared_ptr<ShopService> ShopAvatarConfigDelegate::shop(const Round& round) const {
    try {
        if (auto manager = manager_.lock())
            if (auto stub = std::dynamic_pointer_cast<ShopService>(manager->getRemoteService(Text(Services::SHOP))))
                return stub;
        fail(round, "no shop service");
    } catch (const std::exception& e) {
        fail(round, e.what());
    }
    return nullptr;
}

void ShopAvatarConfigDelegate::fetchOwned(const std::shared_ptr<Round>& round) {
    auto shop = this->shop(*round);
    if (!shop) return;
    // The round keeps its lookup alive until the answer, even when the configuration moved on.
    auto self = shared_from_this();
    // The result side needs the delegate, since ownedArrived may send another request; the fault
    // side needs just the round, as fail is static.
    shop->getLineItems(makeResponder([self, round](const Value& event) { self->ownedArrived(round, resultOf(event)); },
                                     [round](const Value& event) { fail(*round, faultText(event)); }),
                       round->tag);
}

void ShopAvatarConfigDelegate::ownedArrived(const std::shared_ptr<Round>& round, const Value& ownedList) {
    const ValueList owned = entriesOf(ownedList);
    std::unordered_map<Text, Value> bySku;
    std::unordered_map<int32_t, Value> byId;
    for (const Value& v : owned) {
        ILineItem* item = lineItemOf(v);
        if (!item) continue;
        // Marks each owned item, whether or not a slot asks for it.
        item->setInPossession(true);
        // emplace keeps the first entry, so of two owned items with the same id, or below with the
        // same SKU, the earlier one in the list is used. An item without a SKU can still be found
        // by id.
        byId.emplace(item->id(), v);
        if (item->product() && !item->product()->sku().isNull()) bySku.emplace(item->product()->sku(), v);
    }
    std::vector<Text> missing;
    // Both lists get one entry for each slot up front, as the loop below and productsArrived index
    // them by slot.
    round->items.assign(round->keys.size(), {});
    round->missing.assign(round->keys.size(), {});
    for (std::size_t i = 0; i < round->keys.size(); ++i)
        for (const Value& key : round->keys[i]) {
            if (!round->bySku) {
                if (auto it = byId.find(idOf(key)); it != byId.end()) round->items[i].push_back(it->second);
                continue;
            }
            if (auto it = bySku.find(key.asText()); it != bySku.end()) {
                round->items[i].push_back(it->second);
                continue;
            }
            // Placed later, where the product goes: the slot keeps the order of its SKUs.
            round->items[i].push_back(Value());
            // One entry for each gap, repeats included, while the local list names a SKU once for
            // the request. With the keys A, B, A and only B owned, the slot holds gap, B, gap, its
            // missing list is A, A, and the request asks for A.
            round->missing[i].push_back(key.asText());
            if (std::find(missing.begin(), missing.end(), key.asText()) == missing.end())
                missing.push_back(key.asText());
        }
    // Ends the round without a second request when nothing is missing, which is the case for each
    // id round.
    if (missing.empty()) return deliver(*round);

    auto shop = this->shop(*round);
    if (!shop) return;
    auto skus = makeArray();
    for (const Text& sku : missing) skus->push(Value(sku));
    // The round keeps its lookup alive until the answer, even when the configuration moved on.
    auto self = shared_from_this();
    shop->getProductsBySku(
        makeResponder([self, round](const Value& event) { self->productsArrived(round, resultOf(event)); },
                      [round](const Value& event) { fail(*round, faultText(event)); }),
        skus);
}

// Closes the gaps that ownedArrived left as undefined values, walking each slot in order so that
// owned and unowned items keep the order of the SKUs.
void ShopAvatarConfigDelegate::productsArrived(const std::shared_ptr<Round>& round, const Value& products) {
    std::unordered_map<Text, std::shared_ptr<IProduct>> bySku;
    for (const Value& v : entriesOf(products)) {
        auto product = v.isObject() ? std::dynamic_pointer_cast<IProduct>(v.asObject()) : nullptr;
        if (product && !product->sku().isNull()) bySku.emplace(product->sku(), product);
    }
    for (std::size_t i = 0; i < round->items.size(); ++i) {
        std::size_t next = 0;
        ValueList filled;
        for (Value& v : round->items[i]) {
            if (!v.isUndefined()) {
                filled.push_back(std::move(v));
                continue;
            }
            // next advances with each gap, even when no product is found below. With the missing
            // SKUs A, C and no product for A, the next gap still reads C, and the slot just
            // becomes one shorter.
            const Text& sku = round->missing[i][next++];
            auto it = bySku.find(sku);
            if (it == bySku.end()) {
                logger().warn("no product for the sku {0}", {Value(sku)});
                continue;
            }
            // Each gap gets a line item of its own, even when two gaps share a product.
            auto item = std::make_shared<LineItem>();
            item->setProduct(it->second);
            item->setInPossession(false);
            filled.push_back(Value(std::static_pointer_cast<Object>(item)));
        }
        round->items[i] = std::move(filled);
    }
    deliver(*round);
}

// Calls the slots in the order they were given, each with a new collection, so no two slots share
// a list.
void ShopAvatarConfigDelegate::deliver(const Round& round) {
    for (std::size_t i = 0; i < round.deliveries.size(); ++i) {
        ValueList items = i < round.items.size() ? round.items[i] : ValueList{};
        round.deliveries[i].second(std::make_shared<ArrayCollection>(std::move(items)));
    }
}

void ShopAvatarConfigDelegate::fail(const Round& round, const std::string& why) {
    logger().warn("the items of the inventory {0} could not be looked up: {1}", {Value(round.tag), Value(Text(why))});
    // An empty collection rather than none, so that whoever waits for all slots can finish.
    for (const auto& [slot, deliver] : round.deliveries) deliver(std::make_shared<ArrayCollection>());
}

}  // namespace kalvo

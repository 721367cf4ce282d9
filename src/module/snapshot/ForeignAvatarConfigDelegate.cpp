/*
 * Turns the SKUs of another user's avatar slots into line items, with one product request for all
 * slots. extractLineItemsFromSkus gathers the SKUs by slot and sends the request; productsArrived
 * makes the items from the answer and deals them out. In each path shown, every slot's callback is
 * called with a list, an empty one when there are no SKUs, no shop service or a fault, so the
 * receiver need not handle a missing answer.
 */
#include "module/snapshot/ForeignAvatarConfigDelegate.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/IProduct.h"
#include "domain/services/ShopService.gen.h"
#include "platform/log/Log.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"

namespace kalvo::snapshot {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.snapshot.ForeignAvatarConfigDelegate");
}

// Takes either collection type; anything else, null included, counts as no entries.
ValueList entriesOf(const Value& v) {
    if (auto c = v.as<ArrayCollection>()) return c->items();
    if (auto a = v.as<Array>()) return a->items();
    return {};
}

// A new temporary id of the inventory, shared with its other client-only items; none without it.
std::shared_ptr<LineItemId> temporaryId() {
    auto inventory = Contexts::available(contexts::Inventory);
    return inventory ? inventory->as<IInventory>().getTemporaryLineItemId() : nullptr;
}

}  // namespace

ForeignAvatarConfigDelegate::ForeignAvatarConfigDelegate(int32_t profileId, std::shared_ptr<ShopService> shop)
    : profileId_(profileId), shop_(std::move(shop)) {}

void ForeignAvatarConfigDelegate::extractLineItemsFromSkus(Text, std::shared_ptr<Object> compressedSkus,
                                                           const Deliveries& deliveries) {
    // Every slot's SKUs, and all of them once each for the one request.
    std::vector<std::vector<Text>> skusBySlot;
    // Slots {a, b} and {b, c} give the request a, b, c, while skusBySlot keeps both lists as they
    // are.
    std::vector<Text> all;
    for (const auto& [slot, deliver] : deliveries) {
        std::vector<Text> skus;
        if (compressedSkus)
            for (const Value& v : entriesOf(compressedSkus->get(slot.view())))
                if (v.isText() && !v.asText().empty()) skus.push_back(v.asText());
        for (const Text& sku : skus)
            if (std::find(all.begin(), all.end(), sku) == all.end()) all.push_back(sku);
        // Pushed even when empty, because productsArrived pairs slots and deliveries by index.
        skusBySlot.push_back(std::move(skus));
    }
    if (all.empty()) return deliverEmpty(deliveries);
    auto shop = shop_;
    if (!shop) {
        logger().warn("fault at getting products: no shop service");
        return deliverEmpty(deliveries);
    }
    auto list = makeArray();
    for (const Text& sku : all) list->push(Value(sku));
    // The request keeps the lookup alive until its answer, even when the configuration moved on.
    auto self = shared_from_this();
    // The callbacks hold copies of the SKU lists and deliveries, because the answer may come after
    // this call has returned and its references are gone.
    shop->getProductsBySku(makeResponder(
                               [self, skusBySlot, deliveries](const Value& event) {
                                   self->productsArrived(platform::resultOf(event), skusBySlot, deliveries);
                               },
                               [deliveries](const Value& event) {
                                   auto fault = event.as<FaultEvent>();
                                   // A fault event without details still gives the log line a
                                   // text.
                                   const std::string text =
                                       fault && fault->fault ? fault->fault->faultString.str() : std::string("a fault");
                                   logger().warn("fault at getting products: {0}", {Value(Text(text))});
                                   deliverEmpty(deliveries);
                               }),
                           list);
}

void ForeignAvatarConfigDelegate::extractLineItems(Text, const IdLists&, const Deliveries& deliveries) {
    deliverEmpty(deliveries);
}

void ForeignAvatarConfigDelegate::productsArrived(const Value& products,
                                                  const std::vector<std::vector<Text>>& skusBySlot,
                                                  const Deliveries& deliveries) const {
    // One line item per product, handed to every slot that names its SKU, in the slot's order.
    std::unordered_map<Text, Value> items;
    for (const Value& v : entriesOf(products)) {
        auto product = v.isObject() ? std::dynamic_pointer_cast<IProduct>(v.asObject()) : nullptr;
        // Products without a SKU cannot be matched to a slot. When a SKU comes twice, the first
        // product wins and no second temporary id is drawn.
        if (!product || product->sku().isNull() || items.count(product->sku())) continue;
        auto item = std::make_shared<LineItem>();
        item->setInPossession(false);
        item->setProduct(product);
        // Without the inventory the item is still delivered, just with no id set here.
        if (auto id = temporaryId()) item->setItemId(id);
        items.emplace(product->sku(), Value(std::static_pointer_cast<Object>(item)));
    }
    for (std::size_t i = 0; i < deliveries.size(); ++i) {
        ValueList slot;
        // A SKU without a product is skipped. If only a and c come back for slots {a, b} and {b,
        // c}, they get {a} and {c}. Slots naming the same SKU share one LineItem object, so a
        // change to it shows in both.
        for (const Text& sku : i < skusBySlot.size() ? skusBySlot[i] : std::vector<Text>{})
            if (auto it = items.find(sku); it != items.end()) slot.push_back(it->second);
        deliveries[i].second(std::make_shared<ArrayCollection>(std::move(slot)));
    }
}

void ForeignAvatarConfigDelegate::deliverEmpty(const Deliveries& deliveries) {
    // Each slot gets a list of its own, so filling one later leaves the others empty.
    for (const auto& [slot, deliver] : deliveries) deliver(std::make_shared<ArrayCollection>());
}

}  // namespace kalvo::snapshot

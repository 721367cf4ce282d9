/*
 * Hands one line item to the inventory's purchase call and translates the answer for the caller's
 * responder. Missing prerequisites and an answer without a usable line item become faults made
 * here, while a fault from the inventory passes through unchanged.
 */
#include "module/world2/room/BundlePurchaser.h"

#include <utility>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "module/world2/RoomModelSupport.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"

namespace kalvo {
namespace {

Value faultWith(const std::string& text) {
    return Value(std::make_shared<platform::FaultEvent>(
        std::make_shared<platform::Fault>(Text("IllegalState.PurchaseFailed"), Text(text)), nullptr, nullptr));
}

}  // namespace

BundlePurchaser::BundlePurchaser(Text inventoryTag, std::shared_ptr<ILineItem> bundleItem,
                                 std::shared_ptr<IResponder> responder, std::shared_ptr<PurchaseType> purchaseType)
    : inventoryTag_(std::move(inventoryTag)),
      bundleItem_(std::move(bundleItem)),
      responder_(std::move(responder)),
      purchaseType_(std::move(purchaseType)) {}

void BundlePurchaser::purchase() {
    // The callbacks below capture the responder and the item, not this object, so the purchaser
    // need not outlive the call. Without a responder nothing is bought.
    auto responder = responder_;
    if (!responder) return;
    auto inventory = roommodel::availableContext(contexts::Inventory);
    if (!inventory || !bundleItem_) {
        // With both the inventory and the item missing, the fault names the inventory.
        responder->fault(faultWith(inventory ? "nothing to buy" : "no inventory to buy through"));
        return;
    }
    auto item = bundleItem_;
    auto items = std::make_shared<ArrayCollection>();
    items->addItem(Value(std::dynamic_pointer_cast<Object>(item)));
    inventory->as<IInventory>().purchase(
        inventoryTag_, items,
        makeResponder(
            [responder, item](const Value& answer) {
                const ValueList bought = roommodel::itemsOf(roommodel::resultOf(answer));
                // An empty list and a first object that is no ILineItem both end as null here and
                // are faulted below.
                auto first = bought.empty() ? nullptr : std::dynamic_pointer_cast<ILineItem>(bought.front().asObject());
                if (!first) {
                    responder->fault(faultWith("the purchase answered no line item"));
                    return;
                }
                // The server may answer the item without its product: it is the one that was bought.
                if (!first->product()) first->setProduct(item->product());
                // The whole answer is passed on. Only its first entry was checked and, where
                // needed, given a product; later entries go through as they came.
                auto list = makeArray();
                for (const auto& v : bought) list->push(v);
                responder->result(Value(std::make_shared<platform::ResultEvent>(
                    Value(std::static_pointer_cast<Object>(list)), nullptr, nullptr)));
            },
            [responder](const Value& fault) { responder->fault(fault); }),
        purchaseType_);
}

}  // namespace kalvo

/*
 * Collects what a bundle purchase needs and hands it to the inventory in a single call. Missing
 * parts are answered through the responder as fault events, so a caller handles them as it handles
 * the inventory's own faults. The responder itself goes on to the inventory, which answers it
 * directly.
 */
#include "framework/shop/controller/BundlePurchaser.h"

#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/context/Contexts.h"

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
    if (!responder_) return;
    auto proxy = Contexts::available(contexts::Inventory);
    // A missing inventory is named first: if the bundle item is absent too, the fault still reads
    // "no inventory to buy through".
    if (!proxy || !bundleItem_) {
        responder_->fault(faultWith(proxy ? "nothing to buy" : "no inventory to buy through"));
        return;
    }
    auto inventory = proxy->as<IInventory>();
    auto subItems = std::make_shared<ArrayCollection>();
    // Entries that are no product, or that the inventory packages no item for, are left out; a
    // product without sub-products sends an empty list, not null.
    if (const auto& product = bundleItem_->product(); product && product->subProducts())
        for (const Value& v : product->subProducts()->items())
            if (auto sub = std::dynamic_pointer_cast<IProduct>(v.asObject()))
                if (auto item = inventory.packageLineItem(sub))
                    subItems->addItem(Value(std::dynamic_pointer_cast<Object>(item)));
    inventory.purchaseBundle(inventoryTag_, bundleItem_, subItems, responder_, purchaseType_);
}

}  // namespace kalvo

#pragma once

#include <memory>

#include "platform/value/Responder.h"
#include "platform/value/Text.h"

namespace kalvo {

class ILineItem;
class PurchaseType;

// Buys one packed line item (not owned yet, with a temporary id) through the inventory, which
// runs purchases one at a time. The responder gets a result event whose result is the list of
// bought line items, the first being the bought item with its real id and its product; or a fault
// (the inventory's, or one naming what was missing).
class BundlePurchaser {
public:
    BundlePurchaser(Text inventoryTag, std::shared_ptr<ILineItem> bundleItem, std::shared_ptr<IResponder> responder,
                    std::shared_ptr<PurchaseType> purchaseType);
    void purchase();

private:
    Text inventoryTag_;
    std::shared_ptr<ILineItem> bundleItem_;
    std::shared_ptr<IResponder> responder_;
    std::shared_ptr<PurchaseType> purchaseType_;
};

}  // namespace kalvo

#pragma once

#include <memory>

#include "platform/value/Responder.h"
#include "platform/value/Value.h"

namespace kalvo {

class ILineItem;
class PurchaseType;

// Buys a product with its sub-products in one purchase through the inventory: the bundle's own
// line item (packaged by the inventory, not owned yet) and one packaged item per sub-product. The
// responder gets the inventory's answer unchanged: a list whose first element is the given line
// item, now owned with the server's key, then the bought sub-items; or the inventory's fault (or
// one naming what was missing).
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

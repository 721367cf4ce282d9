#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/value/Object.h"
#include "platform/value/Responder.h"
#include "platform/value/Value.h"

namespace kalvo {

class ILineItem;
class PurchaseType;

// One purchase at the server: what was sent and to whom the answer goes. lineItems holds the items
// being bought in request order (none for purchases by request and for functional items); the
// k-th response keys the k-th of them.
class PurchaseOperationData : public Object {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text tag;
    std::optional<std::vector<std::shared_ptr<ILineItem>>> lineItems;
    std::vector<std::shared_ptr<ILineItem>> pendingConfigs;
    std::shared_ptr<IResponder> responder;
    std::shared_ptr<PurchaseType> type;
    bool isBundlePurchase = false;
};

}  // namespace kalvo

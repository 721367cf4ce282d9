#pragma once

#include <optional>

#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"

namespace kalvo {

// What a functional item's status bubble asks of the client around it, answered by the mediator
// that shows the bubble, so that the bubble and its need rows look nothing up themselves. Each is
// asked when it is needed, since a context may start after the bubble; empty when it is not there.
class IHLOStatusBubbleHost {
public:
    virtual ~IHLOStatusBubbleHost() = default;
    // The cache of the functional items' products, by sku.
    virtual std::optional<IProductCacheController::Stub> products() const = 0;
    virtual std::optional<IHLOUtil::Stub> hloUtil() const = 0;
    virtual std::optional<IConverterUtil::Stub> converter() const = 0;
};

}  // namespace kalvo

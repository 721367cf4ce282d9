#pragma once

#include <optional>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"

namespace kalvo {

// What the functional items' browser and its tiles ask of the client around them, answered by the
// browse mediator, so that the views look nothing up themselves. Each is asked when it is needed,
// since a context may start after the view; empty when it is not there.
class IFunctionalItemTileHost {
public:
    virtual ~IFunctionalItemTileHost() = default;
    // The cache of the functional items' products, by sku.
    virtual std::optional<IProductCacheController::Stub> products() const = 0;
    virtual std::optional<IBubbleManager::Stub> bubbleManager() const = 0;
};

}  // namespace kalvo

#pragma once

#include <memory>
#include <optional>

#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/world/World.gen.h"

namespace kalvo {

class IUserData;

// What a product tile asks of the client around it, answered by whoever hands out the tiles (the
// shop's tile factory, ShopItemRenderers::tileHost()), so that the tile looks nothing up itself.
// Each is asked when it is needed, since a context may start after the tile; empty when it is not
// there.
class IProductTileHost {
public:
    virtual ~IProductTileHost() = default;
    // The signed-in user (privileges, level, group), or null.
    virtual std::shared_ptr<IUserData> ownUser() const = 0;
    // The inventory, whose shop states hold the bought items waiting in the queue.
    virtual std::optional<IInventory::Stub> inventory() const = 0;
    // Tells interactive objects, whose bubble the tile's owner shows.
    virtual std::optional<IHLOUtil::Stub> hloUtil() const = 0;
    virtual std::optional<IBubbleManager::Stub> bubbleManager() const = 0;
};

}  // namespace kalvo

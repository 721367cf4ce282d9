/*
 * Registers the shop state interface with the given bridges under its qualified C++ name.
 */
#include "module/inventory/InventoryTypeBridges.h"

#include "callproxy/TypeBridge.h"
#include "core/shop/IInventoryShopState.h"

namespace kalvo {

void registerInventoryTypeBridges(TypeBridges& bridges) {
    bridges.registerType<IInventoryShopState>("kalvo::IInventoryShopState");
}

}  // namespace kalvo

#include "module/inventory/InventoryTypeBridges.h"

#include "callproxy/TypeBridge.h"
#include "module/inventory/IInventoryShopState.h"

namespace kalvo {

void registerInventoryTypeBridges(TypeBridges& bridges) {
    bridges.registerType<IInventoryShopState>("kalvo::IInventoryShopState");
}

}  // namespace kalvo

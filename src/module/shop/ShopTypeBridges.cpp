/*
 * Registers the shop's products tile interface and the pageable data type with the given bridges,
 * under their qualified names.
 */
#include "module/shop/ShopTypeBridges.h"

#include "callproxy/TypeBridge.h"
#include "module/shop/IShopProductsTile.h"
#include "uikit/AbstractPageableData.h"

namespace kalvo {

void registerShopTypeBridges(TypeBridges& bridges) {
    bridges.registerType<IShopProductsTile>("kalvo::IShopProductsTile");
    bridges.registerType<AbstractPageableData>("kalvo::AbstractPageableData");
}

}  // namespace kalvo

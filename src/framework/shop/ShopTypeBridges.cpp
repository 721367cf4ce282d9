/*
 * Enters product tile lists and paged data in the given bridges, each under its full kalvo:: name,
 * the two sharing one registry.
 */
#include "framework/shop/ShopTypeBridges.h"

#include "callproxy/TypeBridge.h"
#include "framework/shop/view/IShopProductsTile.h"
#include "uikit/model/AbstractPageableData.h"

namespace kalvo {

void registerShopTypeBridges(TypeBridges& bridges) {
    bridges.registerType<IShopProductsTile>("kalvo::IShopProductsTile");
    bridges.registerType<AbstractPageableData>("kalvo::AbstractPageableData");
}

}  // namespace kalvo

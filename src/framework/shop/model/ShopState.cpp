#include "framework/shop/model/ShopState.h"

#include "framework/shop/controller/ShopBrowseMediators.h"
#include "framework/shop/controller/ShopSubviewMediator.h"

namespace kalvo {

namespace {

void orDefault(ShopSubviewMediatorClass& entry, const ShopSubviewMediatorClass& fallback) {
    if (!entry) entry = fallback;
}

}  // namespace

void ShopViewMediatorClassDefinitions::fillDefaults() {
    using C = ShopSubviewMediatorClass;
    orDefault(catalogMenuMediatorClass, C::of<ShopCatalogMenuMediator>("ShopCatalogMenuMediator"));
    orDefault(catalogBrowseMediatorClass, C::of<ShopCatalogBrowseMediator>("ShopCatalogBrowseMediator"));
    orDefault(inventoryMenuMediatorClass, C::of<ShopInventoryMenuMediator>("ShopInventoryMenuMediator"));
    orDefault(inventoryBrowseMediatorClass, C::of<ShopInventoryBrowseMediator>("ShopInventoryBrowseMediator"));
    orDefault(introMenuMediatorClass, C::of<ShopCatalogMenuMediator>("ShopCatalogMenuMediator"));
    orDefault(introBrowseMediatorClass, C::of<ShopIntroBrowseMediator>("ShopIntroBrowseMediator"));
    orDefault(directPurchaseMenuMediatorClass, C::of<ShopDirectPurchaseMenuMediator>("ShopDirectPurchaseMenuMediator"));
    orDefault(directPurchaseBrowseMediatorClass,
              C::of<ShopDirectPurchaseBrowseMediator>("ShopDirectPurchaseBrowseMediator"));
    orDefault(previewMediatorClass, C::of<ShopPreviewMediator>("ShopPreviewMediator"));
    orDefault(kalvoValueMediatorClass, C::of<ShopKalvoValueMediator>("ShopKalvoValueMediator"));
}

}  // namespace kalvo

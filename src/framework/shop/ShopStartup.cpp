#include "framework/shop/view/ProductItemRenderer.h"
#include "framework/shop/view/ShopItemRenderers.h"
#include "platform/value/Runtime.h"

namespace kalvo {

// Called by the library's register function (declared there): the shops' lists show products as
// product tiles.
void installShopItemRenderers(Runtime&) {
    ShopItemRenderers::setProductItemRenderer(ProductItemRenderer::factory());
}

}  // namespace kalvo

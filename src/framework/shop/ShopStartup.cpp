#include "core/vm/StartupPhases.h"
#include "core/vm/StartupSettings.h"
#include "framework/shop/model/ShopValueSettings.h"
#include "framework/shop/view/ProductItemRenderer.h"
#include "framework/shop/view/ShopItemRenderers.h"
#include "platform/value/Runtime.h"

namespace kalvo {

// Called by the library's register function (declared there): the shops' lists show products as
// product tiles.
void installShopItemRenderers(Runtime&) {
    ShopItemRenderers::setProductItemRenderer(ProductItemRenderer::factory());
}

namespace {

void configureShopValues(const StartupSettings& settings) {
    ShopValueSettings::current().COINS_FAMEPOINTS = settings.coinsFamePoints;
    ShopValueSettings::current().DIMES_VALUE_FACTOR = settings.dimesValueFactor;
}

}  // namespace

// Called by the library's register function: the shops' currency values come from the start-up
// settings.
void installShopValueSettings(Runtime& runtime) {
    StartupPhases::of(runtime).onConfigure(&configureShopValues);
}

}  // namespace kalvo

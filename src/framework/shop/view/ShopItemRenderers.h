#pragma once

#include <string_view>

#include "platform/ui/controls/ListItemRenderer.h"

namespace kalvo {

// The product tile that shop lists make their tiles with: the one set for the runtime, else the
// class PRODUCT_TILE_CLASS once registered, else the framework's plain one (the product's title
// and price, announcing a press with ShopItemEvent).
class ShopItemRenderers {
public:
    static constexpr std::string_view PRODUCT_TILE_CLASS = "com.kalvo.module.shop::ProductItemRenderer";
    static constexpr double TILE_WIDTH = 74;
    static constexpr double TILE_HEIGHT = 94;

    static ItemRendererFactoryPtr productItemRenderer();
    static void setProductItemRenderer(ItemRendererFactoryPtr factory);
    // The framework's plain tile.
    static ItemRendererFactoryPtr defaultRenderer();
};

}  // namespace kalvo

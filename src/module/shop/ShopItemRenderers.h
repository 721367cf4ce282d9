#pragma once

#include "platform/ui/controls/ListItemRenderer.h"

namespace kalvo {

// The product tile that shop lists make their tiles with. Until a tile is set for the runtime
// the lists use the framework's plain one (the product's title and price).
class ShopItemRenderers {
public:
    static constexpr double TILE_WIDTH = 74;
    static constexpr double TILE_HEIGHT = 94;

    static ItemRendererFactoryPtr productItemRenderer();
    static void setProductItemRenderer(ItemRendererFactoryPtr factory);
    // The framework's plain tile.
    static ItemRendererFactoryPtr defaultRenderer();
};

}  // namespace kalvo

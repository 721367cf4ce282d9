#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/controls/ListItemRenderer.h"

namespace kalvo {

class IProductTileHost;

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

    // What the runtime's product tiles ask for their user, queue and bubbles: the one set, else one
    // that answers from the client's contexts.
    static std::shared_ptr<IProductTileHost> tileHost();
    static void setTileHost(std::shared_ptr<IProductTileHost> host);
};

}  // namespace kalvo

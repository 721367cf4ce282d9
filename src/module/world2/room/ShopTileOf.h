#pragma once

#include <memory>

#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/IProductItem.h"
#include "framework/shop/events/ShopEvents.h"
#include "platform/display/DisplayObjectContainer.h"

namespace kalvo {

// The product tile a shop tile's roll-over came from and the product it shows (an owned item's
// product for a line item); nulls for any other event.
struct ShopTileOf {
    std::shared_ptr<platform::DisplayObjectContainer> tile;
    std::shared_ptr<IProduct> product;

    explicit ShopTileOf(const platform::Event& event) {
        const auto* item = dynamic_cast<const ShopItemEvent*>(&event);
        if (!item) return;
        tile = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(item->renderer.lock());
        product = std::dynamic_pointer_cast<IProduct>(item->product.asObject());
        if (auto owned = std::dynamic_pointer_cast<IProductItem>(item->product.asObject()); !product && owned)
            product = owned->product();
    }
};

}  // namespace kalvo

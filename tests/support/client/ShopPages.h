#pragma once

#include <memory>
#include <string>
#include <vector>

#include "domain/catalogue/Catalogue.gen.h"
#include "framework/shop/controller/ShopBrowseMediators.h"
#include "framework/shop/controller/ShopSubviewMediator.h"
#include "framework/shop/view/ProductItemRenderer.h"
#include "platform/display/DisplayObjectContainer.h"
#include "uikit/model/AbstractPageableData.h"

namespace kalvo::testing {

// What a shop's browse subview shows: the products of its page, once the page has arrived (none
// before), and the shown tile of a product.
inline std::vector<std::shared_ptr<IProduct>> shownProducts(const std::shared_ptr<ShopSubviewMediator>& subview) {
    std::vector<std::shared_ptr<IProduct>> products;
    auto browse = std::dynamic_pointer_cast<ShopBrowseMediator>(subview);
    auto data = browse ? browse->pageableData() : nullptr;
    if (!data || !data->data()) return products;
    for (const platform::Value& v : data->data()->items())
        if (auto p = std::dynamic_pointer_cast<IProduct>(v.asObject())) products.push_back(p);
    return products;
}

// The product tiles under a display, in display order.
inline void collectTiles(const platform::DisplayObjectContainer& container,
                         std::vector<std::shared_ptr<ProductItemRenderer>>& tiles) {
    for (int i = 0; i < container.numChildren(); ++i) {
        const auto& child = container.getChildAt(i);
        if (auto tile = std::dynamic_pointer_cast<ProductItemRenderer>(child)) tiles.push_back(tile);
        if (auto inner = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(child))
            collectTiles(*inner, tiles);
    }
}

// The visible tile of the product sku on the subview's panel, or null.
inline std::shared_ptr<ProductItemRenderer> shownTile(const std::shared_ptr<ShopSubviewMediator>& subview,
                                                      const std::string& sku) {
    auto panel = subview ? std::dynamic_pointer_cast<platform::DisplayObjectContainer>(subview->panel()) : nullptr;
    if (!panel) return nullptr;
    std::vector<std::shared_ptr<ProductItemRenderer>> tiles;
    collectTiles(*panel, tiles);
    for (const auto& tile : tiles)
        if (tile->visible() && tile->product() && tile->product()->sku().str() == sku) return tile;
    return nullptr;
}

}  // namespace kalvo::testing

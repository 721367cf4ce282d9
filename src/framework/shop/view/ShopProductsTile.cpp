/*
 * Lays out product tiles in cells a gap larger than the tile and turns a press on one into a
 * request to add its product. The cell size is set in the constructor and again from the styles
 * whenever properties are committed; the layout pass then shrinks each tile back to its own size.
 * Replacing or changing the item list asks for a new measurement, because without scroll bars the
 * height follows the number of items.
 */
#include "framework/shop/view/ShopProductsTile.h"

#include <algorithm>
#include <cmath>

#include "domain/catalogue/Catalogue.gen.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/view/ShopItemRenderers.h"
#include "platform/ui/collections/CollectionEvent.h"

namespace kalvo {

std::shared_ptr<IShopProductsTile> IShopProductsTile::create() {
    return std::make_shared<ShopProductsTile>();
}

// Starts with the default gap, giving cells of 78 by 98 (74 + 4 and 94 + 4), until
// commitProperties reads the styles. The list listens to itself for the press event; a press whose
// product is no IProduct is ignored.
ShopProductsTile::ShopProductsTile() {
    setItemRenderer(ShopItemRenderers::productItemRenderer());
    setColumnWidth(ShopItemRenderers::TILE_WIDTH + DEFAULT_GAP);
    setRowHeight(ShopItemRenderers::TILE_HEIGHT + DEFAULT_GAP);
    choices_ = addEventListener(Text(ShopItemEvent::SHOP_ITEM_MOUSE_DOWN), [this](platform::Event& event) {
        auto* press = dynamic_cast<ShopItemEvent*>(&event);
        if (auto product = press ? press->product.as<IProduct>() : nullptr)
            dispatchEvent(std::make_shared<AddProductEvent>(Text(AddProductEvent::ADD_PRODUCT), product, true));
    });
}

// A negative style value counts as 0 and a non-finite one as the default: -3 gives 0, NaN gives 4.
// The finite check must come first, since std::max(0.0, NaN) would yield 0 and an infinite gap
// would make infinite cells.
double ShopProductsTile::horizontalGap() const {
    const double gap = getStyleNumber("horizontalGap", DEFAULT_GAP);
    return std::isfinite(gap) ? std::max(0.0, gap) : DEFAULT_GAP;
}

double ShopProductsTile::verticalGap() const {
    const double gap = getStyleNumber("verticalGap", DEFAULT_GAP);
    return std::isfinite(gap) ? std::max(0.0, gap) : DEFAULT_GAP;
}

void ShopProductsTile::setItemList(std::shared_ptr<ArrayCollection> items) {
    // Ends the subscription to the previous list first, so its later changes no longer reach this
    // one; with a null list none replaces it.
    listChanges_.reset();
    if (items) {
        listChanges_ = collectionEvents(*items).addEventListener(
            Text(platform::CollectionEvent::COLLECTION_CHANGE), [this](platform::Event& event) {
                const auto& change = static_cast<platform::CollectionEvent&>(event).change();
                // The count passed on is at least 1, so a change that names no items is still
                // reported as touching one position.
                collectionChanged(platform::CollectionEvent::kindName(change.kind), change.location,
                                  static_cast<int>(std::max<std::size_t>(1, change.items.size())));
                // An added or removed item can change the number of rows, which measure works out
                // from the list's length.
                invalidateSize();
            });
    }
    setDataProvider(std::move(items));
    invalidateSize();
}

int ShopProductsTile::tileCount() const {
    return static_cast<int>(visibleRenderers().size());
}

// The index counts the tiles now visible, not the items of the list; an index outside that range
// gives null.
std::shared_ptr<platform::UIComponent> ShopProductsTile::tileAt(int index) const {
    const auto& tiles = visibleRenderers();
    return index >= 0 && index < static_cast<int>(tiles.size()) ? tiles[static_cast<std::size_t>(index)] : nullptr;
}

void ShopProductsTile::setScrollBarsEnabled(bool enabled) {
    scrollBarsEnabled_ = enabled;
    invalidateSize();
}

void ShopProductsTile::commitProperties() {
    TileList::commitProperties();
    setColumnWidth(ShopItemRenderers::TILE_WIDTH + horizontalGap());
    setRowHeight(ShopItemRenderers::TILE_HEIGHT + verticalGap());
}

void ShopProductsTile::updateDisplayList(double w, double h) {
    TileList::updateDisplayList(w, h);
    // The list fills each cell with its renderer; a tile is only as large as it measures.
    const double cellWidth = columnWidth(), cellHeight = rowHeight();
    // This has to follow the base call, which would otherwise stretch the tiles again. With a gap
    // of 4 a tile measuring 74 keeps 74 in its cell of 78, while one measuring 90 is cut to 78.
    for (const auto& tile : visibleRenderers())
        tile->setActualSize(std::min(cellWidth, tile->getExplicitOrMeasuredWidth()),
                            std::min(cellHeight, tile->getExplicitOrMeasuredHeight()));
}

void ShopProductsTile::measure() {
    if (!scrollBarsEnabled_) {
        // As tall as all rows: every tile is in view.
        const int items = dataProvider() ? static_cast<int>(dataProvider()->length()) : 0;
        // Rounds up to whole rows: 10 items in 4 columns give (10 + 3) / 4 = 3. At least one
        // column avoids a division by zero, and an empty or missing list still takes one row.
        const int columns = std::max(1, columnCount());
        setRowCount(std::max(1, (items + columns - 1) / columns));
    }
    TileList::measure();
}

}  // namespace kalvo

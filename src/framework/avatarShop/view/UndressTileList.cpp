/*
 * Draws the undress panel: a grid whose tiles turn pointer events into inventory line events, over
 * a painted backdrop. The list's constructor installs the tile factory and paints one cell bitmap,
 * which each display update repeats over the list's area. In a tile, setProductItem() only marks a
 * changed item and commitProperties() then decides whether the price shows.
 */
#include "framework/avatarShop/view/UndressTileList.h"

#include <algorithm>

#include "domain/catalogue/Catalogue.gen.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/view/PriceLabel.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/CachedImage.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/DeleteButton.h"
#include "uikit/view/images/LevelBadges.h"

namespace kalvo {

// --- the tile

ItemRendererFactoryPtr UndressItemRenderer::undressFactory() {
    static const ItemRendererFactoryPtr tiles = std::make_shared<const ItemRendererFactory>(
        [] { return std::static_pointer_cast<platform::UIComponent>(std::make_shared<UndressItemRenderer>()); });
    return tiles;
}

void UndressItemRenderer::setProductItem(std::shared_ptr<Object> item) {
    // The comparison comes before the base setter, because afterwards productItem() would already
    // give the new item. Setting the same item again raises no flag, so the price keeps its
    // visibility.
    if (item != productItem()) productItemChanged_ = true;
    ProductItemRenderer::setProductItem(std::move(item));
}

bool UndressItemRenderer::forcePriceMeasurement() const {
    return productPriceLabel && productPriceLabel->visible();
}

void UndressItemRenderer::createChildren() {
    ProductItemRenderer::createChildren();
    lines = std::make_shared<platform::Shape>();
    lines->setName(Text("lines"));
    addChild(lines);
    const auto weak = platform::weakOf(this);
    auto on = [&](const char* pointer, const char* sent) {
        undressEvents_.push_back(addEventListener(Text(pointer), weakly(this, &UndressItemRenderer::send, sent), weak,
                                                  false, HANDLER_PRIORITY));
    };
    on(platform::MouseEvent::CLICK, InventoryItemEvent::REMOVE_INVENTORY_LINE_ITEM);
    on(platform::MouseEvent::ROLL_OVER, InventoryItemEvent::ROLLOVER_INVENTORY_LINE_ITEM);
    on(platform::MouseEvent::ROLL_OUT, InventoryItemEvent::ROLLOUT_INVENTORY_LINE_ITEM);
}

void UndressItemRenderer::send(const char* type, platform::Event& event) {
    // The product tile's own reactions (hover background, bubble, its own events) never run.
    event.stopImmediatePropagation();
    dispatchEvent(std::make_shared<InventoryItemEvent>(
        Text(type), std::dynamic_pointer_cast<IProductItem>(productItem()), true, true));
}

void UndressItemRenderer::commitProperties() {
    ProductItemRenderer::commitProperties();
    if (productItemChanged_) {
        auto line = std::dynamic_pointer_cast<ILineItem>(productItem());
        // Owned items cost nothing more; only what is tried on shows its price.
        productPriceLabel->setVisible(!(line && line->inPossession()));
        productItemChanged_ = false;
    }
    // Hidden on each commit, not only for a new item, because the base commit above may have shown
    // them again.
    if (levelStar) levelStar->setVisible(false);
    if (bonusFpIcon) bonusFpIcon->setVisible(false);
}

void UndressItemRenderer::updateDisplayList(double w, double h) {
    deleteButton->setVisible(false);
    ProductItemRenderer::updateDisplayList(w, h);
    // Top and left edges only: neighbouring cells share one grid line.
    platform::Graphics& g = lines->graphics();
    g.clear();
    // The whole cell takes the pointer, also where it shows nothing.
    g.beginFill(0x000000, 0);
    g.drawRect(0, 0, w, h);
    g.endFill();
    g.lineStyle(1, LINE_COLOR);
    g.moveTo(0, h);
    g.lineTo(0, 0);
    g.lineTo(w, 0);
    // Kept above the other children, so the lines stay visible and the transparent area gets the
    // pointer before them.
    setChildIndex(lines, numChildren() - 1);
}

// --- the grid

namespace {

// Mixes two RGB colours channel by channel with full alpha; t must lie in 0 to 1, or a channel
// could spill into its neighbour. Adding 0.5 rounds to nearest: 0xCC to 0xFF at t = 0.5 is 204 +
// 25.5 + 0.5 = 230, or 0xE6.
uint32_t blend(uint32_t from, uint32_t to, double t) {
    uint32_t out = 0xFF000000;
    for (int shift : {16, 8, 0}) {
        const double a = (from >> shift) & 0xFF;
        const double b = (to >> shift) & 0xFF;
        out |= static_cast<uint32_t>(a + (b - a) * t + 0.5) << shift;
    }
    return out;
}

}  // namespace

UndressTileList::UndressTileList() {
    setRowHeight(CELL_SIZE);
    setColumnWidth(CELL_SIZE);
    setItemRenderer(UndressItemRenderer::undressFactory());
    displayListHighlightIndicator = false;
    const int size = static_cast<int>(CELL_SIZE);
    cell_ = std::make_shared<platform::BitmapData>(size, size, false, 0xFFFFFFFF);
    for (int y = 0; y < size; ++y) {
        // Dividing by size - 1 lets t reach 1 in the last row: with 75 rows, row 37 gives 37 / 74
        // = 0.5. The outline takes rows 0 and 74, so the gradient shows in rows 1 to 73.
        const uint32_t row = blend(GRADIENT_TOP, GRADIENT_BOTTOM, static_cast<double>(y) / (size - 1));
        for (int x = 0; x < size; ++x) {
            const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            cell_->setPixel32(x, y, edge ? (0xFF000000 | OUTLINE_COLOR) : row);
        }
    }
}

void UndressTileList::selectItem(int, bool, bool) {
    // The tiles are buttons, not choices.
}

void UndressTileList::updateDisplayList(double w, double h) {
    TileList::updateDisplayList(w, h);
    platform::Graphics& g = graphics();
    // The fill repeats, so an area of 150 by 150 shows four cells. They match the tiles' size
    // because row height, column width and bitmap all come from CELL_SIZE.
    g.beginBitmapFill(cell_, {}, true);
    g.drawRect(0, 0, w, h);
    g.endFill();
}

}  // namespace kalvo

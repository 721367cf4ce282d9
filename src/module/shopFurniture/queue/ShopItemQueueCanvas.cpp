/*
 * Shows the queued line items as one row of tiles, in pages sized to the width, and turns presses
 * on tiles into queue events. The collection in data is the store; the pager is laid over it on
 * first use and refreshed after an item is added or removed singly. A press does not change the
 * queue itself: it locks the item and sends a request, and whoever listens then calls
 * removeItem(). The lock lasts until the item is added again.
 */
#include "module/shopFurniture/queue/ShopItemQueueCanvas.h"

#include <algorithm>

#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/IProduct.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/view/IShopProductsTile.h"
#include "framework/shop/view/ProductItemRenderer.h"
#include "module/shopFurniture/queue/ShopItemQueueEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/model/ArrayCollectionPageableData.h"

namespace kalvo {

namespace {

constexpr double kControlWidth = 31;
constexpr double kArrowSize = 12;

// A paging control: an arrow picture inside a group that takes the click.
std::shared_ptr<platform::UIComponent> pagingControl(bool forward) {
    auto group = std::make_shared<platform::Canvas>();
    group->setButtonMode(true);
    auto arrow = std::make_shared<platform::Shape>();
    auto& g = arrow->graphics();
    g.beginFill(0xFFFFFF);
    if (forward) {
        g.moveTo(0, 0);
        g.lineTo(kArrowSize, kArrowSize / 2);
        g.lineTo(0, kArrowSize);
    } else {
        g.moveTo(kArrowSize, 0);
        g.lineTo(0, kArrowSize / 2);
        g.lineTo(kArrowSize, kArrowSize);
    }
    g.endFill();
    // Centres the arrow across the control, with 9.5 free on either side.
    arrow->setX((kControlWidth - kArrowSize) / 2);
    group->addChild(arrow);
    return group;
}

}  // namespace

ShopItemQueueCanvas::ShopItemQueueCanvas() {
    setStyleName(Text("kalvoToolbarBackgroundS"));
    setHeight(HEIGHT);
    setStyle(Text("left"), Value(0));
    setStyle(Text("right"), Value(0));
}

ShopItemQueueCanvas::~ShopItemQueueCanvas() = default;

// Counts tiles until they cover the width left beside the controls, then takes the last one back
// if it sticks out. With tiles of 100 and gaps of 10, a usable width of 320 is filled exactly by
// three tiles, while 300 holds two. The result is at least 1, even when not one tile fits.
int32_t ShopItemQueueCanvas::pageSizeFor(double width) {
    const double tile = ProductItemRenderer::WIDTH;
    const double usable = width < CONTROLS_WIDTH ? 0 : width - CONTROLS_WIDTH;
    int32_t n = 1;
    double total = tile;
    while (total < usable) {
        total += tile + TILE_GAP;
        ++n;
    }
    if (total > tile && total > usable) --n;
    return std::max<int32_t>(n, 1);
}

// Makes the collection when data holds none. The const methods read data directly instead, so
// asking about an empty queue creates nothing.
std::shared_ptr<ArrayCollection> ShopItemQueueCanvas::queue() {
    auto list = data.as<ArrayCollection>();
    if (!list) {
        list = std::make_shared<ArrayCollection>();
        data = Value(std::static_pointer_cast<Object>(list));
    }
    return list;
}

// Can run before the tiles exist, for instance when an item is added early, so the tile list is
// connected only if it is there. While no layout has set a page size, INITIAL_PAGE_SIZE stands in,
// and updateDisplayList() corrects it later.
std::shared_ptr<ArrayCollectionPageableData> ShopItemQueueCanvas::pager() {
    if (!pager_) {
        if (pageSize_ == 0) pageSize_ = INITIAL_PAGE_SIZE;
        pager_ = ArrayCollectionPageableData::create(queue(), pageSize_, true);
        if (tileList_) tileList_->setItemList(pager_->data());
    }
    return pager_;
}

void ShopItemQueueCanvas::createChildren() {
    uikit::Canvas::createChildren();
    tileList_ = IShopProductsTile::create();
    auto& tiles = tileList_->component();
    tiles.setStyle(Text("horizontalGap"), Value(TILE_GAP));
    tileList_->setScrollBarsEnabled(false);
    tileList_->setRowCount(1);
    addChild(std::dynamic_pointer_cast<platform::DisplayObject>(tiles.shared_from_this()));
    prevButton_ = pagingControl(false);
    nextButton_ = pagingControl(true);
    addChild(prevButton_);
    addChild(nextButton_);
    // Needed even though pager() connects the tile list itself: it does so only when it makes the
    // pager, which may have happened before tileList_ existed.
    tileList_->setItemList(pager()->data());

    auto self = weakOf(this);
    listening_.push_back(prevButton_->addEventListener(
        Text(platform::MouseEvent::CLICK), [this](platform::Event&) { pager()->pageBackward(); }, self));
    listening_.push_back(nextButton_->addEventListener(
        Text(platform::MouseEvent::CLICK), [this](platform::Event&) { pager()->pageForward(); }, self));
    listening_.push_back(tiles.addEventListener(
        Text(ShopItemEvent::SHOP_ITEM_MOUSE_DOWN),
        [this](platform::Event& event) {
            request(static_cast<ShopItemEvent&>(event).product, ShopItemQueueEvent::ITEM_CLICKED);
        },
        self));
    listening_.push_back(tiles.addEventListener(
        Text(InventoryItemEvent::REMOVE_INVENTORY_LINE_ITEM),
        [this](platform::Event& event) {
            // The tile's own event ends here; containers further up get the queue's
            // ITEM_REMOVE_CLICKED in its place.
            event.stopPropagation();
            auto item = std::dynamic_pointer_cast<Object>(static_cast<InventoryItemEvent&>(event).productItem);
            request(Value(item), ShopItemQueueEvent::ITEM_REMOVE_CLICKED);
        },
        self));
}

// Sends at most one request for an item until it is added again. Clicks and removals share the
// lock, so a second press, or a removal pressed right after a click, sends nothing. Items that are
// not in the queue are ignored without being locked.
void ShopItemQueueCanvas::request(const Value& item, const char* type) {
    auto lineItem = item.as<ILineItem>();
    if (!lineItem || !hasItem(lineItem)) return;
    if (!lockedItems_.insert(item.asObject().get()).second) return;
    dispatchEvent(std::make_shared<ShopItemQueueEvent>(Text(type), lineItem));
}

void ShopItemQueueCanvas::updateDisplayList(double w, double h) {
    uikit::Canvas::updateDisplayList(w, h);
    const int32_t n = pageSizeFor(w);
    // The pager is told only of a real change, so a layout that fits the same number of tiles
    // leaves its pages alone.
    if (n != pageSize_) {
        pageSize_ = n;
        if (pager_) pager_->setItemsPerPage(n);
    }
    const double tilesWidth = n * ProductItemRenderer::WIDTH + (n - 1) * TILE_GAP;
    if (tileList_) {
        tileList_->setColumnCount(n);
        tileList_->component().move(kControlWidth, (h - ProductItemRenderer::HEIGHT) / 2);
        tileList_->component().setActualSize(tilesWidth + TILE_GAP, ProductItemRenderer::HEIGHT);
    }
    if (prevButton_) {
        prevButton_->move(0, (h - kArrowSize) / 2);
        prevButton_->setActualSize(kControlWidth, kArrowSize);
    }
    if (nextButton_) {
        // Keeps the forward control from sliding over the backward one on a narrow canvas: at a
        // width of 50 it stands at 31, not at 19.
        nextButton_->move(std::max(kControlWidth, w - kControlWidth), (h - kArrowSize) / 2);
        nextButton_->setActualSize(kControlWidth, kArrowSize);
    }
}

// Items are matched by id, not by address, so a different object with the same id counts as the
// queued one. Entries that are not line items are passed over.
int ShopItemQueueCanvas::indexOf(const ILineItem& lineItem) const {
    const auto list = data.as<ArrayCollection>();
    if (!list) return -1;
    const auto& items = list->items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (auto queued = items[i].as<ILineItem>(); queued && queued->id() == lineItem.id()) return static_cast<int>(i);
    return -1;
}

bool ShopItemQueueCanvas::hasItem(const std::shared_ptr<ILineItem>& lineItem) const {
    return lineItem && indexOf(*lineItem) >= 0;
}

bool ShopItemQueueCanvas::hasItems() const {
    const auto list = data.as<ArrayCollection>();
    return list && list->length() > 0;
}

// Puts the newest item first. A null item, or one whose id is already queued, is refused with
// false and changes nothing.
bool ShopItemQueueCanvas::addItem(const std::shared_ptr<ILineItem>& lineItem) {
    if (!lineItem || hasItem(lineItem)) return false;
    auto object = std::dynamic_pointer_cast<Object>(lineItem);
    queue()->addItemAt(Value(object), 0);
    refreshPager();
    // Lifts the lock of an earlier request; otherwise an item that comes back to the queue would
    // no longer react to presses.
    lockedItems_.erase(object.get());
    return true;
}

bool ShopItemQueueCanvas::removeItem(const std::shared_ptr<ILineItem>& lineItem) {
    const int index = lineItem ? indexOf(*lineItem) : -1;
    if (index < 0) return false;
    queue()->removeItemAt(static_cast<std::size_t>(index));
    refreshPager();
    return true;
}

// Returns the removed items in queue order. The index moves on only when nothing was removed,
// because a removal slides the next item into the same place: with two matching items at the
// front, both are taken out at index 0.
std::vector<std::shared_ptr<ILineItem>> ShopItemQueueCanvas::removeItemsBySku(const Text& sku) {
    std::vector<std::shared_ptr<ILineItem>> removed;
    auto list = data.as<ArrayCollection>();
    if (!list) return removed;
    for (std::size_t i = 0; i < list->length();) {
        auto item = list->getItemAt(i).as<ILineItem>();
        if (item && item->product() && item->product()->sku() == sku) {
            removed.push_back(item);
            list->removeItemAt(i);
        } else {
            ++i;
        }
    }
    return removed;
}

// Going through pager() also creates it when needed, so the queue can change before its first
// layout.
void ShopItemQueueCanvas::refreshPager() {
    // The pager follows its list and keeps its page, moved to the last one when the list shrank.
    pager()->refresh();
}

}  // namespace kalvo

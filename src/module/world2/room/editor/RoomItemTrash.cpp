/*
 * Lets a room's items be thrown away through a bin image, a confirmation window and the event that
 * carries the window's outcome. The window takes its list of inventory entries, looks up their
 * products by SKU once it is on stage, and turns each entry into a line item shown by one tile. A
 * tile only asks for its own removal; the window then takes the entry out of both the inventory
 * list and its line items and redraws. Confirming or denying merely dispatches an event, so the
 * deletion itself is left to whoever listens.
 */
#include "module/world2/room/editor/RoomItemTrash.h"

#include <algorithm>
#include <map>
#include <string>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/World2.texts.h"
#include "module/world2/room/ProductsBySku.h"
#include "module/world2/room/editor/RoomItemTrashEvent.h"
#include "module/world2/room/editor/World2RoomEditorMediator.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/util/WeakSelf.h"
#include "uikit/bubbles/IBubble.h"

namespace kalvo {
namespace {

using roommodel::itemsOf;
using roommodel::remoteService;
using roommodel::resultOf;

}  // namespace

// --- events

std::shared_ptr<platform::Event> RoomItemTrashEvent::clone() const {
    // The copy is built with the same type and list, so a listener that receives the clone can
    // still read the items.
    return std::make_shared<RoomItemTrashEvent>(type(), inventoryInfos_);
}

// --- the bin

RoomItemTrashBin::RoomItemTrashBin() {
    setWidth(SIZE);
    setHeight(SIZE);
    setName(Text("roomItemTrashBin"));
    pointer_.push_back(addEventListener(Text(platform::MouseEvent::ROLL_OVER), [this](Event&) { rollOver(); }));
    pointer_.push_back(addEventListener(Text(platform::MouseEvent::ROLL_OUT), [this](Event&) { rollOut(); }));
}

void RoomItemTrashBin::createChildren() {
    Image::createChildren();
    // A plain bin: a lid over a body, filling the 70 x 70 square.
    auto picture = std::make_shared<platform::Shape>();
    auto& g = picture->graphics();
    // The fill with alpha 0 spans the full square, so the picture measures SIZE on both sides
    // although the visible shapes stop short of the edges. With SIZE 70 the lid covers x 8 to 62
    // and y 6 to 14, and the body x 14 to 56 and y 16 to 66.
    g.beginFill(0x000000, 0);
    g.drawRect(0, 0, SIZE, SIZE);
    g.endFill();
    g.beginFill(0x6B7B8C);
    g.drawRect(8, 6, SIZE - 16, 8);
    g.drawRect(14, 16, SIZE - 28, SIZE - 20);
    g.endFill();
    setSource(Value(std::static_pointer_cast<Object>(picture)));
}

// Shows at most one bubble: a second roll-over while bubble_ is set does nothing. The text is
// picked from isFull_ at this moment, so a later change of isFull_ shows only at the next
// roll-over.
void RoomItemTrashBin::rollOver() {
    if (!bubble_.isNullish()) return;
    auto bubbles = bubbleManager();
    if (!bubbles) return;
    const Value limit(static_cast<int32_t>(World2RoomEditorMediator::MAX_TRASH_ITEMS));
    const Text text = isFull_ ? texts::world::roomItemTrashMaxError(limit) : texts::world::roomItemTrashBubble(limit);
    auto self = std::static_pointer_cast<platform::DisplayObjectContainer>(shared_from_this());
    auto made = bubbles->as<IBubbleManager>().createBubble(self, Text("auto"), Value(text));
    bubble_ = Value(std::dynamic_pointer_cast<Object>(made));
    // A null result is reset to the empty value, so the next roll-over tries again.
    if (bubble_.isNullish()) bubble_ = Value();
}

void RoomItemTrashBin::rollOut() {
    if (bubble_.isNullish()) return;
    const Value shown = bubble_;
    // Cleared before the manager is called, so a roll-out arriving during removal finds no bubble
    // and returns.
    bubble_ = Value();
    if (auto bubbles = bubbleManager()) bubbles->call("removeBubble", {shown});
}

// --- a tile of the window

RoomItemTrashTile::RoomItemTrashTile(std::shared_ptr<LineItem> lineItem) : lineItem_(std::move(lineItem)) {
    setWidth(ProductItemRenderer::WIDTH + 6);
}

// Null both without a line item and when the SKU lookup found no product, so callers must check.
std::shared_ptr<IProduct> RoomItemTrashTile::product() const {
    return lineItem_ ? lineItem_->product() : nullptr;
}

void RoomItemTrashTile::createChildren() {
    VBox::createChildren();
    // The shop's tile of the item: its roll-overs carry the product for the editor's bubble.
    productTile_ = std::make_shared<ProductItemRenderer>();
    productTile_->suppressPromoIcon = true;
    // This tile adds its own remove button below, so the renderer's is hidden to avoid showing
    // two.
    productTile_->hideDeleteButton = true;
    if (lineItem_) productTile_->setData(Value(std::static_pointer_cast<Object>(lineItem_)));
    addChild(productTile_);
    remove_ = std::make_shared<platform::Button>();
    remove_->setLabel(Text("x"));
    remove_->setName(Text("removeButton"));
    removeClick_ = remove_->addEventListener(Text(platform::MouseEvent::CLICK),
                                             platform::weakly(this, &RoomItemTrashTile::removeClicked));
    addChild(remove_);
}

// Swaps the raw click for a REMOVE_REQUEST. The click stops here, so containers above the tile do
// not also react to it.
void RoomItemTrashTile::removeClicked(Event& e) {
    e.stopPropagation();
    dispatchEvent(std::make_shared<Event>(Text(REMOVE_REQUEST)));
}

// --- the window

RoomItemTrashWindow::RoomItemTrashWindow() {
    setAutomationName(Text("roomItemTrashWindow"));
    setTitle(texts::world::roomItemTrashTitle());
    setShowCloseButton(true);
    setWidth(WIDTH);
    // The target check ignores the same event bubbling up from a child; otherwise a child's event
    // could reload the products or, below, deny the whole window.
    listeners_.push_back(addEventListener(Text(Event::ADDED_TO_STAGE), [this](Event& e) {
        if (e.target() == this) loadProducts();
    }));
    listeners_.push_back(addEventListener(Text(platform::TitleWindow::CLOSE), [this](Event& e) {
        if (e.target() == this && e.type() == platform::TitleWindow::CLOSE) deny();
    }));
}

void RoomItemTrashWindow::createChildren() {
    KalvoWindow::createChildren();
    auto column = std::make_shared<platform::VBox>();
    column->setPercentWidth(100);
    // The message wraps at the window's width: on one line it would push the buttons out of view.
    auto message = std::make_shared<platform::TextControl>();
    message->setPercentWidth(100);
    message->setText(texts::world::roomItemTrashMessage());
    column->addChild(message);
    rows_ = std::make_shared<platform::VBox>();
    rows_->setPercentWidth(100);
    // Up to four rows of tiles are in view; the list scrolls for more.
    rows_->setMaxHeight(MAX_ROWS * 60.0);
    rows_->setVerticalScrollPolicy(platform::ScrollPolicy::Auto);
    column->addChild(rows_);
    auto buttons = std::make_shared<platform::HBox>();
    confirm_ = std::make_shared<platform::Button>();
    confirm_->setLabel(texts::world::roomItemTrashDelete());
    confirm_->setName(Text("confirmButton"));
    deny_ = std::make_shared<platform::Button>();
    deny_->setLabel(texts::world::roomItemTrashCancel());
    deny_->setName(Text("denyButton"));
    deny_->setStyleName(Text("grey"));
    listeners_.push_back(confirm_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                    platform::weakly(this, &RoomItemTrashWindow::confirm)));
    listeners_.push_back(
        deny_->addEventListener(Text(platform::MouseEvent::CLICK), platform::weakly(this, &RoomItemTrashWindow::deny)));
    buttons->addChild(confirm_);
    buttons->addChild(deny_);
    column->addChild(buttons);
    addChild(column);
    // Line items may have arrived before rows_ existed, in which case buildTiles returned early;
    // this call draws them.
    buildTiles();
}

void RoomItemTrashWindow::loadProducts() {
    // 1. The window starts without line items.
    lineItems_.clear();
    buildTiles();
    // 2. The products of the listed items are looked up by SKU.
    if (!inventoryInfos_ || inventoryInfos_->length() == 0) return;
    std::vector<Text> skus;
    // Entries that are not an InventoryInfo are skipped, here and again when the answer arrives.
    for (const auto& item : inventoryInfos_->items())
        if (auto info = item.as<InventoryInfo>()) skus.push_back(info->sku());
    // 4. Without an answer the window shows no tiles; confirming still hands over the list.
    roommodel::loadProductsBySku(skus, platform::weakly(this, &RoomItemTrashWindow::productsArrived));
}

void RoomItemTrashWindow::productsArrived(const roommodel::ProductsBySku& bySku) {
    // Rebuilt from the list as it stands now, not as it was when requested, so entries removed in
    // the meantime do not come back. Clearing first makes a repeated answer replace the line items
    // instead of doubling them.
    lineItems_.clear();
    if (inventoryInfos_)
        for (const auto& item : inventoryInfos_->items()) {
            auto info = item.as<InventoryInfo>();
            if (!info) continue;
            auto lineItem = std::make_shared<LineItem>();
            if (auto found = bySku.find(info->sku().str()); found != bySku.end()) lineItem->setProduct(found->second);
            // The id is the entry's line item id, not its SKU, so two items of the same product
            // stay separate and can be removed one at a time. An entry without a product still
            // gets a line item.
            lineItem->setId(info->lineItemId());
            lineItems_.push_back(lineItem);
        }
    buildTiles();
}

// Redraws everything from lineItems_, opening a new row whenever the current one holds COLUMNS
// tiles. If COLUMNS were 3, seven line items would give rows of 3, 3 and 1.
void RoomItemTrashWindow::buildTiles() {
    tiles_.clear();
    tileListeners_.clear();
    if (!rows_) return;
    rows_->removeAllChildren();
    std::shared_ptr<platform::HBox> row;
    for (const auto& lineItem : lineItems_) {
        if (!row || row->numChildren() >= COLUMNS) {
            row = std::make_shared<platform::HBox>();
            rows_->addChild(row);
        }
        auto tile = std::make_shared<RoomItemTrashTile>(lineItem);
        // Bound by value into the handler: unlike an index, the id stays right after other line
        // items are erased.
        const int32_t id = lineItem->id();
        tileListeners_.push_back(
            tile->addEventListener(Text(RoomItemTrashTile::REMOVE_REQUEST),
                                   platform::weakly(this, &RoomItemTrashWindow::onRemoveInventoryLineItem, id)));
        tiles_.push_back(tile);
        row->addChild(tile);
    }
}

void RoomItemTrashWindow::onRemoveInventoryLineItem(int32_t lineItemId) {
    // 1. The list is the editor's own: the entry is gone there too.
    if (inventoryInfos_) {
        const auto& items = inventoryInfos_->items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto info = items[i].as<InventoryInfo>();
            if (info && info->lineItemId() == lineItemId) {
                inventoryInfos_->removeItemAt(i);
                // One request removes one entry, and the loop must not go on with indexes that the
                // removal has shifted.
                break;
            }
        }
    }
    // 2. The line item goes from the window.
    auto found = std::find_if(lineItems_.begin(), lineItems_.end(),
                              [&](const auto& lineItem) { return lineItem->id() == lineItemId; });
    // The check matters because erasing end() is undefined behaviour, and there is no match when
    // the id is unknown.
    if (found != lineItems_.end()) lineItems_.erase(found);
    buildTiles();
    // 4. Nothing left to delete: the save this window was opened for does not happen.
    if (!inventoryInfos_ || inventoryInfos_->length() == 0) deny();
}

// Hands over the list as it is now, without the entries removed through tiles. The window does not
// close itself here.
void RoomItemTrashWindow::confirm() {
    dispatchEvent(
        std::make_shared<RoomItemTrashEvent>(Text(RoomItemTrashEvent::ROOM_ITEM_TRASH_CONFIRMED), inventoryInfos_));
}

// Reached from the cancel button, the title bar's close button and the removal of the last entry.
// The event is given no list, so listeners must go by its type.
void RoomItemTrashWindow::deny() {
    dispatchEvent(std::make_shared<RoomItemTrashEvent>(Text(RoomItemTrashEvent::ROOM_ITEM_TRASH_DENIED)));
}

}  // namespace kalvo

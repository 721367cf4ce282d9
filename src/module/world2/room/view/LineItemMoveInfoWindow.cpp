/*
 * Shows one row per moved item, filled from two independent requests: the products, which create
 * the rows, and the stage view, which supplies the room names. load() starts both under a new load
 * number. Either answer may come first, so both handlers end in matchRoomNames, which does nothing
 * until both are there. Rows already on screen pick up their names through the row's change event.
 */
#include "module/world2/room/view/LineItemMoveInfoWindow.h"

#include <algorithm>
#include <map>
#include <string>

#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/World2.texts.h"
#include "module/world2/room/ProductsBySku.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"

namespace kalvo {
namespace {

using roommodel::availableContext;
using roommodel::itemsOf;
using roommodel::resultOf;

}  // namespace

// Raises the event on every call, even when the name is the same.
void LineItemMoveInfoWithLineItem::setRoomName(Text name) {
    roomName_ = std::move(name);
    dispatchEvent(std::make_shared<Event>(Text(ROOM_NAME_CHANGED)));
}

LineItemMoveInfoWithLineItemRenderer::LineItemMoveInfoWithLineItemRenderer(
    std::shared_ptr<LineItemMoveInfoWithLineItem> row)
    : row_(std::move(row)) {
    setPercentWidth(100);
    setHeight(LineItemMoveInfoWindow::ROW_HEIGHT);
}

// The parts join once the row is owned (children are attached through it), as the list makes it.
void LineItemMoveInfoWithLineItemRenderer::createChildren() {
    platform::HBox::createChildren();
    // The shop's tile of the item, which raises the roll-overs the window's owner shows bubbles for.
    tile_ = std::make_shared<ProductItemRenderer>();
    tile_->suppressPromoIcon = true;
    tile_->hideDeleteButton = true;
    // The line item may carry no product, when the product request did not return its SKU.
    if (const auto& lineItem = row_->lineItem()) tile_->setData(Value(std::static_pointer_cast<Object>(lineItem)));
    room_ = std::make_shared<platform::Label>();
    room_->setName(Text("roomLabel"));
    room_->setPercentWidth(100);
    // Covers a name set before this view was built; the listener below covers one that arrives
    // later.
    room_->setText(row_->roomName());
    addChild(tile_);
    addChild(room_);
    // The row keeps this listener, so a strong pointer to the row inside it would be a cycle and
    // neither would be freed. The label is held weakly too, so the row does not keep a removed
    // view's label alive.
    std::weak_ptr<platform::Label> label = room_;
    std::weak_ptr<LineItemMoveInfoWithLineItem> weakRow = row_;
    nameChanged_ =
        row_->addEventListener(Text(LineItemMoveInfoWithLineItem::ROOM_NAME_CHANGED), [label, weakRow](Event&) {
            auto shown = label.lock();
            auto row = weakRow.lock();
            if (shown && row) shown->setText(row->roomName());
        });
}

LineItemMoveInfoWindow::LineItemMoveInfoWindow() {
    setAutomationName(Text("lineItemMoveInfoWindow"));
    setTitle(texts::world::itemsMovedTitle());
    setShowCloseButton(true);
    setWidth(380);
    // The target check ignores the event when it was raised for a component inside the window,
    // which would otherwise start another load.
    added_ = addEventListener(Text(Event::ADDED_TO_STAGE), [this](Event& e) {
        if (e.target() == this) load();
    });
}

void LineItemMoveInfoWindow::createChildren() {
    KalvoWindow::createChildren();
    auto column = std::make_shared<platform::VBox>();
    column->setPercentWidth(100);
    message_ = std::make_shared<platform::Label>();
    message_->setText(texts::world::itemsMovedMessage());
    column->addChild(message_);
    rowBox_ = std::make_shared<platform::VBox>();
    rowBox_->setName(Text("rowBox"));
    rowBox_->setPercentWidth(100);
    // Up to four rows are in view; the list scrolls for more.
    rowBox_->setMaxHeight(MAX_ROWS * ROW_HEIGHT);
    rowBox_->setVerticalScrollPolicy(platform::ScrollPolicy::Auto);
    column->addChild(rowBox_);
    okButton_ = std::make_shared<platform::Button>();
    okButton_->setLabel(texts::world::roomWindowOk());
    okButton_->setName(Text("okButton"));
    ok_ = okButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                      platform::weakly(this, &LineItemMoveInfoWindow::askToClose));
    column->addChild(okButton_);
    addChild(column);
    // Shows rows that arrived before the list box existed; showRows returned early for them.
    showRows();
}

void LineItemMoveInfoWindow::load() {
    // Must come before the requests, since both bind the current number to their answers. If the
    // window is added twice, the loads are 1 and 2, and a late answer bound to 1 no longer equals
    // loadNumber_ and is ignored.
    ++loadNumber_;
    loadStageView();
    loadProducts();
}

void LineItemMoveInfoWindow::loadStageView() {
    // Forgets the previous answer first, so new rows are not matched against old rooms while the
    // request runs.
    stageViewDescription_.reset();
    if (lineItemMoveInfos_.empty()) return;
    // Without an answer the window stays, without room names.
    roommodel::loadStageView(platform::weakly(this, &LineItemMoveInfoWindow::stageViewArrived, loadNumber_));
}

void LineItemMoveInfoWindow::stageViewArrived(int number, const Value& reply) {
    if (number != loadNumber_) return;
    // A reply that holds no stage view leaves this null, and matchRoomNames then returns without
    // naming anything.
    stageViewDescription_ = resultOf(reply).as<StageViewDescription>();
    matchRoomNames();
}

void LineItemMoveInfoWindow::askToClose() {
    dispatchEvent(std::make_shared<Event>(Text("close")));
}

void LineItemMoveInfoWindow::loadProducts() {
    // Empties the visible list at once, so rows of an earlier load do not stay while the new
    // products are fetched, or when there is nothing to report.
    rows_.reset();
    showRows();
    if (lineItemMoveInfos_.empty()) return;
    std::vector<Text> skus;
    for (const auto& item : lineItemMoveInfos_)
        if (auto info = item.as<LineItemMoveInfo>()) skus.push_back(info->sku());
    // Without an answer the window stays, without rows.
    roommodel::loadProductsBySku(skus, platform::weakly(this, &LineItemMoveInfoWindow::productsArrived, loadNumber_));
}

void LineItemMoveInfoWindow::productsArrived(int number, const roommodel::ProductsBySku& bySku) {
    if (number != loadNumber_) return;
    auto rows = std::make_shared<std::vector<std::shared_ptr<LineItemMoveInfoWithLineItem>>>();
    for (const auto& item : lineItemMoveInfos_) {
        auto info = item.as<LineItemMoveInfo>();
        if (!info) continue;
        auto lineItem = std::make_shared<LineItem>();
        auto found = bySku.find(info->sku().str());
        // An unknown SKU still gets its row, with a line item that has an id but no product, so
        // the owner sees that something moved.
        if (found != bySku.end()) lineItem->setProduct(found->second);
        lineItem->setId(info->lineItemId());
        rows->push_back(std::make_shared<LineItemMoveInfoWithLineItem>(info, lineItem));
    }
    rows_ = rows;
    showRows();
    matchRoomNames();
}

// Compares each row's isrn with those of the rooms and takes the first match. A row without a
// match keeps its name as it was, which is empty for a new row. With 3 rows and 10 rooms this
// makes at most 30 comparisons.
void LineItemMoveInfoWindow::matchRoomNames() {
    if (!rows_ || !stageViewDescription_) return;
    const ValueList rooms = itemsOf(Value(std::static_pointer_cast<Object>(stageViewDescription_->rooms())));
    for (const auto& row : *rows_) {
        for (const auto& item : rooms) {
            auto room = item.as<BaseRoomDescription>();
            if (room && room->isrn() == row->lineItemMoveInfo()->isrn()) {
                row->setRoomName(room->name());
                break;
            }
        }
    }
}

void LineItemMoveInfoWindow::showRows() {
    if (!rowBox_) return;
    // Views are rebuilt rather than updated: the old ones go first, so a null row list leaves the
    // box empty.
    rowBox_->removeAllChildren();
    if (!rows_) return;
    for (const auto& row : *rows_) rowBox_->addChild(std::make_shared<LineItemMoveInfoWithLineItemRenderer>(row));
}

}  // namespace kalvo

/*
 * Holds the class descriptions and clone methods of the trash and shop queue events, next to the
 * bin, tile and window classes of the room item trash.
 */
#include "module/world2/view/editor/RoomItemTrash.h"

#include "domain/catalogue/Catalogue.gen.h"
#include "module/world2/view/editor/RoomItemTrashEvent.h"

namespace kalvo {

const ClassInfo& RoomItemTrashEvent::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.world2::RoomItemTrashEvent", .base = &platform::Event::classInfoStatic()});
    return info;
}

std::shared_ptr<platform::Event> RoomItemTrashEvent::clone() const {
    // The copy shares the list with the original, so a change to the list shows in both events.
    return std::make_shared<RoomItemTrashEvent>(type(), inventoryInfos_);
}

const ClassInfo& ShopItemQueueMediatorEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.world::ShopItemQueueMediatorEvent",
                                 .base = &platform::Event::classInfoStatic()});
    return info;
}

std::shared_ptr<platform::Event> ShopItemQueueMediatorEvent::clone() const {
    // Passes the two flags on as well: both default to false in the constructor, so without them
    // the copy of a bubbling event would not bubble.
    return std::make_shared<ShopItemQueueMediatorEvent>(type(), hasItems_, bubbles(), cancelable());
}

RoomItemTrashBin::RoomItemTrashBin() = default;

const ClassInfo& RoomItemTrashBin::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.world2::RoomItemTrashBin", .base = &platform::Image::classInfoStatic()});
    return info;
}

RoomItemTrashTile::RoomItemTrashTile(std::shared_ptr<LineItem> lineItem) : lineItem_(std::move(lineItem)) {}
std::shared_ptr<IProduct> RoomItemTrashTile::product() const { return nullptr; }
void RoomItemTrashTile::createChildren() { VBox::createChildren(); }

RoomItemTrashWindow::RoomItemTrashWindow() = default;
// Writes through the pointer, so whoever else holds the flag can still tell that the window is
// gone.
RoomItemTrashWindow::~RoomItemTrashWindow() { *alive_ = false; }

const ClassInfo& RoomItemTrashWindow::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.world2::RoomItemTrashWindow", .base = &KalvoWindow::classInfoStatic()});
    return info;
}

void RoomItemTrashWindow::createChildren() { KalvoWindow::createChildren(); }
void RoomItemTrashWindow::loadProducts() {}
void RoomItemTrashWindow::onRemoveInventoryLineItem(int32_t) {}
void RoomItemTrashWindow::confirm() {}
void RoomItemTrashWindow::deny() {}

}  // namespace kalvo

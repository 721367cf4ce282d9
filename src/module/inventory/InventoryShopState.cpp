/*
 * Tracks marked items and held ids in two independent lists, each adding an id at most once.
 */
#include "module/inventory/InventoryShopState.h"

#include <algorithm>

#include "domain/catalogue/Catalogue.gen.h"

namespace kalvo {

void InventoryShopState::markLineItem(std::shared_ptr<ILineItem> item) {
    if (!item) return;
    // Must precede the push, or it would erase the new entry too; marking ids 5, 7, 5 leaves 7, 5.
    disableMarkedLineItem(item->id());
    marked_.push_back(std::move(item));
}

void InventoryShopState::disableMarkedLineItem(int32_t lineItemId) {
    std::erase_if(marked_, [lineItemId](const auto& item) { return item->id() == lineItemId; });
}

void InventoryShopState::holdLineItemId(int32_t lineItemId) {
    // Holds are not counted, so one removeHoldLineItem ends any number of holds on an id.
    if (!isItemIdHold(lineItemId)) held_.push_back(lineItemId);
}

void InventoryShopState::removeHoldLineItem(int32_t lineItemId) {
    std::erase(held_, lineItemId);
}

bool InventoryShopState::isItemIdHold(int32_t lineItemId) const {
    return std::find(held_.begin(), held_.end(), lineItemId) != held_.end();
}

}  // namespace kalvo

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kalvo {

class ILineItem;

// What the shops keep per inventory tag while the client runs: the owned items marked to be shown
// to the user, and the ids of owned items held back while they wait in the bar of bought items.
class IInventoryShopState {
public:
    virtual ~IInventoryShopState() = default;

    virtual void markLineItem(std::shared_ptr<ILineItem> item) = 0;
    virtual void disableMarkedLineItem(int32_t lineItemId) = 0;
    virtual bool hasMarkedLineItems() const = 0;
    // The marked items, oldest first.
    virtual std::vector<std::shared_ptr<ILineItem>> markedLineItems() const = 0;

    virtual void holdLineItemId(int32_t lineItemId) = 0;
    virtual void removeHoldLineItem(int32_t lineItemId) = 0;
    virtual void clearHoldItemsList() = 0;
    virtual bool isItemIdHold(int32_t lineItemId) const = 0;
};

}  // namespace kalvo

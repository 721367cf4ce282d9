#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/shop/IInventoryShopState.h"
#include "platform/value/Object.h"

namespace kalvo {

// One tag's marks and held ids. A mark is kept once per item id (a second mark of the same item
// replaces the first); held ids are kept once each, in the order they were held.
class InventoryShopState : public Object, public IInventoryShopState {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void markLineItem(std::shared_ptr<ILineItem> item) override;
    void disableMarkedLineItem(int32_t lineItemId) override;
    bool hasMarkedLineItems() const override { return !marked_.empty(); }
    std::vector<std::shared_ptr<ILineItem>> markedLineItems() const override { return marked_; }

    void holdLineItemId(int32_t lineItemId) override;
    void removeHoldLineItem(int32_t lineItemId) override;
    void clearHoldItemsList() override { held_.clear(); }
    bool isItemIdHold(int32_t lineItemId) const override;

private:
    std::vector<std::shared_ptr<ILineItem>> marked_;
    std::vector<int32_t> held_;
};

}  // namespace kalvo

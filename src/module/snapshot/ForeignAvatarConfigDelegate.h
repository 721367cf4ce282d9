#pragma once

#include <cstdint>
#include <memory>

#include "domain/catalogue/AvatarConfigDelegate.h"

namespace kalvo {
class ShopService;
}

namespace kalvo::snapshot {

// The line-item lookup of another user's avatar configuration: the friend's garments are nobody's
// owned items here, so every SKU becomes a line item of its product (from "ShopService"
// getProductsBySku), not in possession, with a temporary id of the inventory.
class ForeignAvatarConfigDelegate final : public AvatarConfigDelegate,
                                          public std::enable_shared_from_this<ForeignAvatarConfigDelegate> {
public:
    ForeignAvatarConfigDelegate(int32_t profileId, std::shared_ptr<ShopService> shop);

    int32_t profileId() const { return profileId_; }

    // With no SKU at all every slot gets an empty list at once.
    void extractLineItemsFromSkus(Text inventoryTag, std::shared_ptr<Object> compressedSkus,
                                  const Deliveries& deliveries) override;
    // Another user's owned-item ids say nothing here: every slot gets an empty list.
    void extractLineItems(Text inventoryTag, const IdLists& ids, const Deliveries& deliveries) override;

private:
    void productsArrived(const Value& products, const std::vector<std::vector<Text>>& skusBySlot,
                         const Deliveries& deliveries) const;
    static void deliverEmpty(const Deliveries& deliveries);

    int32_t profileId_;
    std::shared_ptr<ShopService> shop_;
};

}  // namespace kalvo::snapshot

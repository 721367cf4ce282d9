#pragma once

#include "framework/shopWorld/controller/WorldShopAssembler.h"

namespace kalvo {

// The room-template shop as "WorldShop" of the stage view or the inventory. It sells no things of
// another user and has no functional items.
class ShopRoomFactory : public WorldShopAssembler {
public:
    static constexpr const char* NO_DIRECT_PURCHASE = "Direct purchase not supported by room shop!";
    static constexpr const char* NOT_SUPPORTED = "Not supported by shop type!";

    ShopRoomFactory();
    ~ShopRoomFactory() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void openShopWithDirectPurchase(std::shared_ptr<Array> skus, Text userName,
                                    std::shared_ptr<AvatarSex> otherSex = nullptr) override;
    void openShopWithFunctionalItemsInventory(bool flag = false) override;

protected:
    std::shared_ptr<ShopMediator> createShopMediator() const override;
    std::shared_ptr<ShopController> createShopController() const override;
    std::shared_ptr<ShopInventoryTagSelectionController> createInventoryTagSelectionController() const override;
};

}  // namespace kalvo

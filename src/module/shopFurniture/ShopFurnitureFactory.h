#pragma once

#include "framework/shopWorld/controller/WorldShopAssembler.h"

namespace kalvo {

// The furniture shop as "WorldShop" of a room or a pet profile window.
class ShopFurnitureFactory : public WorldShopAssembler {
public:
    ShopFurnitureFactory();
    ~ShopFurnitureFactory() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    std::shared_ptr<ShopMediator> createShopMediator() const override;
    std::shared_ptr<ShopController> createShopController() const override;
    std::shared_ptr<ShopInventoryTagSelectionController> createInventoryTagSelectionController() const override;
};

}  // namespace kalvo

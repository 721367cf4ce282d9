#pragma once

#include <memory>
#include <string_view>

#include "callproxy/interfaces/shop/Shop.gen.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The member of "com.kalvo::ShopFactory": hands out product tile lists and pageable catalogue
// data to whoever shows products outside a shop window.
class ShopFactory : public ControllerMediator, public IShopFactory {
public:
    static constexpr std::string_view NAME = "ShopFactory";

    ShopFactory() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IShopFactory::desc}; }
    void initialize() override {}
    void dispose() override {}

    std::shared_ptr<IShopProductsTile> getProductTileList() override;
    std::shared_ptr<AbstractPageableData> getPageableProductData(int32_t pageSize,
                                                                 std::shared_ptr<ArrayCollection> tags, Value sort,
                                                                 std::shared_ptr<AdminType> adminType,
                                                                 int32_t number = 0) override;
};

}  // namespace kalvo

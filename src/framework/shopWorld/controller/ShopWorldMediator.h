#pragma once

#include <memory>
#include <string_view>

#include "framework/shop/controller/ShopMediator.h"

namespace kalvo {

// The shop mediator of both world shops: the hook for the functional-items state, the view's automation name,
// and closing, which in a room, the stage view or the inventory removes only the shop ("WorldShop")
// from its host context.
class ShopWorldMediator : public ShopMediator {
public:
    static constexpr std::string_view AUTOMATION_NAME = "WorldShopCanvas";

    ShopWorldMediator();
    ~ShopWorldMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;
    void openShop(std::shared_ptr<Array> tags = nullptr, bool flag = false) override;

protected:
    // Adds nothing here: the furniture mediator adds the functional-items state with its own view
    // (reading the model's inventory menu class, which the controller set before).
    void addFunctionalItemsState() override;
    void closeResult(const Value& event) override;
    // The name the shop view carries once open.
    virtual std::string_view automationName() const { return AUTOMATION_NAME; }
};

}  // namespace kalvo

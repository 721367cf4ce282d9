#pragma once

#include "framework/shopWorld/controller/ShopWorldMediator.h"

namespace kalvo {

// The furniture shop's mediator: the purchase result while the queue bar is in use. The
// administrators' search state (only for EDIT_OBJECTS or SHOW_DEBUG_INFO) shows the furniture
// results view.
class ShopFurnitureMediator : public ShopWorldMediator {
public:
    ShopFurnitureMediator();
    ~ShopFurnitureMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void purchaseResultImpl(const ValueList& results) override;
    void addShopAdminState() override;
    // The functional items state lists the user's stock of them.
    void addFunctionalItemsState() override;
};

}  // namespace kalvo

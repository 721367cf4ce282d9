#pragma once

#include <string_view>

#include "framework/shopWorld/controller/ShopWorldMediator.h"

namespace kalvo {

// The room-template shop's mediator: no functional-items state, and its own automation name.
class ShopRoomMediator : public ShopWorldMediator {
public:
    static constexpr std::string_view ROOM_AUTOMATION_NAME = "RoomShopCanvas";

    ShopRoomMediator();
    ~ShopRoomMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void addFunctionalItemsState() override {}
    std::string_view automationName() const override { return ROOM_AUTOMATION_NAME; }
};

}  // namespace kalvo

/*
 * Carries a chosen tab's configuration from the dispatcher to its listeners. clone() copies the
 * pointer and not the configuration, so an event and its copy refer to the same object. It neither
 * bubbles nor can be cancelled unless the constructor is told so.
 */
#pragma once

#include <memory>

#include "platform/events/Event.h"
#include "uikit/model/TabConfig.h"

namespace kalvo::giftShop {

// A tab of the gift shop's category bar was chosen: the tab's configuration.
class ShopCategoryChangeEvent : public platform::Event {
public:
    static constexpr const char* SHOP_CATEGORY_CHANGE = "shopCategoryChange";

    ShopCategoryChangeEvent(Text type, TabConfigPtr tabConfig, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), tabConfig(std::move(tabConfig)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<ShopCategoryChangeEvent>(type(), tabConfig, bubbles(), cancelable());
    }

    TabConfigPtr tabConfig;
};

}  // namespace kalvo::giftShop

#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace kalvo {

class ILineItem;

// What the bar of bought items and its fly-ins report: a press on a queued tile, a press on its
// delete button, or a flight that has ended.
class ShopItemQueueEvent : public platform::Event {
public:
    static constexpr const char* ITEM_CLICKED = "ShopItemQueueEvent.ITEM_CLICKED";
    static constexpr const char* ITEM_REMOVE_CLICKED = "ShopItemQueueEvent.ITEM_REMOVE_CLICKED";
    static constexpr const char* SHOP_QUEUE_ANIMATION_COMPLETE = "ShopItemQueueEvent.SHOP_QUEUE_ANIMATION_COMPLETE";

    ShopItemQueueEvent(Text type, std::shared_ptr<ILineItem> lineItem, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), lineItem(std::move(lineItem)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<ShopItemQueueEvent>(type(), lineItem, bubbles(), cancelable());
    }

    std::shared_ptr<ILineItem> lineItem;
};

}  // namespace kalvo

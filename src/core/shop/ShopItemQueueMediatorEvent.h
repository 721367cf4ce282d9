#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace kalvo {

// Raised by the furniture shop's factory whenever its queue of bought items gains an item it did
// not hold (true) or loses its last one (false); the room editor follows it.
class ShopItemQueueMediatorEvent : public platform::Event {
public:
    static constexpr const char* ITEMS_CHANGED = "ShopItemQueueMediatorEvent.ITEMS_CHANGED";

    explicit ShopItemQueueMediatorEvent(Text type, bool hasItems, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), hasItems_(hasItems) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool hasItems() const { return hasItems_; }
    std::shared_ptr<platform::Event> clone() const override;

private:
    bool hasItems_;
};

}  // namespace kalvo

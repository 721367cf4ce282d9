#pragma once

#include "platform/events/Event.h"

namespace kalvo {

// The panel's request to offer the items of the room for direct purchase, under the owner's name.
class DirectPurchaseEvent : public platform::Event {
public:
    static constexpr const char* DIRECT_PURCHASE_ROOM = "directPurchaseRoom";

    DirectPurchaseEvent(Text type, Text userName, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), userName(std::move(userName)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<platform::Event> clone() const override {
        return std::make_shared<DirectPurchaseEvent>(type(), userName, bubbles(), cancelable());
    }

    Text userName;
};

}  // namespace kalvo

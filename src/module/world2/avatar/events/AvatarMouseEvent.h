#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace kalvo {

// How an avatar clip reports the pointer on its figure: a click, and the pointer entering and
// leaving it. No data; it does not bubble unless asked and can be cancelled.
class AvatarMouseEvent : public Event {
public:
    static constexpr const char* CLICK = "AvatarMouseEvent.CLICK";
    static constexpr const char* OVER = "AvatarMouseEvent.OVER";
    static constexpr const char* OUT = "AvatarMouseEvent.OUT";

    explicit AvatarMouseEvent(Text type, bool bubbles = false, bool cancelable = true)
        : Event(std::move(type), bubbles, cancelable) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<AvatarMouseEvent>(type(), bubbles(), cancelable());
    }
};

}  // namespace kalvo

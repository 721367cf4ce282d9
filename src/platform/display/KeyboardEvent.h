#pragma once

#include <cstdint>
#include <memory>

#include "platform/events/Event.h"

namespace kalvo::platform {

// A key on the object with the focus (or the stage).
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    explicit KeyboardEvent(Text type) : Event(std::move(type), true, true) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    uint32_t charCode = 0;
    uint32_t keyCode = 0;
    bool ctrlKey = false, altKey = false, shiftKey = false;

    std::shared_ptr<Event> clone() const override;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::KeyboardEvent;
}  // namespace kalvo

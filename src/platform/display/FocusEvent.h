/*
 * Describes a focus change as an event that bubbles and cannot be cancelled.
 */
#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace kalvo::platform {

class InteractiveObject;

// The keyboard focus moved; relatedObject is the other side.
class FocusEvent : public Event {
public:
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";

    explicit FocusEvent(Text type) : Event(std::move(type), true, false) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // Held weakly, so an event does not keep the other object alive; lock() yields null once that
    // object is gone.
    std::weak_ptr<InteractiveObject> relatedObject;

    std::shared_ptr<Event> clone() const override;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::FocusEvent;
}  // namespace kalvo

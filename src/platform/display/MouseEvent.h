#pragma once

#include <memory>

// The other input events were declared here, and includers still rely on that.
#include "platform/display/FocusEvent.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/TextEvent.h"
#include "platform/events/Event.h"

namespace kalvo::platform {

class InteractiveObject;

// A pointer event. localX/localY are in the target's space, stageX/stageY in the stage's.
class MouseEvent : public Event {
public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* DOUBLE_CLICK = "doubleClick";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";

    explicit MouseEvent(Text type, bool bubbles = true, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    double localX = 0, localY = 0, stageX = 0, stageY = 0;
    bool buttonDown = false, ctrlKey = false, altKey = false, shiftKey = false;
    int delta = 0;
    // The other object of an over/out pair: the one entered or left.
    std::weak_ptr<InteractiveObject> relatedObject;

    std::shared_ptr<Event> clone() const override;

protected:
    // The pointer fields, for the clones of events that extend this one.
    void copyPointerTo(MouseEvent& e) const;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::MouseEvent;
}  // namespace kalvo

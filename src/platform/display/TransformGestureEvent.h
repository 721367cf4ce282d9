#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace kalvo::platform {

class Stage;

// The phases of a gesture: it begins, updates any number of times and ends; "all" is a gesture
// reported in one event.
struct GesturePhase {
    static constexpr const char* BEGIN = "begin";
    static constexpr const char* UPDATE = "update";
    static constexpr const char* END = "end";
    static constexpr const char* ALL = "all";
};

// A two-finger gesture over a display object. scaleX and scaleY are the change of scale since
// the previous event of the same gesture (1: none); localX/localY are the gesture's centre in
// the target's space, stageX/stageY in the stage's.
class TransformGestureEvent : public Event {
public:
    static constexpr const char* GESTURE_ZOOM = "gestureZoom";
    static constexpr const char* GESTURE_PAN = "gesturePan";
    static constexpr const char* GESTURE_ROTATE = "gestureRotate";

    explicit TransformGestureEvent(Text type, bool bubbles = true, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text phase = Text(GesturePhase::ALL);
    double localX = 0, localY = 0, stageX = 0, stageY = 0;
    double scaleX = 1, scaleY = 1, rotation = 0, offsetX = 0, offsetY = 0;
    bool ctrlKey = false, altKey = false, shiftKey = false;

    std::shared_ptr<Event> clone() const override;
};

// A pinch centred on a stage point: a zoom gesture event of the phase, with the scale changes
// since the previous event, dispatched to what the pointer would hit there. No host reports
// pinches; tests and touch adapters make them with this.
void dispatchGestureZoom(Stage& stage, double x, double y, const Text& phase, double scaleX, double scaleY);

}  // namespace kalvo::platform

namespace kalvo {
using platform::dispatchGestureZoom;
using platform::GesturePhase;
using platform::TransformGestureEvent;
}  // namespace kalvo

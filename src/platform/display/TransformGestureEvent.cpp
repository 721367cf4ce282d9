/*
 * Copies gesture events for repeat dispatch and sends a zoom gesture to whatever lies under a
 * stage point.
 */
#include "platform/display/TransformGestureEvent.h"

#include "platform/display/InteractiveObject.h"
#include "platform/display/Stage.h"

namespace kalvo::platform {

std::shared_ptr<Event> TransformGestureEvent::clone() const {
    auto e = std::make_shared<TransformGestureEvent>(type(), bubbles(), cancelable());
    // A field added to the class must be copied here as well, or a second dispatch, which sends a
    // clone, would lose it.
    e->phase = phase;
    e->localX = localX;
    e->localY = localY;
    e->stageX = stageX;
    e->stageY = stageY;
    e->scaleX = scaleX;
    e->scaleY = scaleY;
    e->rotation = rotation;
    e->offsetX = offsetX;
    e->offsetY = offsetY;
    e->ctrlKey = ctrlKey;
    e->altKey = altKey;
    e->shiftKey = shiftKey;
    return e;
}

void dispatchGestureZoom(Stage& stage, double x, double y, const Text& phase, double scaleX, double scaleY) {
    const auto target = stage.hitTarget(x, y);
    auto e = std::make_shared<TransformGestureEvent>(TransformGestureEvent::GESTURE_ZOOM);
    // Converted once, for the hit target: ancestors reached while bubbling read the same
    // localX/localY.
    const Point local = target->globalToLocal({x, y});
    e->phase = phase;
    e->localX = local.x;
    e->localY = local.y;
    e->stageX = x;
    e->stageY = y;
    e->scaleX = scaleX;
    e->scaleY = scaleY;
    target->dispatchEvent(e);
}

}  // namespace kalvo::platform

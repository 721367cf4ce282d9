/*
 * Copies mouse events: clone rebuilds the event with its type and flags, then copyPointerTo fills
 * in the rest. A new pointer field must be added there or clones lose it.
 */
#include "platform/display/MouseEvent.h"

#include "platform/display/InteractiveObject.h"

namespace kalvo::platform {

std::shared_ptr<Event> MouseEvent::clone() const {
    auto e = std::make_shared<MouseEvent>(type(), bubbles(), cancelable());
    copyPointerTo(*e);
    return e;
}

void MouseEvent::copyPointerTo(MouseEvent& e) const {
    e.localX = localX;
    e.localY = localY;
    e.stageX = stageX;
    e.stageY = stageY;
    e.buttonDown = buttonDown;
    e.ctrlKey = ctrlKey;
    e.altKey = altKey;
    e.shiftKey = shiftKey;
    e.delta = delta;
    e.relatedObject = relatedObject;
}

}  // namespace kalvo::platform

#include "platform/ui/DragEvent.h"

#include "platform/display/InteractiveObject.h"

namespace kalvo::platform {

const ClassInfo& DragEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "DragEvent", .base = &MouseEvent::classInfoStatic()});
    return info;
}

std::shared_ptr<Event> DragEvent::clone() const {
    auto e = std::make_shared<DragEvent>(type(), bubbles(), cancelable());
    e->localX = localX;
    e->localY = localY;
    e->stageX = stageX;
    e->stageY = stageY;
    e->buttonDown = buttonDown;
    e->ctrlKey = ctrlKey;
    e->altKey = altKey;
    e->shiftKey = shiftKey;
    e->dragInitiator = dragInitiator;
    e->dragSource = dragSource;
    e->dropped = dropped;
    return e;
}

}  // namespace kalvo::platform

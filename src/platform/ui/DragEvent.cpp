/*
 * Copies a drag event for clone: pointer fields through copyPointerTo, then the drag's own,
 * sharing the same DragSource.
 */
#include "platform/ui/DragEvent.h"

namespace kalvo::platform {

std::shared_ptr<Event> DragEvent::clone() const {
    auto e = std::make_shared<DragEvent>(type(), bubbles(), cancelable());
    copyPointerTo(*e);
    e->dragInitiator = dragInitiator;
    e->dragSource = dragSource;
    e->dropped = dropped;
    return e;
}

}  // namespace kalvo::platform

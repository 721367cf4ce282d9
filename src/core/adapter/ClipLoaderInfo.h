#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/events/EventDispatcher.h"

namespace kalvo {

// What the client knows of a loaded content clip: its root object, the display object that
// holds it, the event channel both sides share, and whether each side lets the other reach
// into its objects.
struct ClipLoaderInfo {
    DisplayObjectPtr content;
    DisplayObjectPtr loader;
    std::shared_ptr<EventDispatcher> sharedEvents;
    bool childAllowsParent = true;
    bool parentAllowsChild = true;
};

using ClipLoaderInfoPtr = std::shared_ptr<ClipLoaderInfo>;

}  // namespace kalvo

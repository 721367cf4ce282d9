#include "module/world2/view/AutomationEvent.h"

namespace kalvo {

const ClassInfo& AutomationEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "AutomationEvent", .base = &Event::classInfoStatic()});
    return info;
}

const ClassInfo& AutomationChangeRoomEvent::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "AutomationChangeRoomEvent", .base = &AutomationEvent::classInfoStatic()});
    return info;
}

const ClassInfo& AutomationShowProfileEvent::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "AutomationShowProfileEvent", .base = &AutomationEvent::classInfoStatic()});
    return info;
}

}  // namespace kalvo

#include "module/world2/view/AutomationEvent.h"
#include "module/world2/view/World2ActionEvent.h"

namespace kalvo {

const ClassInfo& World2ActionEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "World2ActionEvent", .base = &Event::classInfoStatic()});
    return info;
}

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

#include "platform/display/FocusEvent.h"

namespace kalvo::platform {

const ClassInfo& FocusEvent::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "kalvo.platform.events::FocusEvent", .base = &Event::classInfoStatic()});
    return info;
}

std::shared_ptr<Event> FocusEvent::clone() const {
    auto e = std::make_shared<FocusEvent>(type());
    e->relatedObject = relatedObject;
    return e;
}

}  // namespace kalvo::platform

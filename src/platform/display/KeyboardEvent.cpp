#include "platform/display/KeyboardEvent.h"

namespace kalvo::platform {

const ClassInfo& KeyboardEvent::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "kalvo.platform.events::KeyboardEvent", .base = &Event::classInfoStatic()});
    return info;
}

std::shared_ptr<Event> KeyboardEvent::clone() const {
    auto e = std::make_shared<KeyboardEvent>(type());
    e->charCode = charCode;
    e->keyCode = keyCode;
    e->ctrlKey = ctrlKey;
    e->altKey = altKey;
    e->shiftKey = shiftKey;
    return e;
}

}  // namespace kalvo::platform

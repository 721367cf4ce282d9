#include "platform/display/TextEvent.h"

namespace kalvo::platform {

const ClassInfo& TextEvent::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "kalvo.platform.events::TextEvent", .base = &Event::classInfoStatic()});
    return info;
}

}  // namespace kalvo::platform

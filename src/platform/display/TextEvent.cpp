#include "platform/display/TextEvent.h"

namespace kalvo::platform {

const ClassInfo& TextEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "flash.events::TextEvent", .base = &Event::classInfoStatic()});
    return info;
}

}  // namespace kalvo::platform

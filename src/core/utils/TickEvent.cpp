#include "core/utils/TickEvent.h"

namespace kalvo {

const ClassInfo& TickEvent::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.core.utils::TickEvent", .base = &Event::classInfoStatic()});
    return info;
}

}  // namespace kalvo

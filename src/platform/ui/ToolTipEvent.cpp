#include "platform/ui/ToolTipEvent.h"

namespace kalvo::platform {

const ClassInfo& ToolTipEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "ToolTipEvent", .base = &Event::classInfoStatic()});
    return info;
}

}  // namespace kalvo::platform

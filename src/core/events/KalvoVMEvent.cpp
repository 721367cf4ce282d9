#include "core/events/KalvoVMEvent.h"

namespace kalvo {

const ClassInfo& KalvoVMEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.core.events::KalvoVMEvent",
                                 .base = &Event::classInfoStatic()});
    return info;
}

const ClassInfo& KalvoVMDataEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.core.events::KalvoVMDataEvent",
                                 .base = &Event::classInfoStatic()});
    return info;
}

const ClassInfo& KalvoVMArgumentEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.core.events::KalvoVMArgumentEvent",
                                 .base = &Event::classInfoStatic()});
    return info;
}

}  // namespace kalvo

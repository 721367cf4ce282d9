#include "uikit/DataEvent.h"

namespace kalvo {

const ClassInfo& DataEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.uikit::DataEvent", .base = &Event::classInfoStatic()});
    return info;
}

}  // namespace kalvo

#include "core/external/ExternalAvatarEvent.h"

namespace kalvo {

const ClassInfo& ExternalAvatarEvent::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.external::ExternalAvatarEvent", .base = &Event::classInfoStatic()});
    return info;
}

EventPtr ExternalAvatarEvent::clone() const {
    auto copy = std::make_shared<ExternalAvatarEvent>(type());
    copy->alpha = alpha;
    return copy;
}

}  // namespace kalvo

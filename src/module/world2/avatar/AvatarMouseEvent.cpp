#include "module/world2/avatar/AvatarMouseEvent.h"

namespace kalvo {

const ClassInfo& AvatarMouseEvent::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.world2.avatar::AvatarMouseEvent", .base = &Event::classInfoStatic()});
    return info;
}

}  // namespace kalvo

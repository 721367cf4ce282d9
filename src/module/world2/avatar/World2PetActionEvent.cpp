#include "module/world2/avatar/World2PetActionEvent.h"

namespace kalvo {

const ClassInfo& World2PetActionEvent::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.world2::World2PetActionEvent", .base = &Event::classInfoStatic()});
    return info;
}

}  // namespace kalvo

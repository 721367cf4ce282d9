/*
 * Supplies the class record of World2AvatarSleepContainerPartImpl; the function-local static is
 * built on the first call, and later calls return a reference to the same record.
 */
#include "module/world2/objects/World2AvatarSleepContainerPartImpl.h"

namespace kalvo {

const ClassInfo& World2AvatarSleepContainerPartImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2AvatarSleepContainerPartImpl",
        .alias = World2AvatarSleepContainerPart::ALIAS,
        .base = &World2AvatarSleepContainerPart::classInfoStatic(),
        .factory =
            [] { return std::static_pointer_cast<Object>(std::make_shared<World2AvatarSleepContainerPartImpl>()); },
    });
    return info;
}

}  // namespace kalvo

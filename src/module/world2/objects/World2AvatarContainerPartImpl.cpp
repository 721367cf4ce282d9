/*
 * Describes World2AvatarContainerPartImpl to the class system through one static record, whose
 * factory only constructs the part and does not itself call initDefaults.
 */
#include "module/world2/objects/World2AvatarContainerPartImpl.h"

namespace kalvo {

const ClassInfo& World2AvatarContainerPartImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2AvatarContainerPartImpl",
        .alias = World2AvatarContainerPart::ALIAS,
        .base = &World2AvatarContainerPart::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2AvatarContainerPartImpl>()); },
    });
    return info;
}

}  // namespace kalvo

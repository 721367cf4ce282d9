#include "module/world2/avatar/World2AvatarImpl.h"

namespace kalvo {

const ClassInfo& World2AvatarImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2AvatarImpl",
        .alias = World2Avatar::ALIAS,
        .base = &World2Avatar::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2AvatarImpl>()); },
    });
    return info;
}

}  // namespace kalvo

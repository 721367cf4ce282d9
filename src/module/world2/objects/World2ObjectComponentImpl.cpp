#include "module/world2/objects/World2ObjectComponentImpl.h"

namespace kalvo {

const ClassInfo& World2ObjectComponentImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2ObjectComponentImpl",
        .alias = World2ObjectComponent::ALIAS,
        .base = &World2ObjectComponent::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2ObjectComponentImpl>()); },
    });
    return info;
}

}  // namespace kalvo

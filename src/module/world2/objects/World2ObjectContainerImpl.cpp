#include "module/world2/objects/World2ObjectContainerImpl.h"

namespace kalvo {

const ClassInfo& World2ObjectContainerImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2ObjectContainerImpl",
        .alias = World2ObjectContainer::ALIAS,
        .base = &World2ObjectContainer::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2ObjectContainerImpl>()); },
    });
    return info;
}

}  // namespace kalvo

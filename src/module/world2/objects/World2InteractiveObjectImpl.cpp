/*
 * Supplies the class record of World2InteractiveObjectImpl, built on first use from the alias and
 * record of World2InteractiveObject, with a factory for new instances.
 */
#include "module/world2/objects/World2InteractiveObjectImpl.h"

namespace kalvo {

const ClassInfo& World2InteractiveObjectImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2InteractiveObjectImpl",
        .alias = World2InteractiveObject::ALIAS,
        .base = &World2InteractiveObject::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2InteractiveObjectImpl>()); },
    });
    return info;
}

}  // namespace kalvo

/*
 * Supplies the class record of World2DoorObjectImpl, which takes both alias and base from
 * World2LinkObject, the domain class that doors are built on.
 */
#include "module/world2/objects/World2DoorObjectImpl.h"

namespace kalvo {

const ClassInfo& World2DoorObjectImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2DoorObjectImpl",
        .alias = World2LinkObject::ALIAS,
        .base = &World2LinkObject::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2DoorObjectImpl>()); },
    });
    return info;
}

}  // namespace kalvo

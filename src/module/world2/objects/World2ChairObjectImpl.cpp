/*
 * Supplies the class record of World2ChairObjectImpl, which takes its alias and base from
 * World2SeatObject, not from a domain class named after chairs.
 */
#include "module/world2/objects/World2ChairObjectImpl.h"

namespace kalvo {

const ClassInfo& World2ChairObjectImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2ChairObjectImpl",
        .alias = World2SeatObject::ALIAS,
        .base = &World2SeatObject::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2ChairObjectImpl>()); },
    });
    return info;
}

}  // namespace kalvo

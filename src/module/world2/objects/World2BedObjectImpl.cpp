/*
 * Supplies the class record that links World2BedObjectImpl to its domain class World2BedObject,
 * whose own record is fetched while this one is built.
 */
#include "module/world2/objects/World2BedObjectImpl.h"

namespace kalvo {

const ClassInfo& World2BedObjectImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2BedObjectImpl",
        .alias = World2BedObject::ALIAS,
        .base = &World2BedObject::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2BedObjectImpl>()); },
    });
    return info;
}

}  // namespace kalvo

/*
 * Creates the door's class record on first call; alias and base come from World2UserLinkObject, so
 * the wire name differs from the class name.
 */
#include "module/world2/objects/World2UserDoorObjectImpl.h"

namespace kalvo {

const ClassInfo& World2UserDoorObjectImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2UserDoorObjectImpl",
        .alias = World2UserLinkObject::ALIAS,
        .base = &World2UserLinkObject::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2UserDoorObjectImpl>()); },
    });
    return info;
}

}  // namespace kalvo

/*
 * Supplies the class description of the plain room object: its qualified name, alias, base class
 * and a factory that creates an instance.
 */
#include "module/world2/objects/World2ObjectImpl.h"

namespace kalvo {

const ClassInfo& World2ObjectImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2ObjectImpl",
        .alias = World2Object::ALIAS,
        .base = &World2Object::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2ObjectImpl>()); },
    });
    return info;
}

}  // namespace kalvo

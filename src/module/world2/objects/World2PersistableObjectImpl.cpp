#include "module/world2/objects/World2PersistableObjectImpl.h"

namespace kalvo {

const ClassInfo& World2PersistableObjectImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2PersistableObjectImpl",
        .alias = World2PersistableObject::ALIAS,
        .base = &World2PersistableObject::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2PersistableObjectImpl>()); },
    });
    return info;
}

}  // namespace kalvo

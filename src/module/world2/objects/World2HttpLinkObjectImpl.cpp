/*
 * Supplies the single class record of World2HttpLinkObjectImpl, returned by reference and kept in
 * a static so that its address stays the same.
 */
#include "module/world2/objects/World2HttpLinkObjectImpl.h"

namespace kalvo {

const ClassInfo& World2HttpLinkObjectImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2HttpLinkObjectImpl",
        .alias = World2HttpLinkObject::ALIAS,
        .base = &World2HttpLinkObject::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2HttpLinkObjectImpl>()); },
    });
    return info;
}

}  // namespace kalvo

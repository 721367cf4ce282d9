/*
 * Builds one shared class record on the first call: the alias and base of World2Part plus a
 * factory that makes default-constructed parts.
 */
#include "module/world2/objects/World2PartImpl.h"

namespace kalvo {

const ClassInfo& World2PartImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2PartImpl",
        .alias = World2Part::ALIAS,
        .base = &World2Part::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2PartImpl>()); },
    });
    return info;
}

}  // namespace kalvo

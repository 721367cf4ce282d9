/*
 * Builds the class record of World2AdPartImpl once, on first use, taking its base and its alias
 * from the domain class World2AdPart.
 */
#include "module/world2/objects/World2AdPartImpl.h"

namespace kalvo {

const ClassInfo& World2AdPartImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2AdPartImpl",
        .alias = World2AdPart::ALIAS,
        .base = &World2AdPart::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2AdPartImpl>()); },
    });
    return info;
}

}  // namespace kalvo

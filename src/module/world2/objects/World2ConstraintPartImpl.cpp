/*
 * Supplies the class record of World2ConstraintPartImpl, whose factory returns a newly constructed
 * image part as a pointer to the common base Object.
 */
#include "module/world2/objects/World2ConstraintPartImpl.h"

namespace kalvo {

const ClassInfo& World2ConstraintPartImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2ConstraintPartImpl",
        .alias = World2ConstraintPart::ALIAS,
        .base = &World2ConstraintPart::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2ConstraintPartImpl>()); },
    });
    return info;
}

}  // namespace kalvo

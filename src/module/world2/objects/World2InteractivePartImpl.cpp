/*
 * Supplies the class record of World2InteractivePartImpl; its factory constructs the part only, so
 * the starting values need a separate call to initDefaults.
 */
#include "module/world2/objects/World2InteractivePartImpl.h"

namespace kalvo {

const ClassInfo& World2InteractivePartImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2InteractivePartImpl",
        .alias = World2InteractivePart::ALIAS,
        .base = &World2InteractivePart::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2InteractivePartImpl>()); },
    });
    return info;
}

}  // namespace kalvo

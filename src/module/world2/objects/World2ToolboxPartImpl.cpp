/*
 * Holds the toolbox part's class record in a function-local static, so its base record is asked
 * for only when this one is first needed.
 */
#include "module/world2/objects/World2ToolboxPartImpl.h"

namespace kalvo {

const ClassInfo& World2ToolboxPartImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2ToolboxPartImpl",
        .alias = World2ToolboxPart::ALIAS,
        .base = &World2ToolboxPart::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2ToolboxPartImpl>()); },
    });
    return info;
}

}  // namespace kalvo

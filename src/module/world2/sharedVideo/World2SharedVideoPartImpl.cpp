/*
 * Describes the shared video screen part to the class system: its alias, its base class and a
 * factory that makes a fresh instance on each call.
 */
#include "module/world2/sharedVideo/World2SharedVideoPartImpl.h"

namespace kalvo {

const ClassInfo& World2SharedVideoPartImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2SharedVideoPartImpl",
        .alias = World2SharedVideoPart::ALIAS,
        .base = &World2SharedVideoPart::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2SharedVideoPartImpl>()); },
    });
    return info;
}

}  // namespace kalvo

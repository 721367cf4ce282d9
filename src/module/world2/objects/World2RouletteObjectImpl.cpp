/*
 * Describes the roulette object to the class system through a single static record, filled on
 * first use with World2RouletteObject's alias, its base and a factory.
 */
#include "module/world2/objects/World2RouletteObjectImpl.h"

namespace kalvo {

const ClassInfo& World2RouletteObjectImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2RouletteObjectImpl",
        .alias = World2RouletteObject::ALIAS,
        .base = &World2RouletteObject::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2RouletteObjectImpl>()); },
    });
    return info;
}

}  // namespace kalvo

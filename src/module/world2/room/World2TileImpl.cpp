#include "module/world2/room/World2TileImpl.h"

namespace kalvo {

const ClassInfo& World2TileImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2TileImpl",
        .alias = World2Tile::ALIAS,
        .base = &World2Tile::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2TileImpl>()); },
    });
    return info;
}

}  // namespace kalvo

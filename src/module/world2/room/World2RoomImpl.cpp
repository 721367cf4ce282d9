#include "module/world2/room/World2RoomImpl.h"

namespace kalvo {

const ClassInfo& World2RoomImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2RoomImpl",
        .alias = World2Room::ALIAS,
        .base = &World2Room::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2RoomImpl>()); },
    });
    return info;
}

}  // namespace kalvo

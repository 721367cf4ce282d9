#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/room/WorldModelMember.h"

namespace kalvo {

// A plain room object inside a placed container.
class World2ObjectImpl : public World2Object, public WorldModelMember {
public:
    World2ObjectImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

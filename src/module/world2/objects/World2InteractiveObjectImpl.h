#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/room/WorldModelMember.h"

namespace kalvo {

// A room object that reacts to the pointer.
class World2InteractiveObjectImpl : public World2InteractiveObject, public WorldModelMember {
public:
    World2InteractiveObjectImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

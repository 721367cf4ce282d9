#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/room/WorldModelMember.h"

namespace kalvo {

// A room object whose state the server keeps beside the room file.
class World2PersistableObjectImpl : public World2PersistableObject, public WorldModelMember {
public:
    World2PersistableObjectImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

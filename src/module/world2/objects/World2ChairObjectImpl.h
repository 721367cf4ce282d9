#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/RoomKindRules.h"
#include "module/world2/room/WorldModelMember.h"

namespace kalvo {

// A chair: a room object avatars sit on.
class World2ChairObjectImpl : public World2SeatObject, public WorldModelMember {
public:
    World2ChairObjectImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override { roomkinds::initObjectDefaults(*this, Text("ChairObject"), false); }
};

}  // namespace kalvo

#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/RoomKindRules.h"
#include "module/world2/room/WorldModelMember.h"

namespace kalvo {

// A bed: a room object avatars lie on.
class World2BedObjectImpl : public World2BedObject, public WorldModelMember {
public:
    World2BedObjectImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override { roomkinds::initObjectDefaults(*this, Text("BedObject"), false); }
};

}  // namespace kalvo

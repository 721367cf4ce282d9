#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/RoomKindRules.h"
#include "module/world2/room/WorldModelMember.h"

namespace kalvo {

// A roulette table placed in a room.
class World2RouletteObjectImpl : public World2RouletteObject, public WorldModelMember {
public:
    World2RouletteObjectImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override { roomkinds::initObjectDefaults(*this, Text("RouletteObject"), true); }
};

}  // namespace kalvo

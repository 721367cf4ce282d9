#pragma once

#include "domain/room/Room.gen.h"
#include "module/world2/room/WorldModelMember.h"

namespace kalvo {

// The room model: what a decoded room file or room template becomes, and the member "Model"
// of its room context, through which the room's objects reach the room.
class World2RoomImpl : public World2Room, public WorldModelMember {
public:
    World2RoomImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

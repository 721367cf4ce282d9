#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/room/WorldModelMember.h"

namespace kalvo {

// A microphone zone placed in a room.
class World2MicrophoneObjectImpl : public World2MicrophoneObject, public WorldModelMember {
public:
    World2MicrophoneObjectImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

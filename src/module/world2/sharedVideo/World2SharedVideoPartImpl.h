#pragma once

#include "domain/room/RoomObjects.gen.h"

namespace kalvo {

// The shared video screen part of a room object.
class World2SharedVideoPartImpl : public World2SharedVideoPart {
public:
    World2SharedVideoPartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

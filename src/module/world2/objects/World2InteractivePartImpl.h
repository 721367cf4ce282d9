#pragma once

#include "domain/room/RoomObjects.gen.h"

namespace kalvo {

// An interactive part of a room object.
class World2InteractivePartImpl : public World2InteractivePart {
public:
    World2InteractivePartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

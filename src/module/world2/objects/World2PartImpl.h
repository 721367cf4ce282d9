#pragma once

#include "domain/room/RoomObjects.gen.h"

namespace kalvo {

// A graphic part of a room object.
class World2PartImpl : public World2Part {
public:
    World2PartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

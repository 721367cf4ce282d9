#pragma once

#include "domain/room/RoomObjects.gen.h"

namespace kalvo {

// A part that constrains where a room object stands.
class World2ConstraintPartImpl : public World2ConstraintPart {
public:
    World2ConstraintPartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

#pragma once

#include "domain/room/RoomObjects.gen.h"

namespace kalvo {

// The object component of furniture: its containers per facing.
class World2ObjectComponentImpl : public World2ObjectComponent {
public:
    World2ObjectComponentImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

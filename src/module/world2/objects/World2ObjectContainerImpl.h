#pragma once

#include "domain/room/Room.gen.h"

namespace kalvo {

// A placed catalogue item in a room, standing in one facing.
class World2ObjectContainerImpl : public World2ObjectContainer {
public:
    World2ObjectContainerImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

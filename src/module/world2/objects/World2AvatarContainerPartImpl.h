#pragma once

#include "domain/room/RoomObjects.gen.h"

namespace kalvo {

// The seat part of chairs, beds and pet baskets.
class World2AvatarContainerPartImpl : public World2AvatarContainerPart {
public:
    World2AvatarContainerPartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

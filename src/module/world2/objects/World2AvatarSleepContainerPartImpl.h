#pragma once

#include "domain/room/RoomObjects.gen.h"

namespace kalvo {

// The part of a bed where an avatar lies down.
class World2AvatarSleepContainerPartImpl : public World2AvatarSleepContainerPart {
public:
    World2AvatarSleepContainerPartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

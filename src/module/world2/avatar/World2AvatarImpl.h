#pragma once

#include "domain/room/Avatars.gen.h"
#include "module/world2/room/WorldModelMember.h"

namespace kalvo {

// A user's avatar in a room, decoded from the server's room avatar class.
class World2AvatarImpl : public World2Avatar, public WorldModelMember {
public:
    World2AvatarImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

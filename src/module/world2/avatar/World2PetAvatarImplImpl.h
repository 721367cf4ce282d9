#pragma once

#include "domain/room/Avatars.gen.h"
#include "module/world2/room/WorldModelMember.h"

namespace kalvo {

// A pet present in a room.
class World2PetAvatarImplImpl : public World2PetAvatar, public WorldModelMember {
public:
    World2PetAvatarImplImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

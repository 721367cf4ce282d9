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

    // Highest-in-room marks, set by the room model.
    bool isMostFamousUser() const { return isMostFamousUser_; }
    void setIsMostFamousUser(bool value) { isMostFamousUser_ = value; }
    bool hasHighestHomeValueUser() const { return hasHighestHomeValueUser_; }
    void setHasHighestHomeValueUser(bool value) { hasHighestHomeValueUser_ = value; }
    bool isMostSocialUser() const { return isMostSocialUser_; }
    void setIsMostSocialUser(bool value) { isMostSocialUser_ = value; }

private:
    bool isMostFamousUser_ = false;
    bool hasHighestHomeValueUser_ = false;
    bool isMostSocialUser_ = false;
};

}  // namespace kalvo

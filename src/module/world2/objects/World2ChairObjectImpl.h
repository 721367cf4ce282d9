#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/World2SeatObjectModel.h"

namespace kalvo {

// A chair (also a pet basket, by its type): a room object avatars sit on.
class World2ChairObjectImpl : public World2SeatObjectModel<World2SeatObject> {
public:
    World2ChairObjectImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override { roomkinds::initObjectDefaults(*this, Text("ChairObject"), false); }

    // The first seat part of the list, or null.
    std::shared_ptr<World2AvatarContainerPartImpl> getAvatarContainerPart() const {
        return roomobject::firstSeatPart(*this);
    }

protected:
    bool isBed() const override { return false; }
};

}  // namespace kalvo

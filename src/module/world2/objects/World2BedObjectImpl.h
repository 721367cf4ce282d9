#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/World2SeatObjectModel.h"

namespace kalvo {

// A bed: a seat whose sleep part is where an avatar lies.
class World2BedObjectImpl : public World2SeatObjectModel<World2BedObject> {
public:
    World2BedObjectImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override { roomkinds::initObjectDefaults(*this, Text("BedObject"), false); }

    // The first seat part of the list, or null.
    std::shared_ptr<World2AvatarContainerPartImpl> getAvatarSitContainerPart() const {
        return roomobject::firstSeatPart(*this);
    }
    // The first sleep part of the list, or null.
    std::shared_ptr<World2AvatarSleepContainerPartImpl> getAvatarSleepContainerPart() const {
        return roomobject::firstSleepPart(*this);
    }

protected:
    bool isBed() const override { return true; }
};

}  // namespace kalvo

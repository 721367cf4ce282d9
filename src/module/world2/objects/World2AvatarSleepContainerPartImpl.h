/*
 * Defines the sleep part on the same sitter model as the seat part, with one position and one
 * viewpoint instead of two of each.
 */
#pragma once

#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/World2PartModel.h"

namespace kalvo {

// The part of a bed where an avatar lies down.
class World2AvatarSleepContainerPartImpl : public World2SitterPartModel<World2AvatarSleepContainerPart> {
public:
    World2AvatarSleepContainerPartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override {
        // Offset and sleep position are separate points, so moving one leaves the other alone.
        // These values also pass the checks made on a bed.
        roomkinds::initPartDefaults(*this);
        setSleepPosition(std::make_shared<P2D>());
        setSleepViewpoint(0);
    }
    std::shared_ptr<Array> validate() override { return roomkinds::problemsOfSleepPart(*this); }

protected:
    PartDisplayKind displayKind() const override { return PartDisplayKind::AvatarSleepContainer; }
};

}  // namespace kalvo

/*
 * Defines the seat part by giving World2SitterPartModel its starting values, checks and display
 * kind, while the rules themselves stay in roomkinds.
 */
#pragma once

#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/World2PartModel.h"

namespace kalvo {

// The seat part of chairs, beds and pet baskets.
class World2AvatarContainerPartImpl : public World2SitterPartModel<World2AvatarContainerPart> {
public:
    World2AvatarContainerPartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override {
        // A new seat meets problemsOfSeatPart: offset and both positions are separate points,
        // there is no resource, and viewpoint 0 is within the limit of 7.
        roomkinds::initPartDefaults(*this);
        setSitPosition(std::make_shared<P2D>());
        setStandPosition(std::make_shared<P2D>());
        setSitViewpoint(0);
        setStandViewpoint(0);
    }
    std::shared_ptr<Array> validate() override { return roomkinds::problemsOfSeatPart(*this); }

protected:
    PartDisplayKind displayKind() const override { return PartDisplayKind::AvatarContainer; }
};

}  // namespace kalvo

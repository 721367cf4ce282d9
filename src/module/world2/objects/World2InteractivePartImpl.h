#pragma once

#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/World2PartModel.h"

namespace kalvo {

// An interactive part of a room object: its display takes the pointer.
class World2InteractivePartImpl : public World2PartModel<World2InteractivePart> {
public:
    World2InteractivePartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override { roomkinds::initPartDefaults(*this); }
    std::shared_ptr<Array> validate() override { return roomkinds::problemsOfPlainPart(*this); }

protected:
    PartDisplayKind displayKind() const override { return PartDisplayKind::Interactive; }
};

}  // namespace kalvo

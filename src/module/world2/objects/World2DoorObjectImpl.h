#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/EditorFactories.h"
#include "module/world2/objects/World2ObjectModel.h"

namespace kalvo {

// A door: a link object that leads into another room.
class World2DoorObjectImpl : public World2ObjectModel<World2LinkObject>, public EditorFields<World2DoorObjectImpl> {
public:
    World2DoorObjectImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override { roomkinds::initObjectDefaults(*this, Text("DoorObject"), true); }
};

}  // namespace kalvo

#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/World2ObjectModel.h"

namespace kalvo {

// A plain room object inside a placed container.
class World2ObjectImpl : public World2ObjectModel<World2Object> {
public:
    World2ObjectImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override { roomkinds::initObjectDefaults(*this, Text("Object"), false); }
};

}  // namespace kalvo

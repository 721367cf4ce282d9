/*
 * Defines the interactive kind of room object, which adds to World2ObjectModel only its class
 * record and starting values: the type InteractiveObject and no area.
 */
#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/World2ObjectModel.h"

namespace kalvo {

// A room object that reacts to the pointer.
class World2InteractiveObjectImpl : public World2ObjectModel<World2InteractiveObject> {
public:
    World2InteractiveObjectImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override { roomkinds::initObjectDefaults(*this, Text("InteractiveObject"), false); }
};

}  // namespace kalvo

#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/EditorFactories.h"

namespace kalvo {

// An advertising part of a room object; the room editor offers its add editor.
class World2AdPartImpl : public World2AdPart, public EditorFields<World2AdPartImpl> {
public:
    World2AdPartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

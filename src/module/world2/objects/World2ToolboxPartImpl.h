#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/EditorFactories.h"

namespace kalvo {

// A toolbox part of a room object; the room editor offers its add editor.
class World2ToolboxPartImpl : public World2ToolboxPart, public EditorFields<World2ToolboxPartImpl> {
public:
    World2ToolboxPartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

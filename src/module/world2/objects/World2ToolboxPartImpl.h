/*
 * Binds the AddEditorPartImpl template to the toolbox wire class, its problem check and its
 * display kind, passing the class itself so the base knows the concrete type.
 */
#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/AddEditorPartImpl.h"

namespace kalvo {

// A toolbox part of a room object.
class World2ToolboxPartImpl : public AddEditorPartImpl<World2ToolboxPartImpl, World2ToolboxPart,
                                                       roomkinds::problemsOfToolboxPart, PartDisplayKind::Toolbox> {
public:
    World2ToolboxPartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/AddEditorPartImpl.h"

namespace kalvo {

// An advertising part of a room object.
class World2AdPartImpl
    : public AddEditorPartImpl<World2AdPartImpl, World2AdPart, roomkinds::problemsOfAdPart, PartDisplayKind::Ad> {
public:
    World2AdPartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

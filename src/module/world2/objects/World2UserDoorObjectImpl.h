#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/EditorFactories.h"
#include "module/world2/objects/World2ObjectModel.h"

namespace kalvo {

// A door of a user room; its owner edits where it leads.
class World2UserDoorObjectImpl : public World2ObjectModel<World2UserLinkObject>,
                                 public EditorFields<World2UserDoorObjectImpl> {
public:
    World2UserDoorObjectImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override { roomkinds::initObjectDefaults(*this, Text("UserDoorObject"), true); }
};

}  // namespace kalvo

#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/EditorFactories.h"
#include "module/world2/objects/World2ObjectModel.h"

namespace kalvo {

// A room object that opens a web address when clicked.
class World2HttpLinkObjectImpl : public World2ObjectModel<World2HttpLinkObject>,
                                 public EditorFields<World2HttpLinkObjectImpl> {
public:
    World2HttpLinkObjectImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override { roomkinds::initObjectDefaults(*this, Text("HttpLinkObject"), false); }
};

}  // namespace kalvo

/*
 * Defines the web link kind of room object. It starts without an area and puts two checks of its
 * own ahead of those from World2ObjectModel.
 */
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

protected:
    // Its address and window come first.
    void addKindProblems(Array& problems) override {
        // Null and empty texts are reported alike. An object lacking both values gets two texts
        // here, and the base checks still run after them.
        if (clickTag().isNull() || clickTag().empty()) problems.push(Value(Text("object has no clickTag")));
        if (target().isNull() || target().empty()) problems.push(Value(Text("object has no target")));
        World2ObjectModel<World2HttpLinkObject>::addKindProblems(problems);
    }
};

}  // namespace kalvo

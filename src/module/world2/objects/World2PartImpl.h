#pragma once

#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/World2PartModel.h"

namespace kalvo {

// A graphic part of a room object: a repository picture or animation at an offset.
class World2PartImpl : public World2PartModel<World2Part> {
public:
    World2PartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override { roomkinds::initPartDefaults(*this); }
    std::shared_ptr<Array> validate() override { return roomkinds::problemsOfPlainPart(*this); }
    // Only the generic part releases anything: its display, offset, resource, object and
    // transform become none.
    void dispose() {
        setViewComponent(nullptr);
        World2Part::setOffset(nullptr);
        setResource(nullptr);
        setParent(nullptr);
        setTransform(Value());
    }

protected:
    PartDisplayKind displayKind() const override { return PartDisplayKind::Generic; }
};

}  // namespace kalvo

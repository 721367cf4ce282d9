#pragma once

#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/EditorFactories.h"
#include "module/world2/objects/World2PartModel.h"

namespace kalvo {

// An advertising part of a room object; the room editor offers its add editor.
class World2AdPartImpl : public World2PartModel<World2AdPart>, public EditorFields<World2AdPartImpl> {
public:
    World2AdPartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override {
        roomkinds::initPartDefaults(*this);
        setMaxWidth(0);
        setMaxHeight(0);
    }
    std::shared_ptr<Array> validate() override { return roomkinds::problemsOfAdPart(*this); }

protected:
    PartDisplayKind displayKind() const override { return PartDisplayKind::Ad; }
};

}  // namespace kalvo

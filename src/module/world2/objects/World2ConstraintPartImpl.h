#pragma once

#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/RoomKindRules.h"

namespace kalvo {

// The image part: a picture shown within a largest size and clipped by a mask.
class World2ConstraintPartImpl : public World2ConstraintPart {
public:
    World2ConstraintPartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override { roomkinds::initPartDefaults(*this); }
    std::shared_ptr<Array> validate() override { return roomkinds::problemsOfImagePart(*this); }
};

}  // namespace kalvo

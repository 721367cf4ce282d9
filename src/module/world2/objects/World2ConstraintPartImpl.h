#pragma once

#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/World2PartModel.h"

namespace kalvo {

// The image part: a picture chosen by the user, shown within a largest size and clipped by a
// mask.
class World2ConstraintPartImpl : public World2PartModel<World2ConstraintPart> {
public:
    World2ConstraintPartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override { roomkinds::initPartDefaults(*this); }
    std::shared_ptr<Array> validate() override { return roomkinds::problemsOfImagePart(*this); }
    // A part without a mask gets the square (0, 0), (100, 0), (100, 100), (0, 100) first.
    std::shared_ptr<DisplayObject> createPartDisplay() override {
        roomkinds::setDefaultMaskIfNone(*this);
        return World2PartModel<World2ConstraintPart>::createPartDisplay();
    }
    // The constraint part's display is readable by everyone.
    using World2PartModel<World2ConstraintPart>::viewComponent;

protected:
    PartDisplayKind displayKind() const override { return PartDisplayKind::Constraint; }
};

}  // namespace kalvo

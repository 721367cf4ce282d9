#pragma once

#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/World2PartModel.h"

namespace kalvo {

// A quiz part of a room object: it shows no resource of its own.
class World2QuizPartImpl : public World2PartModel<World2QuizPart> {
public:
    World2QuizPartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override { roomkinds::initPartDefaults(*this); }
    std::shared_ptr<Array> validate() override { return roomkinds::problemsOfQuizPart(*this); }

protected:
    PartDisplayKind displayKind() const override { return PartDisplayKind::Quiz; }
};

}  // namespace kalvo

#pragma once

#include "domain/room/RoomObjects.gen.h"

namespace kalvo {

// A quiz part of a room object.
class World2QuizPartImpl : public World2QuizPart {
public:
    World2QuizPartImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/World2ObjectModel.h"

namespace kalvo {

// A picture frame that shows a picture its owner chose.
class World2UserImageObjectImpl : public World2ObjectModel<World2UserImageObject> {
public:
    World2UserImageObjectImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/World2ObjectModel.h"

namespace kalvo {

// A microphone zone placed in a room: a radius and a volume around micPosition, relative to the container.
class World2MicrophoneObjectImpl : public World2ObjectModel<World2MicrophoneObject> {
public:
    World2MicrophoneObjectImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override { roomkinds::initMicrophoneDefaults(*this); }

protected:
    void addKindProblems(Array& problems) override { roomkinds::addMicrophoneProblems(*this, problems); }
};

}  // namespace kalvo

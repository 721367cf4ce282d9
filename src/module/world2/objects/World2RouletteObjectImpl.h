/*
 * Takes its behaviour from the World2ObjectModel skeleton, generic validation included, and adds
 * only a class record and defaults requested with the text "RouletteObject".
 */
#pragma once

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/World2ObjectModel.h"

namespace kalvo {

// A roulette table placed in a room.
class World2RouletteObjectImpl : public World2ObjectModel<World2RouletteObject> {
public:
    World2RouletteObjectImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override { roomkinds::initObjectDefaults(*this, Text("RouletteObject"), true); }
};

}  // namespace kalvo

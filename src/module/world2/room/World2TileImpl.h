#pragma once

#include "domain/room/Room.gen.h"

namespace kalvo {

// A background tile of a room as the client keeps it.
class World2TileImpl : public World2Tile {
public:
    World2TileImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

#pragma once

#include <memory>

#include "domain/room/Room.gen.h"

namespace kalvo {

// A background tile of a room as the client keeps it: a picture at a room position, tied to
// its catalogue item.
class World2TileImpl : public World2Tile {
public:
    World2TileImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Position (0, 0), type BACKGROUND.
    void initDefaults() override;
    // The previous info loses its parent link; the new one names this tile.
    void setInventoryInfo(std::shared_ptr<InventoryInfo> info) override;
    // "position not set", then "resource not set"; empty when both are there.
    std::shared_ptr<Array> validate() override;
};

}  // namespace kalvo

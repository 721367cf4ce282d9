#pragma once

#include "domain/room/Room.api.h"

namespace kalvo {

// The configuration split of a background tile: its inventory link and position, shared with
// the record. The picture is not part of it; it comes with the tile the link leads to.
class World2TileConfigSplit : public virtual IWorld2Tile {
public:
    std::shared_ptr<Object> getConfig(std::shared_ptr<Object> cfg = nullptr) override;
    // The weak flag changes nothing on a tile.
    void applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs = false) override;
};

}  // namespace kalvo

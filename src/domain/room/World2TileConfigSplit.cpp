/*
 * Writes a tile's inventory link and position into its record and takes each back on its own, so a
 * record with just a position moves the tile and keeps its link.
 */
#include "domain/room/World2TileConfigSplit.h"

#include "domain/room/ConfigSplitSupport.h"
#include "domain/room/Geometry.gen.h"

namespace kalvo {

std::shared_ptr<Object> World2TileConfigSplit::getConfig(std::shared_ptr<Object> cfg) {
    auto record = roomconfig::recordToFill<World2TileCfg>(cfg);
    // Passed on even when null, so a reused record reflects this tile and not its earlier owner.
    record->setInventoryInfo(inventoryInfo());
    record->setPosition(position());
    return record;
}

void World2TileConfigSplit::applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs) {
    (void)updateWeakConfigs;
    auto record = roomconfig::recordToApply<World2TileCfg>(cfg);
    if (record->inventoryInfo()) setInventoryInfo(record->inventoryInfo());
    if (record->position()) setPosition(record->position());
}

}  // namespace kalvo

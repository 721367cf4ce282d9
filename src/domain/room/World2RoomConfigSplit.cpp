/*
 * Builds a room's record out of the records of its live tiles and containers, and stores such a
 * record as the room's config before a deep copy.
 */
#include "domain/room/World2RoomConfigSplit.h"

#include "domain/room/ConfigSplitSupport.h"
#include "domain/room/Geometry.gen.h"

namespace kalvo {

std::shared_ptr<Object> World2RoomConfigSplit::getConfig(std::shared_ptr<Object> cfg) {
    auto record = roomconfig::recordToFill<World2RoomCfg>(cfg);
    // Both lists are fetched before the record is written, so a missing one leaves a reused
    // record's lists alone.
    const auto& tiles = roomconfig::requiredList(backgrounds(), "The room", "backgrounds");
    const auto& containers = roomconfig::requiredList(objects(), "The room", "objects");
    record->setBackgrounds(roomconfig::recordsOf(tiles));
    record->setObjects(roomconfig::recordsOf(containers));
    return record;
}

void World2RoomConfigSplit::applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs) {
    (void)cfg;
    (void)updateWeakConfigs;
}

void World2RoomConfigSplit::prepareCopy() {
    // Without live containers getConfig would fail on the missing list, so the config already
    // stored stays as it is.
    if (!objects()) return;
    setConfig(std::static_pointer_cast<World2RoomCfg>(getConfig(nullptr)));
}

}  // namespace kalvo

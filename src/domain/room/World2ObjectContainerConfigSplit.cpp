/*
 * Moves a placed container's state into a configuration record and back, handing its objects on to
 * the shared list helpers. Both directions go through the record helpers first, which supply the
 * typed record.
 */
#include "domain/room/World2ObjectContainerConfigSplit.h"

#include "domain/room/ConfigSplitSupport.h"
#include "domain/room/Geometry.gen.h"

namespace kalvo {

std::shared_ptr<Object> World2ObjectContainerConfigSplit::getConfig(std::shared_ptr<Object> cfg) {
    auto record = roomconfig::recordToFill<World2ObjectContainerCfg>(cfg);
    // The required list is fetched before the setters below run, so they are reached only with a
    // list to read.
    const auto& items = roomconfig::requiredList(objects(), "The container", "objects");
    record->setUid(uid());
    record->setAttitude(attitude());
    record->setInventoryInfo(inventoryInfo());
    record->setPosition(position());
    record->setObjects(roomconfig::recordsOf(items));
    return record;
}

void World2ObjectContainerConfigSplit::applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs) {
    auto record = roomconfig::recordToApply<World2ObjectContainerCfg>(cfg);
    if (!record->uid().empty()) setUid(record->uid());
    if (!record->attitude().empty()) setAttitude(record->attitude());
    // A record without a link or position leaves the container's own in place, so applying it
    // cannot remove either.
    if (record->inventoryInfo()) setInventoryInfo(record->inventoryInfo());
    if (record->position()) setPosition(record->position());
    roomconfig::applyByIndex(record->objects(), objects(), updateWeakConfigs, "objects");
}

}  // namespace kalvo

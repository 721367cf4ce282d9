/*
 * Moves a room object's state into a configuration record and back, with hooks for the fields of
 * special kinds. getConfig fills the given record or one from newConfigRecord, calling
 * writeKindConfig before the generic setters; applyConfig calls applyKindConfig last.
 */
#include "domain/room/World2ObjectConfigSplit.h"

#include "domain/room/ConfigSplitSupport.h"
#include "domain/room/Geometry.gen.h"

namespace kalvo {

std::shared_ptr<World2ObjectCfg> World2ObjectKindConfig::newConfigRecord() const {
    return std::make_shared<World2ObjectCfg>();
}

void World2ObjectKindConfig::writeKindConfig(const std::shared_ptr<World2ObjectCfg>& record) const {
    (void)record;
}

void World2ObjectKindConfig::applyKindConfig(const std::shared_ptr<World2ObjectCfg>& record) {
    (void)record;
}

std::shared_ptr<Object> World2ObjectConfigSplit::getConfig(std::shared_ptr<Object> cfg) {
    // The virtual call lets a kind supply its own record class, which its writeKindConfig then
    // expects.
    auto record = cfg ? roomconfig::recordToFill<World2ObjectCfg>(cfg) : newConfigRecord();
    writeKindConfig(record);
    record->setUid(uid());
    record->setType(type());
    // An object without a parts list has no parts.
    record->setChildren(children() ? roomconfig::recordsOf(*children()) : std::make_shared<ArrayCollection>());
    record->setTooltip(tooltip());
    record->setProperties(properties());
    return record;
}

void World2ObjectConfigSplit::applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs) {
    auto record = roomconfig::recordToApply<World2ObjectCfg>(cfg);
    // getConfig writes empty texts too, but they are skipped here, so a record cannot clear a uid
    // or tooltip.
    if (!record->uid().empty()) setUid(record->uid());
    if (!record->type().empty() && updateWeakConfigs) setType(record->type());
    roomconfig::applyByIndex(record->children(), children(), updateWeakConfigs, "children");
    if (!record->tooltip().empty()) setTooltip(record->tooltip());
    if (record->properties() && updateWeakConfigs) setProperties(record->properties());
    // By now the generic fields are already set, so a failure in this step does not undo them.
    applyKindConfig(record);
}

}  // namespace kalvo

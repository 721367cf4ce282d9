/*
 * Moves per-placement values between the standalone part kinds and their records. getConfig fills
 * the caller's record or a new one, and applyConfig writes back just the values that are set, so a
 * record without values leaves the part as it was. The advertising and toolbox kinds share two
 * templates that differ in the record type alone.
 */
#include "domain/room/World2PartKindConfigSplits.h"

#include <cmath>

#include "domain/room/ConfigSplitSupport.h"
#include "domain/room/Geometry.gen.h"

namespace kalvo {
namespace {

// NaN needs its own test because NaN != 0 is true. So 0 and NaN give false, while 250 and -1 give
// true.
bool isSet(double number) {
    return number != 0 && !std::isnan(number);
}

// Copies all three values without testing them, so an unset size also replaces what a reused
// record held before.
template <class Record>
std::shared_ptr<Object> adRecord(const IWorld2AdPart& part, const std::shared_ptr<Object>& cfg) {
    auto record = roomconfig::recordToFill<Record>(cfg);
    record->setAdConfig(part.adConfig());
    record->setMaxWidth(part.maxWidth());
    record->setMaxHeight(part.maxHeight());
    return record;
}

template <class Record>
void applyAdRecord(IWorld2AdPart& part, const std::shared_ptr<Object>& cfg) {
    // Converted once, before the first setter, so a failure here leaves the part untouched.
    auto record = roomconfig::recordToApply<Record>(cfg);
    if (record->adConfig()) part.setAdConfig(record->adConfig());
    // Each size is judged alone: a record with width 300 and height 0 changes the width and keeps
    // the part's height. A size can therefore not be reset to 0 through a record.
    if (isSet(record->maxWidth())) part.setMaxWidth(record->maxWidth());
    if (isSet(record->maxHeight())) part.setMaxHeight(record->maxHeight());
}

}  // namespace

std::shared_ptr<Object> World2AvatarContainerPartConfigSplit::getConfig(std::shared_ptr<Object> cfg) {
    return roomconfig::recordToFill<World2AvatarContainerPartCfg>(cfg);
}

void World2AvatarContainerPartConfigSplit::applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs) {
    (void)cfg;
    (void)updateWeakConfigs;
}

std::shared_ptr<Object> World2AvatarSleepContainerPartConfigSplit::getConfig(std::shared_ptr<Object> cfg) {
    return roomconfig::recordToFill<World2AvatarSleepContainerPartCfg>(cfg);
}

void World2AvatarSleepContainerPartConfigSplit::applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs) {
    (void)cfg;
    (void)updateWeakConfigs;
}

std::shared_ptr<Object> World2ConstraintPartConfigSplit::getConfig(std::shared_ptr<Object> cfg) {
    auto record = roomconfig::recordToFill<World2ConstraintPartCfg>(cfg);
    record->setResource(resource());
    return record;
}

void World2ConstraintPartConfigSplit::applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs) {
    (void)updateWeakConfigs;
    auto record = roomconfig::recordToApply<World2ConstraintPartCfg>(cfg);
    // A record without a resource leaves the part the one it has, so applying cannot clear it.
    if (record->resource()) setResource(record->resource());
}

std::shared_ptr<Object> World2AdPartConfigSplit::getConfig(std::shared_ptr<Object> cfg) {
    return adRecord<World2AdPartCfg>(*this, cfg);
}

void World2AdPartConfigSplit::applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs) {
    (void)updateWeakConfigs;
    applyAdRecord<World2AdPartCfg>(*this, cfg);
}

std::shared_ptr<Object> World2ToolboxPartConfigSplit::getConfig(std::shared_ptr<Object> cfg) {
    return adRecord<World2ToolboxPartCfg>(*this, cfg);
}

void World2ToolboxPartConfigSplit::applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs) {
    (void)updateWeakConfigs;
    applyAdRecord<World2ToolboxPartCfg>(*this, cfg);
}

}  // namespace kalvo

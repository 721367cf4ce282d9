/*
 * Adds the fields of link objects to the generic object's configuration split by overriding its
 * kind hooks. Each newConfigRecord makes the record class that the matching write and apply steps
 * ask for, so these must be changed together.
 */
#include "domain/room/World2ObjectKindConfigSplits.h"

#include "domain/room/ConfigSplitSupport.h"
#include "domain/room/Geometry.gen.h"

namespace kalvo {

std::shared_ptr<World2ObjectCfg> World2LinkObjectConfigSplit::newConfigRecord() const {
    return std::make_shared<World2LinkObjectCfg>();
}

void World2LinkObjectConfigSplit::writeKindConfig(const std::shared_ptr<World2ObjectCfg>& record) const {
    // The hook receives the generic record type, so the kind's own type has to be obtained before
    // its field can be set.
    roomconfig::recordToApply<World2LinkObjectCfg>(record)->setDestroom(destroom());
}

void World2LinkObjectConfigSplit::applyKindConfig(const std::shared_ptr<World2ObjectCfg>& record) {
    auto own = roomconfig::recordToApply<World2LinkObjectCfg>(record);
    // An empty destination in the record keeps the object's own.
    if (!own->destroom().empty()) setDestroom(own->destroom());
}

// Only the record class is chosen here; no further fields are written or applied for this kind.
std::shared_ptr<World2ObjectCfg> World2UserLinkObjectConfigSplit::newConfigRecord() const {
    return std::make_shared<World2UserLinkObjectCfg>();
}

std::shared_ptr<World2ObjectCfg> World2HttpLinkObjectConfigSplit::newConfigRecord() const {
    return std::make_shared<World2HttpLinkObjectCfg>();
}

void World2HttpLinkObjectConfigSplit::writeKindConfig(const std::shared_ptr<World2ObjectCfg>& record) const {
    auto own = roomconfig::recordToApply<World2HttpLinkObjectCfg>(record);
    own->setClickTag(clickTag());
    own->setTarget(target());
}

void World2HttpLinkObjectConfigSplit::applyKindConfig(const std::shared_ptr<World2ObjectCfg>& record) {
    auto own = roomconfig::recordToApply<World2HttpLinkObjectCfg>(record);
    // The two texts are taken independently: a record with only a target changes the target and
    // keeps the click tag.
    if (!own->clickTag().empty()) setClickTag(own->clickTag());
    if (!own->target().empty()) setTarget(own->target());
}

}  // namespace kalvo

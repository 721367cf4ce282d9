/*
 * Hands back the caller's record or a new empty one; applying a record, even a null one, changes
 * nothing on the part.
 */
#include "domain/room/World2PartConfigSplit.h"

#include "domain/room/Geometry.gen.h"

namespace kalvo {

std::shared_ptr<Object> World2PartConfigSplit::getConfig(std::shared_ptr<Object> cfg) {
    if (cfg) return cfg;
    return std::make_shared<World2PartCfg>();
}

void World2PartConfigSplit::applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs) {
    (void)cfg;
    (void)updateWeakConfigs;
}

}  // namespace kalvo

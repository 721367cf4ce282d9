#pragma once

#include "domain/room/RoomObjects.api.h"

namespace kalvo {

// The configuration split of a room object: uid, type, tooltip, the object's own property map
// (shared with the record) and the records of its parts by index.
class World2ObjectConfigSplit : public virtual IWorld2Object {
public:
    std::shared_ptr<Object> getConfig(std::shared_ptr<Object> cfg = nullptr) override;
    // In order: uid, type (weak only), the parts by index (a failing part is traced and skipped),
    // tooltip, properties (weak only, any map, an empty one too). Empty or absent values in the
    // record leave the object's own.
    void applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs = false) override;
};

}  // namespace kalvo

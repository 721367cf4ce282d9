#pragma once

#include "domain/room/Room.api.h"

namespace kalvo {

// The configuration split of a placed item container: uid, facing, the container's own inventory
// link and position objects (shared with the record), and the records of its objects by index.
class World2ObjectContainerConfigSplit : public virtual IWorld2ObjectContainer {
public:
    // The objects list must be set.
    std::shared_ptr<Object> getConfig(std::shared_ptr<Object> cfg = nullptr) override;
    // Takes only what the record has (a non-empty text, a present object); the weak flag goes on
    // to the objects. An object that fails its record is traced and skipped.
    void applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs = false) override;
};

}  // namespace kalvo

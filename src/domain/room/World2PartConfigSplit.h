#pragma once

#include "domain/room/RoomObjects.api.h"

namespace kalvo {

// The configuration split of a plain part: its record carries nothing. Part kinds with values of
// their own override both operations. IWorld2Part is a virtual base: the seat part's interface
// extends it too.
class World2PartConfigSplit : public virtual IWorld2Part, public IDefaultInitializer {
public:
    // The given record unchanged, or a new World2PartCfg.
    std::shared_ptr<Object> getConfig(std::shared_ptr<Object> cfg = nullptr) override;
    void applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs = false) override;
};

}  // namespace kalvo

#pragma once

#include "domain/room/RoomObjects.api.h"
#include "domain/room/World2ObjectConfigSplit.h"

namespace kalvo {

// A door's record adds its target. A target of none or "" in a record leaves the door's own, so a
// placement without one keeps the product's.
class World2LinkObjectConfigSplit : public virtual World2ObjectKindConfig, public virtual IWorld2LinkObject {
public:
    std::shared_ptr<World2ObjectCfg> newConfigRecord() const override;
    void writeKindConfig(const std::shared_ptr<World2ObjectCfg>& record) const override;
    void applyKindConfig(const std::shared_ptr<World2ObjectCfg>& record) override;
};

// A user door writes a door's fields into a record of its own type.
class World2UserLinkObjectConfigSplit : public virtual World2LinkObjectConfigSplit {
public:
    std::shared_ptr<World2ObjectCfg> newConfigRecord() const override;
};

// A web link's record adds its address and window target, each taken back only when non-empty.
class World2HttpLinkObjectConfigSplit : public virtual World2ObjectKindConfig, public virtual IWorld2HttpLinkObject {
public:
    std::shared_ptr<World2ObjectCfg> newConfigRecord() const override;
    void writeKindConfig(const std::shared_ptr<World2ObjectCfg>& record) const override;
    void applyKindConfig(const std::shared_ptr<World2ObjectCfg>& record) override;
};

}  // namespace kalvo

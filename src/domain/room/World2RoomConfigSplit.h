#pragma once

#include "domain/room/Room.api.h"
#include "runtime/proxy/IDeepCopyHooks.h"

namespace kalvo {

// The configuration split of a room: its record holds the records of its tiles and containers.
// The room itself takes nothing back from a record; its client class rebuilds the content.
class World2RoomConfigSplit : public virtual IWorld2Room, public IDeepCopyHooks {
public:
    // The given record (a World2RoomCfg) or a new one, with new lists of the tiles' and the
    // containers' records; both live lists must be set.
    std::shared_ptr<Object> getConfig(std::shared_ptr<Object> cfg = nullptr) override;
    void applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs = false) override;

    // A copy is written from config, so a room with live content first stores its current state.
    void prepareCopy() override;
};

}  // namespace kalvo

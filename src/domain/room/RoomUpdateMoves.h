#pragma once

#include <cstddef>

#include "platform/value/ArrayCollection.h"

namespace kalvo {

class World2RoomCfg;

// When a room save reports owned items that lie in another room of the user, the containers of
// exactly those owned items leave the update's configuration before it is committed again.
// They are matched by owned-item id: other placed copies of the same product stay.
class RoomUpdateMoves {
public:
    RoomUpdateMoves() = delete;

    // Removes every container record whose inventory link names one of the moved owned items
    // (ids above 0); returns how many left.
    static std::size_t removeMovedContainers(World2RoomCfg& config, const ArrayCollection& lineItemMoveInfos);
};

}  // namespace kalvo

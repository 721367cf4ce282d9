#pragma once

#include <cstdint>
#include <memory>

#include "domain/room/Geometry.fwd.h"
#include "domain/room/Room.fwd.h"
#include "domain/room/RoomObjects.fwd.h"
#include "domain/support/BaseInterfaces.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Value.h"

namespace kalvo {

class InventoryInfo;

// Role interfaces of the room's items that no single wire class's fields give (the accessor
// interfaces of the rooms, tiles, containers, objects and parts are generated from their fields).

// An item the room view orders by depth: frontier is its front line, points relative to
// screenPosition from left to right; an item without one is not depth-sorted. Implementers
// announce "frontierChanged" and "screenPositionChanged".
class IDepthSortable {
public:
    virtual ~IDepthSortable() = default;
    virtual const std::shared_ptr<ArrayCollection>& frontier() const = 0;
    virtual void setFrontier(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<P2D>& screenPosition() const = 0;
    virtual void setScreenPosition(std::shared_ptr<P2D> value) = 0;
};

// A display object that shows one depth-sorted item; its item is fixed when it is made. It
// announces "displayInvalidated" when its drawn content changed.
class IDepthSortedDisplay {
public:
    virtual ~IDepthSortedDisplay() = default;
    virtual std::shared_ptr<IDepthSortable> host() const = 0;
    virtual void setHost(std::shared_ptr<IDepthSortable> value) = 0;
};

// Marks room objects and parts that react to clicks.
class IInteractive {
public:
    virtual ~IInteractive() = default;
};

}  // namespace kalvo

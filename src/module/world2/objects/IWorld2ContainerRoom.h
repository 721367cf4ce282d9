#pragma once

#include <memory>

namespace kalvo {

class PersistenceUtil;

// What the members of a placed item ask of the room model it stands in (the container's parent)
// beyond the room's own fields.
class IWorld2ContainerRoom {
public:
    virtual ~IWorld2ContainerRoom() = default;
    // A public room's items stay where they are: none may be removed.
    virtual bool immutable() const = 0;
    // Present in an own room with an id; it keeps the room's persistable objects.
    virtual const std::shared_ptr<PersistenceUtil>& persistenceUtil() const = 0;
};

}  // namespace kalvo

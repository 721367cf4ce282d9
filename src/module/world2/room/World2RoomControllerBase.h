#pragma once

#include <memory>

namespace kalvo {

class World2RoomImpl;

// What a room loader reports to: the per-room controller of a room change. Writing the room
// starts the room's set-up there; a controller that has been disposed ignores it.
class World2RoomControllerBase {
public:
    virtual ~World2RoomControllerBase() = default;
    virtual void setRoom(std::shared_ptr<World2RoomImpl> room) = 0;
    // Ends the room change that is under way; on a detached controller it changes nothing.
    virtual void cancelRoomChange() = 0;
};

}  // namespace kalvo

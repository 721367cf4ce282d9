#pragma once

#include <functional>
#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

class RoomInfo;
class IWorldBaseAvatar;
class World2RoomImpl;
namespace platform {
class ArrayCollection;
}

// What the world controller sees of any per-room controller: the one of the room the user
// stands in and, during a change, the one of the target. Concrete controllers are context
// members (member name "RoomController" followed by the room id) as well.
class IRoomController {
public:
    virtual ~IRoomController() = default;

    // Called on the controller of the room that is left when a change commits.
    virtual void leaveRoom(Text targetIsrn = Text(""), bool noLeave = false, bool third = false) = 0;
    virtual std::shared_ptr<RoomInfo> roomInfo() const = 0;
    // False while the own avatar still carries the mark of the action it was placed with.
    virtual bool isRoomChangeAccepted() const = 0;
    virtual bool sendNoLeave() const = 0;
    virtual void setSendNoLeave(bool value) = 0;
    virtual void addAvatar(std::shared_ptr<IWorldBaseAvatar> avatar) = 0;
    virtual void enable() = 0;
    virtual void disable() = 0;
    // The room model once the loader has handed it over; null before.
    virtual std::shared_ptr<World2RoomImpl> room() const = 0;
    // Profile ids of the user avatars known in the room, in the order they became known.
    virtual std::shared_ptr<platform::ArrayCollection> roomUserProfileIds() const = 0;
};

// What the world controller sees in addition of a controller of a room on the server.
class INetworkedRoomController : public virtual IRoomController {
public:
    using LeaveCallback = std::function<void(bool isId, Text isrn)>;

    // True once the user has been sent out of the room as blacklisted.
    virtual bool leftBlacklisted() const = 0;
    virtual void setTargetRoom(Text isrn) = 0;
    // Called with (true, own room id) once the controller, removed from its context, has left.
    virtual void setLeaveCallback(LeaveCallback callback) = 0;
    virtual void suggestHelpAtHlo(Text isrn) = 0;
};

// What a per-room controller calls back on the world controller, the member "Model" of the
// world context.
class IRoomChangeHost {
public:
    virtual ~IRoomChangeHost() = default;
    virtual void initiateRoomChange() = 0;
    virtual void commitRoomChange() = 0;
    virtual void cancelRoomChange(Text nonavailableRoom, bool doNotShowChooser = false,
                                  bool noTrgDestruction = false) = 0;
};

}  // namespace kalvo

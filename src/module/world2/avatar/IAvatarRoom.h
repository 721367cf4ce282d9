#pragma once

#include <memory>

#include "domain/room/Room.gen.h"

namespace kalvo {

// What the members of avatars and pets need of the room model they stand in, beyond its wire
// fields. The room model answers it; a room of another kind is no room for them.
class IAvatarRoom {
public:
    virtual ~IAvatarRoom() = default;
    virtual bool isEditing() const = 0;
    // Every item the room waited for is there; the room says "complete" when it gets there.
    virtual bool roomComplete() const = 0;
};

// The parent of an avatar when it is the room model; null when it is none or another room.
inline std::shared_ptr<World2Room> avatarRoomOf(const std::shared_ptr<World2Room>& parent) {
    return dynamic_cast<const IAvatarRoom*>(parent.get()) ? parent : nullptr;
}

}  // namespace kalvo

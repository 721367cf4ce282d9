#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/remoting/AsyncMessage.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

class KalvoVMDataEvent;
class WorldBaseAvatar;

// The room-channel messages a client builds: a new action list of the own avatar or of a pet it
// controls, and the cycle of the own room after a save. Each is the body of a message whose
// type header names it; the room context's "sendMessage" event carries it to the room.
class RoomMessages {
public:
    RoomMessages() = delete;

    static constexpr std::string_view TYPE_HEADER = "KalvoType";
    static constexpr std::string_view ACTION_QUEUE_TYPE = "com.kalvo.domain.ActionQueue";
    static constexpr std::string_view CYCLE_TYPE = "com.kalvo.service.room.cycle";
    static constexpr std::string_view SEND_MESSAGE = "sendMessage";

    // The message for the avatar's new actions, or null when its room has no id (a preview or a
    // room being made). The sender is the avatar's own profile id, or for a pet the signed-on
    // user's.
    static AsyncMessagePtr movementMessage(const WorldBaseAvatar& avatar,
                                           const std::shared_ptr<ArrayCollection>& actions, int32_t signedOnProfileId);

    static AsyncMessagePtr cycleMessage(Text isrn, int32_t signedOnProfileId);

    // Dispatches the event on the context of the avatar's room model, where the room controller
    // publishes it; nothing while the room has no context.
    static void dispatchToRoom(const WorldBaseAvatar& avatar, const std::shared_ptr<KalvoVMDataEvent>& event);

    // A new list from this client for its own avatar or a pet it controls: taken as the queue and
    // played, then sent to the room when the room has an id; a pet is awake again either way.
    static void sendOwnActions(WorldBaseAvatar& avatar, const std::shared_ptr<ArrayCollection>& actions,
                               int32_t signedOnProfileId, bool hasContext,
                               const std::function<void(const std::shared_ptr<KalvoVMDataEvent>&)>& sendToRoom);
};

}  // namespace kalvo

/*
 * Builds the messages about avatar actions and room cycles, and hands events to the room's
 * context. sendOwnActions ties the steps together: the list goes to the avatar's own queue first,
 * then movementMessage wraps it, and the caller's sendToRoom function receives it inside a data
 * event. dispatchToRoom takes such an event and reaches the context through the avatar's parent
 * room.
 */
#include "domain/room/RoomMessages.h"

#include "domain/room/ActionQueue.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Room.gen.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// Both kinds of message are built here, so each has its content in the body and its type name in
// the same header.
AsyncMessagePtr withType(std::string_view type, std::shared_ptr<Object> body) {
    auto message = std::make_shared<AsyncMessage>();
    message->body = Value(std::move(body));
    message->setHeader(RoomMessages::TYPE_HEADER, Value(Text(type)));
    return message;
}

}  // namespace

AsyncMessagePtr RoomMessages::movementMessage(const WorldBaseAvatar& avatar,
                                              const std::shared_ptr<ArrayCollection>& actions,
                                              int32_t signedOnProfileId) {
    const auto room = avatar.parent();
    // An avatar without a parent room is treated like one whose room has no id: the caller gets
    // null and must not send.
    if (!room || room->isrn().empty()) return nullptr;
    auto movement = std::make_shared<MovementMessage>();
    movement->setProfileId(avatar.profileId());
    movement->setType(avatar.type());
    movement->setActions(actions);
    // The pet test goes by the object's class, not by its type text. The profile id in the message
    // stays the pet's own; only the sender differs.
    const bool pet = dynamic_cast<const World2PetAvatar*>(&avatar) != nullptr;
    movement->setSenderId(pet ? signedOnProfileId : toInt32(Value(avatar.profileId())));
    return withType(ACTION_QUEUE_TYPE, movement);
}

AsyncMessagePtr RoomMessages::cycleMessage(Text isrn, int32_t signedOnProfileId) {
    auto cycle = std::make_shared<CycleMessage>();
    cycle->setIsrn(std::move(isrn));
    cycle->setSenderId(signedOnProfileId);
    return withType(CYCLE_TYPE, cycle);
}

void RoomMessages::dispatchToRoom(const WorldBaseAvatar& avatar, const std::shared_ptr<KalvoVMDataEvent>& event) {
    const auto room = avatar.parent();
    const auto* member = dynamic_cast<const INotifier*>(room.get());
    // A missing room makes the cast yield null, so no room, a room that is no notifier, no facade
    // and a null event all end here without a dispatch.
    if (auto facade = member ? member->facade() : nullptr; facade && event) facade->dispatchEvent(event);
}

void RoomMessages::sendOwnActions(WorldBaseAvatar& avatar, const std::shared_ptr<ArrayCollection>& actions,
                                  int32_t signedOnProfileId, bool hasContext,
                                  const std::function<void(const std::shared_ptr<KalvoVMDataEvent>&)>& sendToRoom) {
    ActionQueue::receive(avatar, actions, hasContext);
    if (auto message = movementMessage(avatar, actions, signedOnProfileId); message && sendToRoom)
        sendToRoom(std::make_shared<KalvoVMDataEvent>(Text(SEND_MESSAGE), Value(message)));
    // This stands outside the send condition, so it also runs when no message was built or
    // sendToRoom is empty.
    if (auto* pet = dynamic_cast<World2PetAvatar*>(&avatar)) pet->setTtw(0);
}

}  // namespace kalvo

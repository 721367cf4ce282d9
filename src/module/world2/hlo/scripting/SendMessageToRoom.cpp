/*
 * Goes from the context's model up two parents to the room, then dispatches the message as an
 * event on the room's own context.
 */
#include "module/world2/hlo/scripting/SendMessageToRoom.h"

#include "domain/room/Room.gen.h"
#include "domain/room/RoomMessages.h"
#include "domain/room/RoomObjects.gen.h"
#include "platform/value/Error.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {

Value SendMessageToRoom::exec(const std::shared_ptr<IContextFacade>& facade, Args args) {
    if (!facade) return Value::null();
    auto* object = dynamic_cast<World2Object*>(facade->retrieveProxy(Text("Model")).get());
    if (!object) return Value::null();
    auto container = object->parent();
    auto room = container ? container->parent() : nullptr;
    // A model of another kind is passed over quietly, but a room object without a container or
    // room is an error the script gets to see.
    if (!room) throw Error("sendMessageToRoom: the object " + object->uid() + " is not in a room");
    auto* member = dynamic_cast<INotifier*>(room.get());
    auto roomFacade = member ? member->facade() : nullptr;
    if (!roomFacade) throw Error("sendMessageToRoom: the room of " + object->uid() + " has no context");
    // Without an argument the event is still dispatched, carrying an empty value.
    const Value message = args.empty() ? Value() : args[0];
    roomFacade->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(RoomMessages::SEND_MESSAGE), message));
    return Value::null();
}

}  // namespace kalvo

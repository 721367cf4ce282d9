/*
 * Finds an object's model, its view and the room around it by walking from a context to its named
 * members, or from the object up through container and room. A missing link along the way gives
 * null or false instead of an error, so behaviours can call these helpers while a context is still
 * filling up.
 */
#include "module/world2/objects/composites/CompositeSupport.h"

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/room/Room.gen.h"
#include "module/world2/WorldModelMember.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IMediator.h"
#include "runtime/mvc/INotifier.h"

namespace kalvo::composites {

std::shared_ptr<World2Object> objectOf(const std::shared_ptr<IContextFacade>& context) {
    if (!context) return nullptr;
    return std::dynamic_pointer_cast<World2Object>(context->retrieveProxy(Text(WorldModelMember::MODEL_NAME)));
}

std::shared_ptr<DisplayObject> objectViewOf(const std::shared_ptr<IContextFacade>& context) {
    if (!context) return nullptr;
    auto mediator = std::dynamic_pointer_cast<IMediator>(context->retrieveMediator(Text("Mediator")));
    // A mediator whose view component is not a DisplayObject gives null as well, the same answer
    // as no mediator.
    return mediator ? mediator->getViewComponent().as<DisplayObject>() : nullptr;
}

std::shared_ptr<DisplayObject> roomViewOf(const World2Object& object) {
    auto container = object.parent();
    auto room = container ? container->parent() : nullptr;
    // The room's context is reached through its INotifier side. With no room the cast receives
    // null and yields null, so one test covers both cases.
    auto* member = dynamic_cast<INotifier*>(room.get());
    return member ? objectViewOf(member->facade()) : nullptr;
}

bool inLiveRoom(const World2Object& object) {
    auto container = object.parent();
    auto room = container ? container->parent() : nullptr;
    // A room with an empty isrn does not count as live.
    return room && !room->isrn().empty();
}

void raiseForScripts(const std::shared_ptr<IContextFacade>& context, std::string_view type) {
    if (!context) return;
    context->dispatchEvent(std::make_shared<Event>(Text(type)));
    context->dispatchEvent(std::make_shared<KalvoVMEvent>(Text(KalvoVMEvent::RELAY), Text(type)));
}

void watchBus(const std::shared_ptr<IContextFacade>& context, std::string_view name, bool on) {
    if (!context) return;
    // Looked up on each call, so a registration tried before the bus is available is dropped and
    // not repeated later.
    auto proxy = Contexts::available(WORLD_BUS);
    if (!proxy) return;
    auto bus = proxy->as<IBus>();
    if (on)
        bus.registerInterest(Text(name), context->getContext());
    else
        bus.unregisterInterest(Text(name), context->getContext());
}

}  // namespace kalvo::composites

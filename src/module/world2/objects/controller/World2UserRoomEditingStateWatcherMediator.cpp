/*
 * Carries the room's "editing" state over into the context of one object in that room. On
 * initialize it climbs from the object through its container to the room, listens on the room's
 * context for states being entered and left, and then feeds in the state the room is already in.
 * All three paths meet in roomState, which drops other states and dispatches a plain event in the
 * object's own context.
 */
#include "module/world2/objects/controller/World2UserRoomEditingStateWatcherMediator.h"

#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/WorldModelMember.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

void World2UserRoomEditingStateWatcherMediator::initialize() {
    auto context = facade();
    if (!context) return;
    object_ = std::dynamic_pointer_cast<World2Object>(context->retrieveProxy(Text(WorldModelMember::MODEL_NAME)));
    // An object outside a container or a room has no room state to follow.
    auto container = object_ ? object_->parent() : nullptr;
    auto room = container ? container->parent() : nullptr;
    auto* member = dynamic_cast<WorldModelMember*>(room.get());
    auto roomContext = member ? member->facade() : nullptr;
    if (!roomContext) return;
    roomEvents_.push_back(roomContext->addEventListener(
        Text(KalvoVMEvent::CONTEXT_ENTER_STATE), weakly(&World2UserRoomEditingStateWatcherMediator::stateEvent, true)));
    roomEvents_.push_back(roomContext->addEventListener(
        Text(KalvoVMEvent::CONTEXT_EXIT_STATE), weakly(&World2UserRoomEditingStateWatcherMediator::stateEvent, false)));
    // Runs after the listeners are added because a room already in "editing" has made its
    // announcement earlier: the object would otherwise hear only the exit. Any other current state
    // passes through without an event.
    roomState(roomContext->currentState(), true);
}

void World2UserRoomEditingStateWatcherMediator::stateEvent(bool entered, Event& e) {
    if (auto* state = dynamic_cast<KalvoVMEvent*>(&e)) roomState(state->trgName, entered);
}

void World2UserRoomEditingStateWatcherMediator::roomState(const Text& state, bool entered) {
    auto context = facade();
    if (!context || state.view() != EDITING) return;
    context->dispatchEvent(std::make_shared<Event>(Text(entered ? ENTER_EDITING : EXIT_EDITING)));
}

void World2UserRoomEditingStateWatcherMediator::dispose() {
    roomEvents_.clear();
    object_.reset();
}

}  // namespace kalvo

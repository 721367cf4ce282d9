/*
 * Turns mouse events and status changes of one item into calls on the manager. Clicks and
 * roll-overs end in point, which reads the item's state at that moment and picks a member function
 * from a table. Status changes and the end of display lead to updateState, which raises the
 * context event and then asks the manager for the default icon. registered_, set in initialize and
 * cleared in dispose, gates both paths; complete_ holds status changes back until the display is
 * there.
 */
#include "module/world2/hlo/controller/HLOPointerMediator.h"

#include <algorithm>
#include <iterator>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/hlo/controller/HLOManager.h"
#include "module/world2/hlo/controller/HLOStateIconMediator.h"
#include "module/world2/objects/RoomObjectEvents.h"
#include "module/world2/objects/composites/CompositeInterfaces.h"
#include "platform/display/MouseEvent.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// Climbs from the item to its container and on to the room. A missing link counts as not owned, so
// a help item outside a room is treated like one in someone else's room.
bool ownsRoom(const World2PersistableObject& object) {
    auto container = object.parent();
    auto room = container ? container->parent() : nullptr;
    return room && room->userIsOwner();
}

using Gesture = void (IHLOManager::*)(std::shared_ptr<World2PersistableObject>);

// What hovering over an item and clicking it ask of the manager, by the item's state.
struct Gestures {
    std::string_view state;
    Gesture over;
    Gesture click;
};

// point takes the row whose state matches; a state without a row gets no reaction to hovering or
// clicking. The HELP row applies only in the user's own room.
constexpr Gestures kGestures[] = {
    {HLOState::HELP_VALUE, &IHLOManager::mouseOverDisabledOrHelp, &IHLOManager::clickDisabledOrHelp},
    {HLOState::DISABLED_VALUE, &IHLOManager::mouseOverDisabledOrHelp, &IHLOManager::clickDisabledOrHelp},
    {HLOState::FLOOR_VALUE, &IHLOManager::mouseOverFloorOrIntermediate, &IHLOManager::clickFloorOrIntermediate},
    {HLOState::INTERMEDIATE_VALUE, &IHLOManager::mouseOverFloorOrIntermediate, &IHLOManager::clickFloorOrIntermediate},
    {HLOState::CEILING_VALUE, &IHLOManager::mouseOverCeiling, &IHLOManager::clickCeiling},
    {HLOState::REWARD_ACTIVE_VALUE, &IHLOManager::mouseOverRewardActive, &IHLOManager::clickRewardActive},
    {HLOState::REWARD_EXPIRED_VALUE, &IHLOManager::mouseOverRewardExpired, &IHLOManager::clickRewardExpired},
};

// A help item in someone else's room asks to help its owner.
constexpr Gestures kHelpOther = {HLOState::HELP_VALUE, &IHLOManager::mouseOverHelpOther, &IHLOManager::clickHelpOther};

}  // namespace

// Looked up anew at each use. Null stands for no object or one of another type, and the callers
// then stop.
std::shared_ptr<World2PersistableObject> HLOPointerMediator::item() const {
    auto object = std::dynamic_pointer_cast<World2PersistableObject>(composites::objectOf(facade()));
    return object && object->ptype().view() == TYPE ? object : nullptr;
}

void HLOPointerMediator::initialize() {
    registered_ = true;
    auto context = facade();
    auto object = item();
    if (!context || !object) return;
    object->setExplicitMouseInteractivity(true);
    // The state icon joins first, so it listens for "updateState" before the first one is raised.
    if (!context->retrieveMediator(Text(HLOStateIconMediator::NAME)))
        context->registerMediator(std::make_shared<HLOStateIconMediator>());
    contextClick_ = context->addEventListener(Text(platform::MouseEvent::CLICK), weakly(&HLOPointerMediator::clicked));
    contextOver_ =
        context->addEventListener(Text(platform::MouseEvent::ROLL_OVER), weakly(&HLOPointerMediator::hovered));
    property_ = context->addEventListener(Text("propertyChanged"), weakly(&HLOPointerMediator::propertyChanged));
    listenToView();
    // The item's context completes once its display has: only then is there a place for its icon.
    if (context->currentState().view() == RoomObjectStates::COMPLETE) {
        complete_ = true;
        updateState();
    }
}

void HLOPointerMediator::listenToView() {
    // The three view subscriptions are made together, so an active click subscription stands for
    // all of them and a repeated call adds none.
    if (viewClick_.active()) return;
    view_ = composites::objectViewOf(facade());
    if (!view_) return;
    viewClick_ = view_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(&HLOPointerMediator::clicked));
    viewOver_ = view_->addEventListener(Text(platform::MouseEvent::ROLL_OVER), weakly(&HLOPointerMediator::hovered));
    displayed_ =
        view_->addEventListener(Text(RoomObjectEvents::DISPLAY_COMPLETE), weakly(&HLOPointerMediator::displayComplete));
}

void HLOPointerMediator::propertyChanged(Event& e) {
    auto* args = dynamic_cast<KalvoVMArgumentEvent*>(&e);
    if (!args || args->arguments.empty() || platform::coerceText(args->arguments[0]) != "transients.status") return;
    // A change before completion is not queued: the update made on completion works with the state
    // as it is then.
    if (complete_) updateState();
}

void HLOPointerMediator::displayComplete() {
    // Completion counts once: if initialize already found the context complete, a later display
    // event raises no second update.
    if (complete_) return;
    complete_ = true;
    updateState();
}

void HLOPointerMediator::dispose() {
    // Clearing this first makes updateState, hovered and clicked do nothing from here on, even
    // when called directly.
    registered_ = false;
    viewOver_.reset();
    viewClick_.reset();
    contextClick_.reset();
    contextOver_.reset();
    displayed_.reset();
    property_.reset();
    complete_ = false;
    view_.reset();
}

void HLOPointerMediator::updateState() {
    if (!registered_) return;
    if (auto context = facade()) context->dispatchEvent(std::make_shared<Event>(Text(UPDATE_STATE)));
    auto object = item();
    auto manager = object ? available<IHLOManager>(MANAGER_CONTEXT) : std::nullopt;
    if (manager) manager->displayDefaultStateIcon(object);
}

void HLOPointerMediator::hovered() {
    point(false);
}

void HLOPointerMediator::clicked() {
    point(true);
}

void HLOPointerMediator::point(bool click) {
    auto object = registered_ ? item() : nullptr;
    auto manager = object ? available<IHLOManager>(MANAGER_CONTEXT) : std::nullopt;
    if (!manager) return;
    const Text state = HLOManager::stateOf(*object);
    const auto* found =
        std::find_if(std::begin(kGestures), std::end(kGestures), [&](const Gestures& g) { return state == g.state; });
    if (found == std::end(kGestures)) return;
    // Only HELP depends on the owner. A click on a HELP item first finds clickDisabledOrHelp; in
    // someone else's room the row is swapped and clickHelpOther runs, while a DISABLED item keeps
    // its row there.
    if (state == HLOState::HELP_VALUE && !ownsRoom(*object)) found = &kHelpOther;
    ((*manager).*(click ? found->click : found->over))(object);
}

}  // namespace kalvo

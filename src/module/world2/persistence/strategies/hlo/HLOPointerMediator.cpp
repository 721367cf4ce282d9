/*
 * Turns pointer events and status changes of a functional item into calls on the shared HLO
 * manager. Initialization subscribes to both the item's context and its view, and the two sources
 * lead to the same click and hover handlers. Those handlers read the item's state at that moment
 * and choose the manager call from it. State updates wait until the display is complete; each then
 * raises an event in the item's context before asking the manager for the default icon. Disposal
 * drops the subscriptions and resets the completion flag, so a new start waits for completion
 * again.
 */
#include "module/world2/persistence/strategies/hlo/HLOPointerMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/context/Contexts.h"
#include "core/events/KalvoVMEvent.h"
#include "core/mvc/IContextFacade.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/RoomObjectEvents.h"
#include "module/world2/objects/composites/CompositeSupport.h"
#include "module/world2/persistence/strategies/hlo/HLOManager.h"
#include "module/world2/persistence/strategies/hlo/HLOStateIconMediator.h"
#include "platform/display/MouseEvent.h"
#include "platform/value/Coerce.h"

namespace kalvo {

namespace {

// An item without a container or room counts as not owned, which sends its help state down the
// path for other users.
bool ownsRoom(const World2PersistableObject& object) {
    auto container = object.parent();
    auto room = container ? container->parent() : nullptr;
    return room && room->userIsOwner();
}

}  // namespace

// Looked up from the context on each call instead of being stored. An object whose type names
// another view gives null, and the handlers then do nothing.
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
    // The listeners keep only a weak reference, so a subscription doesn't hold the mediator alive.
    std::weak_ptr<Object> weak = shared_from_this();
    auto self = [weak] { return std::static_pointer_cast<HLOPointerMediator>(weak.lock()); };
    contextClick_ = context->addEventListener(Text(platform::MouseEvent::CLICK), [self](Event&) {
        if (auto s = self()) s->clicked();
    });
    contextOver_ = context->addEventListener(Text(platform::MouseEvent::ROLL_OVER), [self](Event&) {
        if (auto s = self()) s->hovered();
    });
    property_ = context->addEventListener(Text("propertyChanged"), [self](Event& e) {
        auto* args = dynamic_cast<KalvoVMArgumentEvent*>(&e);
        // The first argument names the changed property, and only "transients.status" matters
        // here.
        if (!args || args->arguments.empty() || platform::coerceText(args->arguments[0]) != "transients.status") return;
        auto s = self();
        // A status change before completion needs no update of its own, because completion runs
        // updateState with whatever state holds by then.
        if (s && s->complete_) s->updateState();
    });
    listenToView();
    // The item's context completes once its display has: only then is there a place for its icon.
    if (context->currentState().view() == RoomObjectStates::COMPLETE) {
        // The view's completion event may already have passed, so the first update runs here.
        // Setting the flag first keeps a later event from running it a second time.
        complete_ = true;
        updateState();
    }
}

// An active click subscription means the view is already wired, so a repeated call adds no second
// set of listeners. Without a view nothing is subscribed and the guard stays open.
void HLOPointerMediator::listenToView() {
    if (viewClick_.active()) return;
    view_ = composites::objectViewOf(facade());
    if (!view_) return;
    std::weak_ptr<Object> weak = shared_from_this();
    viewClick_ = view_->addEventListener(Text(platform::MouseEvent::CLICK), [weak](Event&) {
        if (auto s = std::static_pointer_cast<HLOPointerMediator>(weak.lock())) s->clicked();
    });
    viewOver_ = view_->addEventListener(Text(platform::MouseEvent::ROLL_OVER), [weak](Event&) {
        if (auto s = std::static_pointer_cast<HLOPointerMediator>(weak.lock())) s->hovered();
    });
    displayed_ = view_->addEventListener(Text(RoomObjectEvents::DISPLAY_COMPLETE), [weak](Event&) {
        auto s = std::static_pointer_cast<HLOPointerMediator>(weak.lock());
        // Only the first completion counts; later ones leave the state alone.
        if (!s || s->complete_) return;
        s->complete_ = true;
        s->updateState();
    });
}

// Clearing registered_ first turns the handlers and updateState into no-ops, even if one is still
// called during the teardown.
void HLOPointerMediator::dispose() {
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

// The event goes out even when the item or the manager can't be found; only the default icon
// depends on both. Listeners in the item's context therefore hear of the change before the manager
// acts.
void HLOPointerMediator::updateState() {
    if (!registered_) return;
    if (auto context = facade()) context->dispatchEvent(std::make_shared<Event>(Text(UPDATE_STATE)));
    auto object = item();
    auto manager = object ? Contexts::available(MANAGER_CONTEXT) : nullptr;
    if (manager) manager->as<IHLOManager>().displayDefaultStateIcon(object);
}

// Only the help state depends on who owns the room: the owner's hover is treated like one over a
// disabled item, a visitor's has its own call. Floor and intermediate share a call, and a state
// not listed here does nothing.
void HLOPointerMediator::hovered() {
    auto object = registered_ ? item() : nullptr;
    auto manager = object ? Contexts::available(MANAGER_CONTEXT) : nullptr;
    if (!manager) return;
    auto hlo = manager->as<IHLOManager>();
    const Text state = HLOManager::stateOf(*object);
    if (state == HLOState::HELP_VALUE) {
        if (ownsRoom(*object))
            hlo.mouseOverDisabledOrHelp(object);
        else
            hlo.mouseOverHelpOther(object);
    } else if (state == HLOState::DISABLED_VALUE) {
        hlo.mouseOverDisabledOrHelp(object);
    } else if (state == HLOState::FLOOR_VALUE || state == HLOState::INTERMEDIATE_VALUE) {
        hlo.mouseOverFloorOrIntermediate(object);
    } else if (state == HLOState::CEILING_VALUE) {
        hlo.mouseOverCeiling(object);
    } else if (state == HLOState::REWARD_ACTIVE_VALUE) {
        hlo.mouseOverRewardActive(object);
    } else if (state == HLOState::REWARD_EXPIRED_VALUE) {
        hlo.mouseOverRewardExpired(object);
    }
}

// Follows the same choice of states as hovered, so a state added to one usually needs its branch
// in the other. For example, a click on an item in HELP calls clickDisabledOrHelp in the user's
// own room and clickHelpOther elsewhere.
void HLOPointerMediator::clicked() {
    auto object = registered_ ? item() : nullptr;
    auto manager = object ? Contexts::available(MANAGER_CONTEXT) : nullptr;
    if (!manager) return;
    auto hlo = manager->as<IHLOManager>();
    // The state is read at the click, not remembered from the last update, so the call fits the
    // item's present state even if its icon lags behind.
    const Text state = HLOManager::stateOf(*object);
    if (state == HLOState::HELP_VALUE) {
        if (ownsRoom(*object))
            hlo.clickDisabledOrHelp(object);
        else
            hlo.clickHelpOther(object);
    } else if (state == HLOState::DISABLED_VALUE) {
        hlo.clickDisabledOrHelp(object);
    } else if (state == HLOState::FLOOR_VALUE || state == HLOState::INTERMEDIATE_VALUE) {
        hlo.clickFloorOrIntermediate(object);
    } else if (state == HLOState::CEILING_VALUE) {
        hlo.clickCeiling(object);
    } else if (state == HLOState::REWARD_ACTIVE_VALUE) {
        hlo.clickRewardActive(object);
    } else if (state == HLOState::REWARD_EXPIRED_VALUE) {
        hlo.clickRewardExpired(object);
    }
}

}  // namespace kalvo

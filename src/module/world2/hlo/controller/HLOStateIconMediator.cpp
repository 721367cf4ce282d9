/*
 * Follows the item's state and keeps at most one icon for it in the room view. Setup has two
 * steps: initialize checks the item's place and makes the holder mark_, then contextComplete finds
 * the views, makes the resolver and starts listening. Each update runs through updateState, which
 * asks the resolver for a picture and ends in showIcon or hideIcon. seenState_ holds the last
 * state met, lastState_ only one the resolver has answered for, so a repeated update can stop
 * early.
 */
#include "module/world2/hlo/controller/HLOStateIconMediator.h"

#include <cmath>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/hlo/HLOStateIconResolver.h"
#include "module/world2/objects/composites/CompositeInterfaces.h"
#include "module/world2/persistence/strategies/StrategySupport.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IMediator.h"
#include "uikit/bubbles/IWorld2RoomContainer.h"

namespace kalvo {

namespace {

// Goes from the item through its container to the room, then through the room's context to the
// view of its "Mediator" member. Any missing link gives null, and showIcon looks again later.
std::shared_ptr<IWorld2RoomContainer> roomViewOf(const World2Object& object) {
    auto container = object.parent();
    auto room = container ? container->parent() : nullptr;
    auto* member = dynamic_cast<INotifier*>(room.get());
    auto roomContext = member ? member->facade() : nullptr;
    auto mediator =
        roomContext ? std::dynamic_pointer_cast<IMediator>(roomContext->retrieveMediator(Text("Mediator"))) : nullptr;
    if (!mediator) return nullptr;
    const Value view = mediator->getViewComponent();
    return view.isObject() ? std::dynamic_pointer_cast<IWorld2RoomContainer>(view.asObject()) : nullptr;
}

// NaN is a number by type but no usable position, so it is refused and the item's bounds are used
// instead.
bool isCoordinate(const Value& v) {
    return v.isNumber() && !std::isnan(v.asNumber());
}

// A reward that is no longer waiting needs no reminder.
void cancelRewardTimeoutOf(const std::shared_ptr<World2Object>& object) {
    auto item = std::dynamic_pointer_cast<World2PersistableObject>(object);
    auto manager = Contexts::available(contexts::HLOManager);
    if (item && manager) manager->as<IHLOManager>().cancelRewardTimeout(item);
}

}  // namespace

void HLOStateIconMediator::initialize() {
    auto context = facade();
    if (!context) return;
    onComplete_ =
        context->addEventListener(Text(KalvoVMEvent::CONTEXT_COMPLETE), weakly(&HLOStateIconMediator::contextComplete));
    object_ = composites::objectOf(context);
    // Only an item standing in a room with an id gets an icon.
    if (object_ && !composites::inLiveRoom(*object_)) {
        onComplete_.reset();
        object_.reset();
        context->removeMediator(Text(NAME));
        return;
    }
    mark_ = std::make_shared<platform::UIComponent>();
    mark_->setName(Text("mark"));
    mark_->setMouseEnabled(false);
    if (context->initialized()) contextComplete();
}

void HLOStateIconMediator::contextComplete() {
    // An active onUpdate_ means this step has run, so a direct call and the event together set
    // things up only once.
    if (onUpdate_.active() || !facade()) return;
    onComplete_.reset();
    auto context = facade();
    if (!object_) object_ = composites::objectOf(context);
    objectView_ = composites::objectViewOf(context);
    if (object_) {
        roomView_ = roomViewOf(*object_);
        const Text sku = strategy::skuOf(*object_);
        resolver_ = factory_ ? factory_(context, sku) : std::make_shared<HLOStateIconResolver>(sku);
    }
    onUpdate_ = context->addEventListener(Text(UPDATE_STATE), weakly(&HLOStateIconMediator::updateState));
}

void HLOStateIconMediator::updateState() {
    if (!object_ || !resolver_) return;
    const auto& transients = object_->transients();
    const Value* found = transients ? transients->members().find("status") : nullptr;
    auto status = found ? found->as<HLObjectStatus>() : nullptr;
    if (!status || !status->state()) return;
    const std::string state = status->state()->val().str();
    // lastState_ is emptied for REWARD_ACTIVE and cannot tell that the item leaves it, so
    // seenState_ does. From REWARD_ACTIVE to FLOOR the timeout is cancelled once; a second FLOOR
    // update finds FLOOR as the state before and cancels nothing.
    const std::string before = std::exchange(seenState_, state);
    if (before == HLOState::REWARD_ACTIVE_VALUE && state != before) cancelRewardTimeoutOf(object_);
    if (lastState_ && *lastState_ == state) return;
    const bool noIcon = state == HLOState::REWARD_ACTIVE_VALUE || state == HLOState::HELP_VALUE ||
                        (state == HLOState::DISABLED_VALUE && status->helpDelta() > HLObjectStatus::NO_HELP_DELTA);
    if (noIcon) {
        hideIcon();
        // Forgetting the state lets its icon come back: after FLOOR, HELP, FLOOR the last update
        // would otherwise match lastState_ and return with the icon still hidden.
        lastState_.reset();
        return;
    }
    platform::DisplayObjectPtr icon;
    try {
        icon = resolver_->getHLOStateIcon(Text(state));
    } catch (ItemPendingError& pending) {
        // Asked again once the picture is there (or known to be missing).
        pending.addResponder(responder(&HLOStateIconMediator::updateState, &HLOStateIconMediator::updateState));
        hideIcon();
        return;
    }
    // Set only once the resolver has answered. While a picture is pending the new state is not
    // recorded, so the repeated call gets past the check above and asks again.
    lastState_ = state;
    if (icon)
        showIcon(icon);
    else
        hideIcon();
}

bool HLOStateIconMediator::iconShown() const {
    return mark_ && mark_->parentRaw() != nullptr;
}

void HLOStateIconMediator::showIcon(const platform::DisplayObjectPtr& icon) {
    // The room's view may come after the item's context completed.
    if (!roomView_ && object_) roomView_ = roomViewOf(*object_);
    if (!objectView_) objectView_ = composites::objectViewOf(facade());
    if (!mark_ || !roomView_) return;
    // The holder has at most one picture: the same one is kept, a different one replaces it.
    if (mark_->numChildren() > 0 && mark_->getChildAt(0) != icon) mark_->removeChildren();
    if (mark_->numChildren() == 0) mark_->addChild(icon);
    const platform::Point at = iconPosition();
    mark_->move(at.x, at.y);
    if (!iconShown()) roomView_->addBubble(mark_);
}

// Both ways end in the room view's coordinates. The anchor counts only when both numbers and the
// clip are present; it is converted from the clip through global coordinates. Otherwise bounds
// with x 100, y 40 and width 60 give the point 130, 40.
platform::Point HLOStateIconMediator::iconPosition() const {
    auto room = std::dynamic_pointer_cast<platform::DisplayObject>(roomView_);
    auto context = facade();
    if (!room || !context) return {};
    const Value anchorX = context->getValue("anchorX");
    const Value anchorY = context->getValue("anchorY");
    const Value adoptee = context->getValue("adoptee");
    auto clip = adoptee.isObject() ? std::dynamic_pointer_cast<platform::DisplayObject>(adoptee.asObject()) : nullptr;
    if (isCoordinate(anchorX) && isCoordinate(anchorY) && clip)
        return room->globalToLocal(clip->localToGlobal({anchorX.asNumber(), anchorY.asNumber()}));
    if (!objectView_) return {};
    const auto bounds = objectView_->getBounds(room.get());
    return {bounds.x + bounds.width / 2, bounds.y};
}

void HLOStateIconMediator::hideIcon() {
    if (iconShown() && roomView_) roomView_->removeBubble(mark_);
}

void HLOStateIconMediator::dispose() {
    onComplete_.reset();
    onUpdate_.reset();
    // Needs mark_ and roomView_, so it runs before they are reset; otherwise the holder would stay
    // in the room view's layer. The subscriptions are gone by now, so no further event shows the
    // icon again.
    hideIcon();
    resolver_.reset();
    objectView_.reset();
    roomView_.reset();
    object_.reset();
    mark_.reset();
}

}  // namespace kalvo

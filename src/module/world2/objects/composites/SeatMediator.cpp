/*
 * Seats an avatar on a chair or on the sit part of a bed, and stands it up again. When the model
 * reports a sitter, the avatar's clip moves into the part's display and both are shifted to the
 * sit position; standing up goes the other way, through an idle action at the stand position. The
 * helpers in the seating namespace are shared with the bed mediator, so a change to them affects
 * lying down too. The interactive variant only sends the own avatar towards the seat; the seating
 * itself follows from the model's event.
 */
#include "module/world2/objects/composites/SeatMediator.h"

#include <cmath>
#include <numbers>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/room/Avatars.gen.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/WorldModelMember.h"
#include "module/world2/objects/IActionQueueExecutor.h"
#include "module/world2/objects/World2AvatarContainerPartImpl.h"
#include "module/world2/objects/World2BedObjectImpl.h"
#include "module/world2/objects/World2ChairObjectImpl.h"
#include "module/world2/objects/controller/World2ObjectMediator.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MouseEvent.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/logging/Trazer.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IMediator.h"

namespace kalvo {

namespace seating {

// Turns a viewpoint number into radians: 3 gives 0, 5 gives a quarter turn (pi / 2), 0 gives -3 pi
// / 4 and 7 gives pi. Anything that is not a whole number from 0 to 7, such as 2.5 or 8, gives 0.
double fixSitRoll(double roll) {
    // Viewpoints run clockwise from north-west in eighths of a turn; east is 0.
    if (roll < 0 || roll > 7 || std::floor(roll) != roll) return 0;
    return (roll - 3) * std::numbers::pi / 4;
}

std::shared_ptr<IContextFacade> contextOf(const Object* model) {
    return contextOfModel(model);
}

// Null when the avatar has no context or no mediator in it; moveInto accepts that and does
// nothing.
std::shared_ptr<DisplayObject> sitterClip(const IWorldBaseAvatar& sitter) {
    auto context = contextOf(dynamic_cast<const Object*>(&sitter));
    auto member = context
                      ? std::dynamic_pointer_cast<IMediator>(context->retrieveMediator(Text("World2AvatarMediator")))
                      : nullptr;
    return member ? member->getViewComponent().as<DisplayObject>() : nullptr;
}

// Carries the part's stand position from the object's view through global coordinates into the
// room's view, then makes it relative to the object's position. A room point of (340, 260) with
// the object at (300, 200) gives (40, 60). Null without a room view or a stand position.
std::shared_ptr<P2D> standPoint(const IWorld2AvatarContainerPart& part, const World2Object& object,
                                const DisplayObject& objectView) {
    auto container = object.parent();
    auto room = container ? container->parent() : nullptr;
    auto roomContext = contextOf(room.get());
    auto roomMediator =
        roomContext ? std::dynamic_pointer_cast<IMediator>(roomContext->retrieveMediator(Text("Mediator"))) : nullptr;
    auto roomView = roomMediator ? roomMediator->getViewComponent().as<DisplayObject>() : nullptr;
    if (!roomView || !part.standPosition()) return nullptr;
    const Point global = objectView.localToGlobal(Point{part.standPosition()->x(), part.standPosition()->y()});
    const Point local = roomView->globalToLocal(global);
    auto point = std::make_shared<P2D>();
    const auto& o = object.position();
    point->setX(local.x - (o ? o->x() : 0));
    point->setY(local.y - (o ? o->y() : 0));
    return point;
}

// Writes a warning when the position is missing, so callers that join two checks with || report
// just the first one that fails.
bool hasPosition(const std::shared_ptr<P2D>& position, const World2Object& object, std::string_view what) {
    if (position) return true;
    LogUtil::getLogger(SeatMediator::classInfoStatic())
        ->warn("the seat {0} is left alone: its part has no {1}", {Value(object.uid()), Value(Text(what))});
    return false;
}

void moveInto(const std::shared_ptr<DisplayObject>& clip, const std::shared_ptr<DisplayObject>& display) {
    // A display that cannot hold children leaves the clip with its present parent, since this is
    // tested before anything is removed.
    auto holder = std::dynamic_pointer_cast<DisplayObjectContainer>(display);
    if (!holder || !clip) return;
    if (auto from = clip->parent()) from->removeChild(clip);
    holder->addChild(clip);
}

// Makes the avatar's position relative to the object and shifts the part's display to compensate.
// With the avatar at (300, 200), the object at (250, 150) and a target of (10, -20), the avatar
// gets (50, 50) and the display (-290, -220). partDisplay must not be null.
void placeSitter(IWorldBaseAvatar& sitter, const std::shared_ptr<DisplayObject>& partDisplay,
                 const World2Object& object, const P2D& target) {
    // Read before setScreenPosition below, because the display's shift needs the old position.
    const double ax = sitter.screenPosition() ? sitter.screenPosition()->x() : 0;
    const double ay = sitter.screenPosition() ? sitter.screenPosition()->y() : 0;
    const auto& o = object.position();
    auto seated = std::make_shared<P2D>();
    seated->setX(ax - (o ? o->x() : 0));
    seated->setY(ay - (o ? o->y() : 0));
    sitter.setScreenPosition(seated);
    partDisplay->setX(target.x() - ax);
    partDisplay->setY(target.y() - ay);
}

void tint(DisplayObject* view, bool over) {
    if (view)
        view->setColorTransform(over ? World2InteractiveObjectMediator::standardOverTransform()
                                     : platform::ColorTransform{});
}

}  // namespace seating

namespace {

void dispatchOn(const std::shared_ptr<IContextFacade>& context, std::string_view type) {
    if (context) context->dispatchEvent(std::make_shared<Event>(Text(type)));
}

// The own avatar is the one whose profile id is the signed-on user's.
bool isOwnAvatar(const IWorldBaseAvatar& avatar) {
    // Without a user context or a signed-on user no avatar counts as the own one.
    auto user = roommodel::availableContext(contexts::User);
    auto data = user ? user->as<IUserHost>().authUser() : nullptr;
    return data && avatar.profileId() == Text(std::to_string(data->profileId()));
}

}  // namespace

void SeatMediator::initialize() {
    auto context = facade();
    auto model = context ? context->retrieveProxy(Text(WorldModelMember::MODEL_NAME)) : nullptr;
    chair_ = std::dynamic_pointer_cast<World2ChairObjectImpl>(model);
    // At most one of chair_ and bed_ is set. The other methods rely on this: after seatObject()
    // has given a seat, no chair means that bed_ can be used.
    if (!chair_) bed_ = std::dynamic_pointer_cast<World2BedObjectImpl>(model);
    auto seat = seatObject();
    if (!seat) {
        Trazer::traze(Value(Text(NO_SEAT_TRACE)));
        return;
    }
    const auto listener = weakly(&SeatMediator::sitterChanged);
    sitterEvents_ = chair_ ? chair_->addEventListener(Text("sitterChanged"), listener)
                           : bed_->addEventListener(Text("sitterChanged"), listener);
    // A sitter who was there before this member is placed now, as no event will announce it.
    if (chair_ ? chair_->sitter() : bed_->sitter()) sitterChanged();
}

void SeatMediator::dispose() {
    sitterEvents_ = {};
    partEvents_ = {};
    // With both gone seatObject() is null, which makes later calls of the handlers return at once.
    chair_ = nullptr;
    bed_ = nullptr;
}

std::shared_ptr<World2Object> SeatMediator::seatObject() const {
    if (chair_) return chair_;
    return bed_;
}

// For a bed this is the sit part; lying on the sleep part is handled by BedMediator.
std::shared_ptr<World2AvatarContainerPartImpl> SeatMediator::seatPart() const {
    if (chair_) return chair_->getAvatarContainerPart();
    if (bed_) return bed_->getAvatarSitContainerPart();
    return nullptr;
}

std::shared_ptr<World2ObjectSprite> SeatMediator::mediatorView() const {
    auto context = facade();
    auto mediator = context
                        ? std::dynamic_pointer_cast<World2ObjectMediator>(context->retrieveMediator(Text("Mediator")))
                        : nullptr;
    return mediator ? mediator->view() : nullptr;
}

// Runs for a new sitter, for an emptied seat and again when an awaited part display arrives, so it
// reads the current sitter each time.
void SeatMediator::sitterChanged() {
    auto seat = seatObject();
    if (!seat) return;  // a wait for a part display that outlived the member
    const auto sitter = chair_ ? chair_->sitter() : bed_->sitter();
    if (!sitter) {
        // Sent for chairs only; for a bed the matching events come from BedMediator.
        if (chair_ && chair_->hasAdopterPart()) dispatchOn(facade(), AFTER_OCCUPY_ADOPTER);
        return;
    }
    auto part = seatPart();
    if (!part || !seating::hasPosition(part->sitPosition(), *seat, "sitPosition")) return;
    if (!part->viewComponent()) {
        // Without a display there is nothing to move the clip into, so the same steps run again on
        // "addSitter".
        partEvents_ = part->addEventListener(Text("addSitter"), weakly(&SeatMediator::sitterChanged));
        return;
    }
    // The display is there, so the wait ends; a later "addSitter" would otherwise place the sitter
    // a second time.
    partEvents_ = {};
    seating::moveInto(seating::sitterClip(*sitter), part->viewComponent());
    if (chair_ && chair_->hasAdopterPart()) dispatchOn(facade(), OCCUPY_ADOPTER);
    seating::placeSitter(*sitter, part->viewComponent(), *seat, *part->sitPosition());
}

// Replaces the sitter's actions with a single idle action at the stand point. It does nothing when
// the sitter, part, view, stand position or room view is missing.
void SeatMediator::doStandUp() {
    auto seat = seatObject();
    if (!seat) return;
    const auto sitter = chair_ ? chair_->sitter() : bed_->sitter();
    auto part = seatPart();
    auto view = mediatorView();
    if (!sitter || !part || !view || !seating::hasPosition(part->standPosition(), *seat, "standPosition")) return;
    auto stand = seating::standPoint(*part, *seat, *view);
    if (!stand) return;
    auto current = std::dynamic_pointer_cast<IAvatarPositionAction>(sitter->currentAction());
    auto action = std::make_shared<AvatarPositionAction>();
    // Cloned, so that changing the roll below does not alter the action still in progress. An
    // action without an attitude gets a fresh one.
    auto attitude = current && current->attitude() ? current->attitude()->clone() : std::make_shared<Attitude>();
    // The roll is taken as a viewpoint number from 0 to 7 and stored in radians for the standing
    // avatar.
    attitude->setRoll(seating::fixSitRoll(attitude->roll()));
    action->setAttitude(attitude);
    action->setPosition(stand);
    action->setType(AvatarActionType::IDLE);
    action->setSequenceId(sitter->currentAction() ? sitter->currentAction()->sequenceId() : 0);
    auto list = std::make_shared<ArrayCollection>(ValueList{Value(std::static_pointer_cast<Object>(action))});
    auto* executor = dynamic_cast<IActionQueueExecutor*>(sitter.get());
    if (isOwnAvatar(*sitter) && executor) {
        // The own avatar's action counts as a new step: after sequence id 7 it is sent as 8, while
        // another user's avatar keeps 7.
        action->setSequenceId(action->sequenceId() + 1);
        executor->setOwnActionQueue(list);
        return;
    }
    // Another user's avatar stands up here only, and at once: the seat may be moved, turned or
    // deleted right after, and a list merely stored would wait for the next one from the network.
    if (executor) {
        executor->applyActionQueue(list);
        return;
    }
    // Reached only by a sitter that has no action queue executor.
    sitter->setActionQueue(list);
}

void InteractiveSeatMediator::initialize() {
    // Comes first, since seatObject() and mediatorView() below depend on the base's lookup and on
    // the context.
    SeatMediator::initialize();
    if (!seatObject()) {
        Trazer::traze(Value(Text(NO_SEAT_TRACE)));
        return;
    }
    objectView_ = mediatorView();
    // Without a view the seat still places sitters; it just takes no clicks or hover.
    if (!objectView_) return;
    viewEvents_.push_back(
        objectView_->addEventListener(Text(MouseEvent::CLICK), weakly(&InteractiveSeatMediator::makeAvatarSit)));
    viewEvents_.push_back(
        objectView_->addEventListener(Text(MouseEvent::ROLL_OVER), weakly(&InteractiveSeatMediator::highlight, true)));
    viewEvents_.push_back(
        objectView_->addEventListener(Text(MouseEvent::ROLL_OUT), weakly(&InteractiveSeatMediator::highlight, false)));
}

void InteractiveSeatMediator::highlight(bool over) {
    seating::tint(objectView_.get(), over);
}

void InteractiveSeatMediator::dispose() {
    // The view's listeners are dropped before the seat they act on.
    viewEvents_.clear();
    objectView_ = nullptr;
    SeatMediator::dispose();
}

void InteractiveSeatMediator::makeAvatarSit(Event& click) {
    // The room never takes a click on a seat for a walk across the floor.
    click.stopImmediatePropagation();
    auto seat = seatObject();
    auto part = seatPart();
    if (!seat || !part || !objectView_) return;
    // Without either position the seat can be neither reached nor sat on.
    if (!seating::hasPosition(part->standPosition(), *seat, "standPosition") ||
        !seating::hasPosition(part->sitPosition(), *seat, "sitPosition"))
        return;
    auto container = seat->parent();
    auto room = container ? container->parent() : nullptr;
    auto roomContext = seating::contextOf(room.get());
    auto mover = roomContext
                     ? std::dynamic_pointer_cast<IOwnAvatarController>(roomContext->retrieveMediator(Text("Mediator")))
                     : nullptr;
    // The stand point is relative to the seat's position, just as in doStandUp, and is null when
    // the room has no view.
    auto destination = seating::standPoint(*part, *seat, *objectView_);
    if (!mover || !destination) return;
    // The part goes along with the destination; the last argument is false for sitting, where the
    // bed's click passes true.
    mover->makeAvatarMove(destination, part, false, false);
}

}  // namespace kalvo

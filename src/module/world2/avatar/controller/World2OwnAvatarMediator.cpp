/*
 * Turns clicks on the room into walks of the user's own avatar and reports its movement to the
 * world bus. A click is debounced, converted to the container's coordinates and checked by the
 * path finder; callOwnMove then sends it through the context's call proxy to makeAvatarMove, which
 * queues the actions on the avatar. The walk-in after the entrance effect takes the same route
 * once the room is complete. The flags hasMoved_ and walkAtEnter decide between the two: a move or
 * click made first rules the walk-in out. Until initialize has fetched the action creator and path
 * finder, clicks lead to no walk.
 */
#include "module/world2/avatar/controller/World2OwnAvatarMediator.h"

#include "callproxy/CallProxy.h"
#include "core/features/FeatureHost.h"
#include "domain/room/AvatarInterfaces.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "module/world2/WorldModelMember.h"
#include "module/world2/avatar/ActionCreator.h"
#include "module/world2/avatar/IAvatarRoom.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/actions/AbstractAvatarOrPetAction.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MouseEvent.h"
#include "platform/value/Runtime.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// The path finder and the bus get a point of their own, so what they do with it cannot move the
// avatar, and later steps do not change what they were given. Null stays null.
std::shared_ptr<P2D> copyOf(const std::shared_ptr<P2D>& p) {
    if (!p) return nullptr;
    auto c = std::make_shared<P2D>();
    c->setX(p->x());
    c->setY(p->y());
    return c;
}

}  // namespace

World2OwnAvatarMediator::World2OwnAvatarMediator() {
    isOwnAvatar_ = true;
}

// Class info written by hand: it is named by its CLASS_NAME constant, which its code uses too.
const ClassInfo& World2OwnAvatarMediator::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = CLASS_NAME, .base = &Object::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(
                                         std::make_shared<World2OwnAvatarMediator>());
                                 }});
    return info;
}

std::vector<const InterfaceDesc*> World2OwnAvatarMediator::listNotificationInterests() const {
    auto interests = World2AvatarMediator::listNotificationInterests();
    // Adds to the base's interests instead of replacing them. This entry is what lets the call
    // proxy bring callOwnMove's call back to makeAvatarMove.
    interests.push_back(&IOwnAvatarController::desc);
    return interests;
}

void World2OwnAvatarMediator::initialize() {
    actionCreator_ = &ActionCreator::getInstance();
    World2AvatarMediator::initialize();
    // The path finder belongs to the room's context, not the avatar's. When it is not found the
    // member stays null, and neither a click nor the walk-in leads to a move.
    auto roomContext = contextOfModel(room().get());
    pathFinder_ = roomContext
                      ? std::dynamic_pointer_cast<IPathMediator>(roomContext->retrieveMediator(Text("PathMediator")))
                      : nullptr;
}

std::shared_ptr<World2Room> World2OwnAvatarMediator::room() const {
    return avatarImpl() ? avatarRoomOf(avatarImpl()->parent()) : nullptr;
}

void World2OwnAvatarMediator::setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) {
    // Setting the same layer again keeps the listeners and hasMoved_. A null layer passes this
    // test, so it drops the listeners and the container.
    if (layer && layer == container_) return;
    World2AvatarMediator::setContainer(layer);
    onClick_.reset();
    onDoubleClick_.reset();
    // The listeners sit on the layer's parent, so clicks that land beside the avatar layer but
    // within the parent count too.
    if (auto parent = layer ? layer->parent() : nullptr) {
        onClick_ =
            parent->addEventListener(Text(platform::MouseEvent::CLICK), weakly(&World2OwnAvatarMediator::onRoomClick));
        if (features::on(features::mobile)) {
            onDoubleClick_ = parent->addEventListener(Text(platform::MouseEvent::DOUBLE_CLICK),
                                                      weakly(&World2OwnAvatarMediator::onRoomDoubleClick));
        }
    }
    container_ = layer;
    // A new layer means a new entrance, so the walk-in is allowed again.
    hasMoved_ = false;
}

void World2OwnAvatarMediator::onRoomClick(Event& event) {
    // Done before the debounce: even a click that is dropped below cancels a walk-in still waiting
    // for the effect to end.
    if (avatarImpl()) avatarImpl()->setWalkAtEnter(false);
    const int32_t now = loop().getTimer();
    // The first click is always taken, whatever time the client has run.
    if (anyClick_ && lastClick_ + CLICK_DEBOUNCE > now) return;
    anyClick_ = true;
    lastClick_ = now;
    auto* mouse = dynamic_cast<platform::MouseEvent*>(&event);
    if (!mouse) return;
    const double x = mouse->stageX;
    const double y = mouse->stageY;
    if (!features::on(features::mobile)) {
        handleClick(x, y);
        return;
    }
    // The walk waits 200 ms so that a double click can cancel it. The second click of a pair 150
    // ms apart falls to the debounce and starts no timer of its own.
    roomClickTimeout_ = loop().setTimeout(MOBILE_CLICK_DELAY, weakly(&World2OwnAvatarMediator::handleClick, x, y));
}

void World2OwnAvatarMediator::onRoomDoubleClick() {
    roomClickTimeout_.reset();
}

void World2OwnAvatarMediator::handleClick(double stageX, double stageY) {
    // On mobile devices this runs from a timer, so container, context and avatar may have gone
    // since the click.
    if (!container_ || !pathFinder_ || !facade() || !avatarImpl()) return;
    const Point local = container_->globalToLocal(Point{stageX, stageY});
    auto clicked = std::make_shared<P2D>();
    clicked->setX(local.x);
    clicked->setY(local.y);
    auto destination = pathFinder_->validateDestination(copyOf(avatarImpl()->screenPosition()), clicked);
    // A null destination means the path finder accepts no walk there, and the avatar carries on as
    // before.
    if (destination) callOwnMove(std::move(destination), false);
}

void World2OwnAvatarMediator::callOwnMove(std::shared_ptr<P2D> destination, bool initialMove) {
    auto context = facade();
    auto proxy = context ? context->callProxy() : nullptr;
    if (proxy) proxy->as<IOwnAvatarController>().makeAvatarMove(std::move(destination), nullptr, initialMove, false);
}

void World2OwnAvatarMediator::makeAvatarMove(std::shared_ptr<P2D> destination,
                                             std::shared_ptr<IWorld2AvatarContainerPart> avatarContainerPart,
                                             bool initialMove, bool lieDown) {
    // Set before the checks, so a request that comes to nothing still counts as a move and keeps
    // walkIn from starting one.
    hasMoved_ = true;
    if (!actionCreator_ || !avatarImpl()) return;
    auto list = actionCreator_->moveAvatar(pathFinder_.get(), avatarImpl(), currentActionStrategy_.get(), destination,
                                           SPEED, avatarContainerPart, initialMove, nullptr, false, false, lieDown);
    // Without a list the running queue is left alone.
    if (list) avatarImpl()->setOwnActionQueue(list);
}

void World2OwnAvatarMediator::showAppearanceEffect(Text sku, AppearanceEffectType type,
                                                   std::function<void()> onFinish) {
    World2AvatarMediator::showAppearanceEffect(std::move(sku), type, std::move(onFinish));
    // The camera moves when the effect starts, not when it ends, provided the room is complete;
    // otherwise the call waits.
    whenRoomComplete(cameraWait_, &World2OwnAvatarMediator::centreCamera);
}

void World2OwnAvatarMediator::centreCamera() {
    if (worldBus() && avatarImpl())
        worldBus()->as<IMovementWatcher>().playerMoved(copyOf(avatarImpl()->screenPosition()));
}

void World2OwnAvatarMediator::whenRoomComplete(Subscription& wait, void (World2OwnAvatarMediator::*fn)()) {
    // A newer request replaces the older one in the same slot. The slot's address goes into the
    // callback, so it must be a member that lives as long as the mediator; camera and walk-in have
    // separate slots so as not to cancel each other.
    wait.reset();
    auto r = room();
    if (!r || !avatarImpl()) return;
    if (dynamic_cast<const IAvatarRoom&>(*r).roomComplete()) {
        (this->*fn)();
        return;
    }
    wait = r->addEventListener(Text("complete"), weakly(&World2OwnAvatarMediator::roomCompleted, &wait, fn));
}

void World2OwnAvatarMediator::roomCompleted(Subscription* wait, void (World2OwnAvatarMediator::*fn)()) {
    wait->reset();
    if (avatarImpl() && room()) (this->*fn)();
}

void World2OwnAvatarMediator::onAppearanceFinish() {
    // The base stops the effect first. The flag is then cleared before the wait, so one entrance
    // gives one walk-in at most.
    World2AvatarMediator::onAppearanceFinish();
    if (!avatarImpl() || !avatarImpl()->walkAtEnter()) return;
    avatarImpl()->setWalkAtEnter(false);
    whenRoomComplete(walkInWait_, &World2OwnAvatarMediator::walkIn);
}

double World2OwnAvatarMediator::walkInSpread(const Text& isrn) {
    if (isrn.isNull()) return ROOM_SPREAD;
    const std::string_view id = isrn.view();
    // The part before the first dash decides: "0-57" gives 100, "10-57" gives 400. Without a dash
    // the whole text is compared.
    return id.substr(0, id.find('-')) == "0" ? USER_ROOM_SPREAD : ROOM_SPREAD;
}

void World2OwnAvatarMediator::walkIn() {
    walkInWait_.reset();
    auto r = room();
    if (!avatarImpl() || !r || !facade() || hasMoved_) return;
    hasMoved_ = true;
    const double spread = walkInSpread(r->isrn());
    const auto& at = avatarImpl()->screenPosition();
    const double sx = at ? at->x() : WALK_IN_START;
    const double sy = at ? at->y() : WALK_IN_START;
    auto& random = loop().random();
    auto target = std::make_shared<P2D>();
    // The spread is the full width around the avatar: with 400, a random value of 0.25 gives 100 -
    // 200, a target 100 to the left.
    target->setX(sx + random.next() * spread - spread / 2);
    target->setY(sy + random.next() * spread - spread / 2);
    if (!pathFinder_) return;
    auto destination = pathFinder_->validateDestination(copyOf(at), target);
    if (destination) callOwnMove(std::move(destination), true);
}

void World2OwnAvatarMediator::screenPositionChanged(Event* event) {
    World2AvatarMediator::screenPositionChanged(event);
    const auto& strategy = currentActionStrategy_;
    const auto& type = strategy && strategy->action() ? strategy->action()->type() : nullptr;
    // Position changes outside a walk, such as being placed, are not reported as movement.
    if (!worldBus() || !type || type->val().view() != AvatarActionType::WALK_VALUE || !avatarImpl()) return;
    worldBus()->as<IMovementWatcher>().playerMoved(copyOf(avatarImpl()->screenPosition()));
}

void World2OwnAvatarMediator::actionChange(Event* event) {
    World2AvatarMediator::actionChange(event);
    if (!worldBus() || !avatarImpl()) return;
    const auto current = avatarImpl()->currentAction();
    const auto& type = current ? current->type() : nullptr;
    auto r = room();
    // Idle is taken as the end of movement. It is reported only from a room that has an isrn.
    if (!type || type->val().view() != AvatarActionType::IDLE_VALUE || !r || r->isrn().isNull() ||
        r->isrn().view().empty())
        return;
    worldBus()->as<IMovementFinishedWatcher>().movementFinished(copyOf(avatarImpl()->screenPosition()), current->iM());
}

void World2OwnAvatarMediator::dispose() {
    // Comes before the base's dispose, so an effect that finishes during it finds no walk-in to
    // start, and the pending waits and timer are already gone.
    if (avatarImpl()) avatarImpl()->setWalkAtEnter(false);
    walkInWait_.reset();
    cameraWait_.reset();
    roomClickTimeout_.reset();
    World2AvatarMediator::dispose();
    onClick_.reset();
    onDoubleClick_.reset();
    container_.reset();
    actionCreator_ = nullptr;
}

}  // namespace kalvo

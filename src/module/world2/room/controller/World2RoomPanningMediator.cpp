/*
 * Keeps a room's container positioned inside its view. Own-avatar positions arrive through the bus
 * calls playerMoved and movementFinished, or through recenter on a resize or an added tile;
 * panView turns them into a clamped target, and startPan jumps or tweens there while setViewport
 * passes the position to the user data. Dragging is a second path: a press arms a timer, the timer
 * starts the drag, pointer moves mark it as real, and endDrag closes it. The two paths share
 * flags: a drag blocks panView and requests a pan at the start and end of the next walk.
 * Initialisation must find the room model before the listeners are added.
 */
#include "module/world2/room/controller/World2RoomPanningMediator.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/features/FeatureHost.h"
#include "core/user/ViewPort.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/RoomItemInterfaces.h"
#include "module/world2/WorldModelMember.h"
#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/events/TileEvent.h"
#include "module/world2/room/view/RoomBackground.h"
#include "module/world2/room/view/RoomViewGeometry.h"
#include "module/world2/room/view/World2RoomContainer.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/log/Log.h"
#include "platform/ui/managers/CursorManager.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IMediator.h"

namespace kalvo {

namespace {

constexpr std::string_view kZoomMember = "World2Zoom";
// These match the names of the two public handlers below; watchBus registers and unregisters the
// same list, so the two stay paired.
constexpr std::string_view kBusCalls[] = {"movementFinished", "playerMoved"};

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.world2.view.World2RoomPanningMediator");
}

// Runs fn on the mediator while it lives: listeners hold only a weak reference to it.
// Halves go up, toward plus infinity.
double roundHalfUp(double v) {
    // For example 2.5 gives 3 and -2.5 gives -2, where std::round would give -3. Pan targets are
    // mostly negative, so the difference matters.
    return std::floor(v + 0.5);
}

// Callers use generation 2 as the resize target and generation 3 as the view area, and test the
// result for null.
std::shared_ptr<platform::DisplayObject> ancestor(const platform::DisplayObject& o, int generations) {
    return RoomViewGeometry::ancestor(o, generations);
}

// Application layout units per stage pixel: 1 unless the application layer is scaled.
double clientScale(const platform::DisplayObject& o, const platform::Stage& stage) {
    // For example, a screen 1600 wide under a layer scale of 2 is 800 units; on a stage 1600 wide
    // that gives 0.5. Without a system manager, or with a stage or screen width that is not
    // positive, the result is 1.
    const auto* sm = platform::SystemManager::of(o);
    if (!sm || stage.stageWidth() <= 0) return 1;
    const auto& layer = sm->applicationLayer();
    const double layerScale = layer && layer->scaleX() > 0 ? layer->scaleX() : 1;
    const double units = sm->screen().width / layerScale;
    return units > 0 ? units / stage.stageWidth() : 1;
}

}  // namespace

// One ViewPort is made here and refilled by setViewport at each publication.
World2RoomPanningMediator::World2RoomPanningMediator() : viewPort_(std::make_shared<ViewPort>()) {}
World2RoomPanningMediator::~World2RoomPanningMediator() = default;

// Class info written by hand: it is named by its CLASS_NAME constant, which its code uses too.
const ClassInfo& World2RoomPanningMediator::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = CLASS_NAME, .base = &Object::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(
                                         std::make_shared<World2RoomPanningMediator>());
                                 }});
    return info;
}

void World2RoomPanningMediator::initialize() {
    // Both throws come before the first listener is added. The user is optional: without it
    // ownAvatarPosition returns null and setViewport publishes nothing.
    auto context = facade();
    if (!context) throw Error("the panning member needs its room context");
    // The background size calculator, the room model and the signed-on user.
    bgSizeCalculator_ = std::make_unique<BgSizeCalculator>();
    room_ = std::dynamic_pointer_cast<World2RoomImpl>(context->retrieveProxy(Text(WorldModelMember::MODEL_NAME)));
    if (!room_) throw Error("the room context holds no room as \"Model\"");
    if (Contexts::has(contexts::User)) userData_ = Contexts::get(contexts::User)->as<IUserHost>().authUser();
    // A room without a size takes it from its tiles as they are added.
    if (room_->w() == 0 || room_->h() == 0) {
        // If just one side is zero the other is dropped too, so both come from the same set of
        // tiles.
        room_->setW(0);
        room_->setH(0);
        onTileAdded_ =
            context->addEventListener(Text(TileEvent::TILE_ADDED), weakly(&World2RoomPanningMediator::tileAdded));
    } else {
        panBackInitialized_ = true;
    }
    // Has to run before the press listener below, since it is what sets container_.
    takeContainer();
    // A press on the container starts a drag; the world bus's pan requests are followed.
    if (container_)
        onPress_ = container_->addEventListener(
            Text(MouseEvent::MOUSE_DOWN),
            weakly(&World2RoomPanningMediator::withMouse, &World2RoomPanningMediator::pressed));
    watchBus(true);
}

void World2RoomPanningMediator::takeContainer() {
    container_ = RoomViewGeometry::roomContainerOf(*facade());
    if (!container_) return;
    // The resize listener goes on the container's second ancestor, so setup runs at once when that
    // exists and otherwise waits for creationComplete. A container already created without that
    // ancestor gets no listener.
    if (ancestor(*container_, 2)) {
        containerReady();
        return;
    }
    if (container_->creationCompleted()) return;
    onCreation_ =
        container_->addEventListener(Text("creationComplete"), weakly(&World2RoomPanningMediator::containerCreated));
}

void World2RoomPanningMediator::containerCreated() {
    // Dropping the subscription makes this a one-time step. The ancestor is tested again because
    // containerReady uses it without a check.
    onCreation_.reset();
    if (!disposed_ && container_ && ancestor(*container_, 2)) containerReady();
}

void World2RoomPanningMediator::withMouse(void (World2RoomPanningMediator::*then)(MouseEvent&), Event& e) {
    if (auto* m = dynamic_cast<MouseEvent*>(&e)) (this->*then)(*m);
}

void World2RoomPanningMediator::panEnded() {
    // Counterpart of the switch-off in startPan for a tween that runs to its end; stopPan covers
    // one that is cut short.
    if (container_) container_->setRewardAnimationsActive(true);
}

void World2RoomPanningMediator::containerReady() {
    // Precondition: container_ is set and has a second ancestor. Both callers check this first.
    auto resizeTarget = ancestor(*container_, 2);
    onResize_ = resizeTarget->addEventListener(Text(Event::RESIZE), weakly(&World2RoomPanningMediator::recenter));
    attachToStage();
}

void World2RoomPanningMediator::attachToStage() {
    auto* stage = container_->stage();
    if (!stage) return;
    auto clicked = weakly(&World2RoomPanningMediator::withMouse, &World2RoomPanningMediator::stageClicked);
    // Listening in the capture phase lets stageClicked swallow the click that ends a drag before
    // the room's displays receive it.
    onStageClick_ = stage->addEventListener(Text(MouseEvent::CLICK), clicked, true, 1);
    // Capture listeners miss what happens over the bare stage (the stage is then the target).
    const Object* bare = stage;
    // The raw stage pointer is captured just for comparison with the event's target and is not
    // dereferenced. The test keeps clicks on other displays from being handled here a second time.
    onBareStageClick_ = stage->addEventListener(Text(MouseEvent::CLICK), [clicked, bare](Event& e) mutable {
        if (e.target() == bare) clicked(e);
    });
    auto ended = weakly(&World2RoomPanningMediator::endDrag);
    onStageUp_.follow(*stage, Text(MouseEvent::MOUSE_UP), ended);
    if (features::on(features::mobile)) onStageDoubleClick_.follow(*stage, Text(MouseEvent::DOUBLE_CLICK), ended);
    // With a zoom member the first view is the zoom's.
    if (!facade()->retrieveMediator(Text(kZoomMember))) recenter();
}

void World2RoomPanningMediator::watchBus(bool on) {
    // The busWatched_ test makes repeated calls harmless. The flag changes only once the bus and
    // the facade are known to be there, so it records a registration that was really attempted.
    if (on == busWatched_ || !Contexts::has(contexts::WorldBus) || !facade()) return;
    busWatched_ = on;
    auto bus = Contexts::get(contexts::WorldBus)->as<IBus>();
    const Text own = facade()->getContext();
    for (auto name : kBusCalls) {
        if (on)
            bus.registerInterest(Text(name), own);
        else
            bus.unregisterInterest(Text(name), own);
    }
}

void World2RoomPanningMediator::tileAdded(Event& e) {
    // A tile of another room leaves the size alone. For this room the size is updated before
    // recenter, which may aim at half of it.
    if (auto* tile = dynamic_cast<TileEvent*>(&e); tile && room_ && bgSizeCalculator_ && tile->isrn == room_->isrn()) {
        bgSizeCalculator_->addTile(tile->x, tile->y, tile->width, tile->height);
        const auto size = bgSizeCalculator_->getSize();
        room_->setW(toUint32(size.width));
        room_->setH(toUint32(size.height));
    }
    recenter();
    panBackInitialized_ = true;
}

std::shared_ptr<P2D> World2RoomPanningMediator::ownAvatarPosition() const {
    // Avatars are keyed by text: profile id 42 is looked up as "Avatar42". Null means there is no
    // room, no user, or no such avatar yet, and recenter then falls back to the middle of the
    // room.
    if (!room_ || !room_->avatarsById() || !userData_) return nullptr;
    const auto avatar =
        room_->avatarsById()->get("Avatar" + std::to_string(userData_->profileId())).as<WorldBaseAvatar>();
    return avatar ? avatar->screenPosition() : nullptr;
}

void World2RoomPanningMediator::recenter() {
    if (disposed_ || !container_) return;
    P2D p;
    if (auto own = ownAvatarPosition()) {
        p.setX(own->x());
        p.setY(own->y());
    } else if (auto bg = container_->roomBackground()) {
        // A model side still at zero is replaced by the background's content size. A room of 1000
        // by 600 gives the point (500, 300).
        const double w = room_ && room_->w() > 0 ? room_->w() : bg->contentWidth();
        const double h = room_ && room_->h() > 0 ? room_->h() : bg->contentHeight();
        p.setX(w / 2);
        p.setY(h / 2);
    } else {
        return;
    }
    // The drag must end first, because panView returns early while dragging_ is set. The three
    // flags then ask for a real pan, without a tween, even for a point far from the edges.
    endDrag();
    panView(p, true, true, true);
}

void World2RoomPanningMediator::playerMoved(std::shared_ptr<P2D> position) {
    if (!position) return;
    // Before the view is initialised the room jumps to the avatar. Afterwards, the first call
    // following a drag may pan with a tween, while other calls make panView's check, which can
    // only request a pan for the end of the walk.
    if (panInitialized()) {
        if (!dragging_ && centerOnMovementStart_) {
            centerOnMovementStart_ = false;
            panView(*position, true);
        } else {
            panView(*position);
        }
        return;
    }
    endDrag();
    panView(*position, true, true);
    panAvatarInitialized_ = true;
}

void World2RoomPanningMediator::movementFinished(std::shared_ptr<P2D> position, bool) {
    if (!position) return;
    if (!panInitialized()) {
        endDrag();
        panView(*position, true, true);
        panAvatarInitialized_ = true;
        return;
    }
    // Set by panView's check or by a drag. It is cleared before panning, so one request leads to
    // one attempt.
    if (!centerOnMovementFinished_) return;
    centerOnMovementFinished_ = false;
    panView(*position, true);
}

std::optional<World2RoomPanningMediator::Geometry> World2RoomPanningMediator::geometry() const {
    // An empty result means the container is missing, is off the stage, or lacks a third ancestor;
    // panView then does nothing and endDrag skips its clamp.
    if (!container_) return std::nullopt;
    auto* stage = container_->stage();
    auto viewArea = ancestor(*container_, 3);
    if (!stage || !viewArea) return std::nullopt;
    return Geometry{stage, RoomViewGeometry::widthOf(*viewArea), RoomViewGeometry::heightOf(*viewArea),
                    container_->scaleX(), container_->scaleY()};
}

void World2RoomPanningMediator::panView(const P2D& p, bool optimised, bool withoutAnimation, bool windowResize) {
    try {
        // Nothing pans without the view's geometry, while dragging, or while panning is off.
        const auto g = geometry();
        const auto bg = container_ ? container_->roomBackground() : nullptr;
        if (!g || !bg || dragging_ || !room_ || !canMove_) return;
        const double W = g->W, H = g->H;
        // The point in zoomed room coordinates and on the stage.
        const double px = p.x() * g->zoomX;
        // px and py carry the zoom and serve the target. The stage point below is worked out
        // separately and serves the edge test alone.
        const double py = p.y() * g->zoomY;
        const double c = clientScale(*container_, *g->stage);
        const Point at = container_->localToGlobal({p.x() * c, p.y() * c});
        // The edge tolerances at the client's scale.
        const double topBottom = toUint32(kToleranceTopBottom * c);
        const double leftRight = toUint32(kToleranceLeftRight * c);
        // A point away from the edges pans only before the room is complete, or when the window changed size.
        const bool nearEdge = at.x >= W - leftRight || at.x <= leftRight || at.y <= topBottom || at.y >= H - topBottom;
        // With W at 800 and a side tolerance of 100, a point at x 750 is near the edge and one at
        // 400 is not, provided its y is also clear of the top and bottom.
        if (!nearEdge && room_->roomComplete() && !windowResize) return;
        // The target: the point centred, but no edge of the room inside the view.
        const double RW = toUint32((room_->w() > 0 ? room_->w() : bg->contentWidth()) * g->zoomX);
        const double RH = toUint32((room_->h() > 0 ? room_->h() : bg->contentHeight()) * g->zoomY);
        // With W 800 and RW 2000: px 1500 gives -1100, which stands; px 1900 gives -1500, which
        // would bare the right side and becomes -1200; px 100 gives 300, which would bare the left
        // side and becomes 0.
        double tx = roundHalfUp(-px + W / 2);
        if (tx + RW <= W)
            tx = std::ceil(W - RW);
        else if (tx >= 0)
            tx = 0;
        // Vertically the point is aimed at the kVerticalAim share of the height left after the
        // inset, then clamped in the same way as x.
        double ty = roundHalfUp(-py + (H - kVerticalAimInset) * kVerticalAim);
        if (ty + RH <= H)
            ty = std::ceil(H - RH);
        else if (ty >= 0)
            ty = 0;
        // 6. A check only: a pan found due follows at the end of the walk.
        if (!optimised) {
            // An axis counts only where the room is larger than the view, since on a smaller one
            // the clamped target is not the position finally used. movementFinished consumes the
            // flag.
            if ((RW > W && container_->x() != tx) || (RH > H && container_->y() != ty))
                centerOnMovementFinished_ = true;
            return;
        }
        // A room smaller than the view is centred in it.
        const double x = RW <= W ? roundHalfUp((W - RW) / 2) : tx;
        // The clamp above pushes a small room to the far side: RW 600 in W 800 yields 200. This
        // replaces it with the centred 100.
        const double y = RH <= H ? roundHalfUp((H - RH) / 2) : ty;
        startPan(x, y, withoutAnimation);
    } catch (const std::exception& e) {
        // Standard exceptions end here as a log entry, so a failed pan does not reach the bus call
        // or event that caused it. Error supplies its stack trace, others their message.
        const auto* error = dynamic_cast<const Error*>(&e);
        logger().error("PAN VIEW FAILED\n{0}", {Value(Text(error ? error->stackTrace() : std::string(e.what())))});
    }
}

void World2RoomPanningMediator::startPan(double x, double y, bool withoutAnimation) {
    // An earlier tween must be gone first, or both would write the container's position.
    stopPan();
    if (withoutAnimation) {
        container_->setX(x);
        container_->setY(y);
        // No tween setter runs on this path, so the new position is published by hand.
        setViewport();
        return;
    }
    // Stays off for the length of the tween; panEnded or stopPan turns it on again.
    container_->setRewardAnimationsActive(false);
    // The casts rely on the tween's target being container_, which is a display object.
    auto getX = [](Object& o) { return static_cast<platform::DisplayObject&>(o).x(); };
    auto getY = [](Object& o) { return static_cast<platform::DisplayObject&>(o).y(); };
    auto setX = [](Object& o, double v) { static_cast<platform::DisplayObject&>(o).setX(v); };
    // y is set after x at every step: one publication per step.
    auto setY = [viewport = weakly(&World2RoomPanningMediator::setViewport)](Object& o, double v) mutable {
        static_cast<platform::DisplayObject&>(o).setY(v);
        viewport();
    };
    TweenOptions options;
    options.ease = Easing::quartOut;
    options.onComplete = weakly(&World2RoomPanningMediator::panEnded);
    // The handle is kept so that a later pan, a drag or dispose can kill the tween.
    pan_ = Tweens::current().to(container_, kPanSeconds, {{Text("x"), x, getX, setX}, {Text("y"), y, getY, setY}},
                                options);
}

void World2RoomPanningMediator::stopPan() {
    if (!pan_) return;
    // Read before kill, which ends the tween. One that already finished has been through panEnded
    // and needs nothing more.
    const bool running = pan_->active();
    pan_->kill();
    pan_.reset();
    // A stopped pan never completes: give the reward animations back here.
    if (running && container_) container_->setRewardAnimationsActive(true);
}

void World2RoomPanningMediator::setViewport() {
    // Publishes position and zoom together. Without a user there is nobody to publish to.
    if (!container_ || !userData_) return;
    viewPort_->setX(container_->x());
    viewPort_->setY(container_->y());
    viewPort_->setScaleX(container_->scaleX());
    viewPort_->setScaleY(container_->scaleY());
    userData_->setViewport(viewPort_);
}

void World2RoomPanningMediator::setCanMove(bool value) {
    canMove_ = value;
    // Only a drag under way ends: the end clamps, and a pinch starting must not move the room.
    if (!value && (mouseIsDown_ || dragging_ || onStageMove_.active())) endDrag();
}

void World2RoomPanningMediator::pressed(MouseEvent& e) {
    // A clickable room display keeps its press to itself, yet the drag timer still starts.
    if (dynamic_cast<IInteractive*>(e.target())) e.stopPropagation();
    if (!canMove_) return;
    dragging_ = false;
    dragged_ = false;
    // The delay separates a click from a drag: a release before it runs out reaches endDrag, which
    // cancels the timer.
    dragTimeoutId_ = loop().setTimeout(DRAG_WAITING_MS, weakly(&World2RoomPanningMediator::dragTimer));
    mouseIsDown_ = true;
}

void World2RoomPanningMediator::dragTimer() {
    // The timer has fired, so its handle is cleared before the checks. The button may have been
    // released or panning switched off during the wait.
    dragTimeoutId_ = {};
    if (!mouseIsDown_ || !container_ || !container_->stage() || !canMove_) return;
    onStageMove_ = container_->stage()->addEventListener(
        Text(MouseEvent::MOUSE_MOVE),
        weakly(&World2RoomPanningMediator::withMouse, &World2RoomPanningMediator::pointerMoved));
    container_->setRewardAnimationsActive(false);
    container_->startDrag();
    // Set before the pointer has moved, so the click that follows a long press is swallowed too.
    dragged_ = true;
    // -1 means no cursor is held; the test prevents setting a second one whose id would overwrite
    // the first.
    if (cursorId_ == -1)
        if (auto* sm = platform::SystemManager::of(*container_))
            cursorId_ = sm->cursorManager().setCursor(dragHandCursor, CursorManagerPriority::HIGH);
}

void World2RoomPanningMediator::pointerMoved(MouseEvent& e) {
    // The button was released without endDrag being reached. dragged_ is cleared after endDrag,
    // which may set it, so the next click is not swallowed.
    if (!e.buttonDown) {
        endDrag();
        dragged_ = false;
        return;
    }
    // A running tween would keep writing the position against the drag.
    stopPan();
    dragging_ = true;
    // The user has moved the view away from the avatar, so the next walk should bring it back, at
    // its start and again at its end.
    centerOnMovementStart_ = true;
    centerOnMovementFinished_ = true;
    setViewport();
}

void World2RoomPanningMediator::endDrag() {
    // Also called when no drag is under way, by recenter, the first bus calls and dispose, so each
    // step has to tolerate an idle state.
    if (container_) container_->setRewardAnimationsActive(true);
    mouseIsDown_ = false;
    dragTimeoutId_.reset();
    if (cursorId_ != -1) {
        if (auto* sm = container_ ? platform::SystemManager::of(*container_) : nullptr)
            sm->cursorManager().removeCursor(cursorId_);
        cursorId_ = -1;
    }
    onStageMove_.reset();
    if (container_) container_->stopDrag();
    // dragged_ outlives the drag on purpose: the click comes after the mouse up, and stageClicked
    // still has to recognise it.
    if (dragging_) dragged_ = true;
    dragging_ = false;
    // Keep part of the room in the area; zoom 1 or not, the upper bounds are the area's.
    const auto g = geometry();
    if (!g || !room_) return;
    // For a room 2000 wide at zoom 1, x stays between -2000 + kDragMargin and W - kDragMargin,
    // leaving a strip of that margin in view. The size is converted to double before the minus
    // sign, so an unsigned value cannot wrap.
    const double x =
        std::min(std::max(container_->x(), -double(room_->w()) * g->zoomX + kDragMargin), g->W - kDragMargin);
    const double y =
        std::min(std::max(container_->y(), -double(room_->h()) * g->zoomY + kDragMargin), g->H - kDragMarginBottom);
    container_->setX(x);
    container_->setY(y);
}

void World2RoomPanningMediator::stageClicked(MouseEvent& e) {
    // Clearing the flag limits this to one click; later clicks reach the room's displays as usual.
    if (dragged_) {
        dragged_ = false;
        e.stopImmediatePropagation();
    }
    mouseIsDown_ = false;
}

void World2RoomPanningMediator::dispose() {
    // Comes first because it needs container_ and room_ to release the cursor, stop the drag and
    // clamp the position.
    endDrag();
    disposed_ = true;
    // Must precede the reset of container_, through which a tween cut short turns the reward
    // animations back on.
    stopPan();
    onTileAdded_.reset();
    room_.reset();
    userData_.reset();
    onStageClick_.reset();
    onBareStageClick_.reset();
    onStageDoubleClick_.reset();
    onStageUp_.reset();
    onResize_.reset();
    onPress_.reset();
    onCreation_.reset();
    container_.reset();
    // Needs the facade still in place, since the interests are removed under its context name.
    watchBus(false);
    bgSizeCalculator_.reset();
}

}  // namespace kalvo

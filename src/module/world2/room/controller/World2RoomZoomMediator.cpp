/*
 * Chooses how large and where a room first appears, then turns wheel or pinch input into a new
 * scale and position of the room container. Input can only be followed once the container has a
 * view area, so set-up happens either at initialisation or when the container reports its
 * creation. From then on each accepted input goes through one routine that moves and scales
 * together and then has the panning member publish the result. The zoom is read back from the
 * container each time, so no second copy can drift from what is shown.
 */
#include "module/world2/room/controller/World2RoomZoomMediator.h"

#include <algorithm>

#include "core/features/FeatureHost.h"
#include "module/world2/WorldModelMember.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/controller/World2RoomPanningMediator.h"
#include "module/world2/room/view/RoomViewGeometry.h"
#include "module/world2/room/view/World2RoomContainer.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/TransformGestureEvent.h"
#include "platform/value/Error.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IMediator.h"

namespace kalvo {

namespace {

using Geometry = RoomViewGeometry;

// Keeps a factor within 0.5 and 2.5, so 2.7 becomes 2.5 and 0.3 becomes 0.5.
double limited(double s) {
    return std::clamp(s, World2RoomZoomMediator::MIN_FACTOR, World2RoomZoomMediator::MAX_FACTOR);
}

}  // namespace

World2RoomZoomMediator::World2RoomZoomMediator() = default;
World2RoomZoomMediator::~World2RoomZoomMediator() = default;

// Class info written by hand: it is named by its CLASS_NAME constant, which its code uses too.
const ClassInfo& World2RoomZoomMediator::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = CLASS_NAME, .base = &Object::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(
                                         std::make_shared<World2RoomZoomMediator>());
                                 }});
    return info;
}

void World2RoomZoomMediator::initialize() {
    auto context = facade();
    if (!context) throw Error("the zoom member needs its room context");
    panning_ = std::dynamic_pointer_cast<World2RoomPanningMediator>(
        context->retrieveMediator(Text(World2RoomPanningMediator::NAME)));
    container_ = Geometry::roomContainerOf(*context);
    // Without a container there is nothing to scale: no input is followed and attached() stays
    // false.
    if (!container_) return;
    if (Geometry::viewArea(*container_)) {
        attach();
        return;
    }
    if (container_->creationCompleted()) return;
    onCreation_ =
        container_->addEventListener(Text("creationComplete"), weakly(&World2RoomZoomMediator::containerCreated));
}

void World2RoomZoomMediator::containerCreated() {
    // One creation event is enough; the view area is looked up again because the container may
    // have been completed outside a stage.
    onCreation_.reset();
    if (!disposed_ && container_ && Geometry::viewArea(*container_)) attach();
}

// Prefers the room the panning member already holds and asks the context for the model only when
// that member or its room is absent. The result may be null, and attach() allows for that.
std::shared_ptr<World2RoomImpl> World2RoomZoomMediator::room() const {
    if (panning_ && panning_->room()) return panning_->room();
    auto context = facade();
    return context
               ? std::dynamic_pointer_cast<World2RoomImpl>(context->retrieveProxy(Text(WorldModelMember::MODEL_NAME)))
               : nullptr;
}

void World2RoomZoomMediator::attach() {
    // The wheel zooms, or on mobile the pinch.
    auto viewArea = Geometry::viewArea(*container_);
    resizeTarget_ = viewArea;
    if (features::on(features::mobile))
        onInput_ = viewArea->addEventListener(Text(TransformGestureEvent::GESTURE_ZOOM),
                                              weakly(&World2RoomZoomMediator::pinch));
    else
        onInput_ = viewArea->addEventListener(Text(MouseEvent::MOUSE_WHEEL), weakly(&World2RoomZoomMediator::wheel));
    attached_ = true;
    // User rooms open at a larger zoom than public rooms.
    const auto model = room();
    const Text& isrn = model ? model->isrn() : Text();
    // A room id such as "0-17-2" starts with 0 and opens at 1; another first character, or no id,
    // gives 1.5.
    const double f = !isrn.isNull() && isrn.view().starts_with("0") ? DEFAULT_PRIVATE_FACTOR : DEFAULT_PUBLIC_FACTOR;
    // The room centred in the view area.
    const double W = Geometry::widthOf(*viewArea), H = Geometry::heightOf(*viewArea);
    const double w = model ? model->w() : 0, h = model ? model->h() : 0;
    // The room's size counts as scaled: with W 800, w 1000 and f 1.5 the room is 1500 wide and x
    // becomes -350, which hides 350 on each side.
    double x = (W - w * f) / 2;
    double y = (H - h * f) / 2;
    // 4. Where the avatar will appear must be on screen.
    if (const auto& d = model ? model->defaultAvatarPosition() : nullptr) {
        // The avatar's room position is converted to the view area. If it falls outside, the
        // avatar's point is centred instead of the room: with W 800, d.x 100 and f 1.5, x becomes
        // 400 - 150 = 250.
        const double ax = x + d->x() * f, ay = y + d->y() * f;
        if (ax < 0 || ay < 0 || ax > W || ay > H) {
            x = W / 2 - d->x() * f;
            y = H / 2 - d->y() * f;
        }
    }
    container_->setX(x);
    container_->setY(y);
    container_->setScaleX(f);
    container_->setScaleY(f);
    publish();
}

double World2RoomZoomMediator::zoom() const {
    return container_ ? container_->scaleX() : 1;
}

void World2RoomZoomMediator::zoomAbout(const Point& stagePoint, double s) {
    auto parent = container_->parent();
    if (!parent) return;
    // Both points are read before the container changes, since its local coordinates depend on the
    // old position and scale. With the pointer at 400 in the parent and 300 in the room, a scale
    // of 1.1 needs x = 400 - 330 = 70 to keep that point in place.
    const Point inParent = parent->globalToLocal(stagePoint);
    const Point inRoom = container_->globalToLocal(stagePoint);
    container_->setX(inParent.x - inRoom.x * s);
    container_->setY(inParent.y - inRoom.y * s);
    container_->setScaleX(s);
    container_->setScaleY(s);
    publish();
}

void World2RoomZoomMediator::publish() {
    if (panning_) panning_->setViewport();
}

void World2RoomZoomMediator::wheel(Event& e) {
    auto* m = dynamic_cast<MouseEvent*>(&e);
    if (!m || !container_) return;
    const double s = limited(zoom() + m->delta * WHEEL_DENSITY);
    // At a limit the clamped factor equals the current one, so further turning of the wheel
    // neither moves the room nor publishes.
    if (s != zoom()) zoomAbout({m->stageX, m->stageY}, s);
}

void World2RoomZoomMediator::pinch(Event& e) {
    auto* g = dynamic_cast<TransformGestureEvent*>(&e);
    if (!g || !container_) return;
    // 1. No pans and no new drags while the fingers are down.
    if (g->phase.view() == GesturePhase::BEGIN && panning_) panning_->setCanMove(false);
    if (g->phase.view() == GesturePhase::END && panning_) panning_->setCanMove(true);
    // The larger of the two scales when it grows, else the smaller.
    const double larger = std::max(g->scaleX, g->scaleY);
    // Scales of 1.2 and 0.9 give 1.2, while 0.95 and 0.8 give 0.8. The factor is relative to the
    // current zoom, so it is multiplied by it before the limits apply.
    const double change = larger > 1 ? larger : std::min(g->scaleX, g->scaleY);
    if (change == 1) return;
    zoomAbout({g->stageX, g->stageY}, limited(change * zoom()));
}

void World2RoomZoomMediator::dispose() {
    disposed_ = true;
    onCreation_.reset();
    container_.reset();
    onInput_.reset();
    resizeTarget_.reset();
    panning_.reset();
}

}  // namespace kalvo

/*
 * Joins a shown room's model to the click validator, which carries the walkable shape, and to the
 * path finder, which builds its tile map after that shape is drawn. Initialization draws the area,
 * knocks out the containers and builds the map; later model events repeat the steps they affect.
 * Requests run the other way: a destination is tested against the validator, and a path is asked
 * of the path finder. Requests check their members for null, so before initialize and after
 * dispose they find no walkable point and no path.
 */
#include "module/world2/pathfinding/controller/World2PathMediator.h"

#include <algorithm>

#include "module/world2/WorldModelMember.h"
#include "module/world2/pathfinding/IWorld2PathRoom.h"
#include "module/world2/pathfinding/IWorld2RoomLayers.h"
#include "module/world2/pathfinding/view/PathFinderMangerTileBased.h"
#include "module/world2/pathfinding/view/World2ClickValidator.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/value/Error.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IMediator.h"

namespace kalvo {

namespace {

constexpr std::string_view kRoomViewMember = "Mediator";

// Runs fn on the mediator while it lives: listeners hold only a weak reference to it.
}  // namespace

World2PathMediator::World2PathMediator() = default;

std::shared_ptr<IControllerMediator> makeWorld2PathMediator() {
    return std::make_shared<World2PathMediator>();
}
World2PathMediator::~World2PathMediator() = default;

// Throws when the context, the room model or the room view is missing, before a listener is
// registered or the path finder is touched. The order below matters: the validator is drawn and
// handed over, and the containers are knocked out, before the first buildTileMap.
void World2PathMediator::initialize() {
    auto context = facade();
    if (!context) throw Error("a path mediator needs its room context");
    room_ = std::dynamic_pointer_cast<World2Room>(context->retrieveProxy(Text(WorldModelMember::MODEL_NAME)));
    // A dynamic_cast of a null pointer gives null, so a missing model and one of the wrong type
    // end in the same error.
    auto* pathRoom = dynamic_cast<const IWorld2PathRoom*>(room_.get());
    if (!room_ || !pathRoom) throw Error("the room context holds no room as \"Model\"");
    auto viewMember = std::dynamic_pointer_cast<IMediator>(context->retrieveMediator(Text(kRoomViewMember)));
    // With no mediator the view is null and the layer cast gives null too, so one check covers a
    // missing mediator, a missing view and a view without room layers.
    roomView_ = viewMember ? viewMember->getViewComponent().as<platform::DisplayObject>() : nullptr;
    auto* layers = dynamic_cast<IWorld2RoomLayers*>(roomView_.get());
    if (!layers) throw Error("the room context's \"Mediator\" shows no room view");

    clickValidator_ = std::make_shared<World2ClickValidator>();
    clickValidator_->drawWalkableArea(room_->walkableArea(), currentWalkableAreaAlpha_);
    if (auto layer = layers->validation()) layer->addChild(clickValidator_);

    pathFinderManager_ = PathFinderMangerTileBased::getInstance();
    pathFinderManager_->setClickValidator(clickValidator_);

    // Two listeners are needed: this one hears changes inside the current list, the next one hears
    // another list being put in its place.
    listenToWalkableArea(room_->walkableArea());
    onWalkableAreaReplaced_ =
        room_->addEventListener(Text(WALKABLE_AREA_CHANGED), weakly(&World2PathMediator::walkableAreaReplaced));

    // Moved here from the room shown before.
    if (auto layer = layers->avatarBackground()) {
        if (auto parent = pathFinderManager_->parent()) parent->removeChild(pathFinderManager_);
        layer->addChild(pathFinderManager_);
    }

    // addContainer leaves the tile map alone, so a single build after the loop covers all
    // containers already in the room.
    if (const auto& objects = room_->objects()) {
        for (std::size_t k = 0; k < objects->length(); ++k)
            if (auto c = objects->getItemAt(k).as<World2ObjectContainer>()) addContainer(c);
    }
    pathFinderManager_->buildTileMap();
    if (const auto& objects = room_->objects())
        onObjects_ = collectionEvents(*objects).addEventListener(Text(CollectionEvent::COLLECTION_CHANGE),
                                                                 weakly(&World2PathMediator::objectsChanged));

    if (pathRoom->isReplacing()) clickValidator_->drawEditing();

    onVideoContent_.push_back(
        context->addEventListener(Text(HIDE_VIDEO_CONTENT), weakly(&World2PathMediator::hideVideoContent)));
    onVideoContent_.push_back(
        context->addEventListener(Text(SHOW_VIDEO_CONTENT), weakly(&World2PathMediator::showVideoContent)));
}

void World2PathMediator::hideVideoContent() {
    if (!clickValidator_) return;
    origAlpha_ = clickValidator_->alpha();
    clickValidator_->setAlpha(0);
}

// origAlpha_ is NaN until the first hide, so a show event that comes before it leaves the alpha as
// it is.
void World2PathMediator::showVideoContent() {
    if (!clickValidator_ || std::isnan(origAlpha_)) return;
    clickValidator_->setAlpha(origAlpha_);
}

void World2PathMediator::containerBoundaryChanged(const std::weak_ptr<World2ObjectContainer>& container) {
    // The local strong pointer keeps the container alive while boundaryChanged erases its Watched
    // entry, which may hold the last other reference.
    if (auto c = container.lock()) boundaryChanged(c);
}

void World2PathMediator::listenToWalkableArea(const std::shared_ptr<ArrayCollection>& list) {
    // Dropping the old subscription first means that a replaced list can no longer trigger a
    // redraw; a null list leaves nothing listened to.
    onWalkableArea_.reset();
    walkableArea_ = list;
    if (!list) return;
    onWalkableArea_ = collectionEvents(*list).addEventListener(Text(CollectionEvent::COLLECTION_CHANGE),
                                                               weakly(&World2PathMediator::redrawWalkableArea));
}

void World2PathMediator::redrawWalkableArea() {
    if (!clickValidator_ || !room_) return;
    clickValidator_->drawWalkableArea(room_->walkableArea(), currentWalkableAreaAlpha_);
    // The map is rebuilt after the drawing, so that the path finder follows the new area and not
    // the previous one.
    if (pathFinderManager_) pathFinderManager_->buildTileMap();
}

void World2PathMediator::walkableAreaReplaced(Event& e) {
    auto* change = dynamic_cast<PropertyChangeEvent*>(&e);
    // An event that is no PropertyChangeEvent, or that names no property, counts as a replacement;
    // only one that names another property is ignored.
    if (change && !change->property().isNull() && change->property().view() != "walkableArea") return;
    onWalkableArea_.reset();
    walkableArea_.reset();
    const auto& list = room_->walkableArea();
    // A null list ends the listening and leaves the drawn area and the tile map as they stand.
    if (!list) return;
    redrawWalkableArea();
    listenToWalkableArea(list);
}

// Only additions and removals change the watched set. Each such event rebuilds the tile map once,
// however many items it carries; other kinds return before the rebuild.
void World2PathMediator::objectsChanged(Event& e) {
    auto* change = dynamic_cast<CollectionEvent*>(&e);
    if (!change) return;
    if (change->kind() == CollectionChangeKind::Add) {
        for (const auto& item : change->items())
            if (auto c = item.as<World2ObjectContainer>()) addContainer(c);
    } else if (change->kind() == CollectionChangeKind::Remove) {
        for (const auto& item : change->items())
            if (auto* c = item.asPtr<World2ObjectContainer>()) removeContainer(*c);
    } else {
        return;
    }
    if (pathFinderManager_) pathFinderManager_->buildTileMap();
}

void World2PathMediator::addContainer(const std::shared_ptr<World2ObjectContainer>& container) {
    // A container already heard is drawn again, not listened to twice.
    removeContainer(*container);
    // The listener gets a weak pointer because the container itself holds the listener; a strong
    // one would let the container keep itself alive.
    Watched w{container,
              container->addEventListener(Text(BOUNDARY_CHANGED), weakly(&World2PathMediator::containerBoundaryChanged,
                                                                         std::weak_ptr(container)))};
    watched_.push_back(std::move(w));
    // Fewer than three points enclose no area, so nothing is drawn. The container is watched all
    // the same, and its next boundary event can bring the knock-out.
    if (clickValidator_ && World2ClickValidator::pointsOf(container->boundary()).size() >= 3)
        clickValidator_->drawKnockOut(container, currentKnockOutAlpha_);
}

void World2PathMediator::removeContainer(const World2ObjectContainer& container) {
    // Entries are matched by address, so a container that is not watched erases nothing, which is
    // what lets addContainer call this first for a new one. Erasing an entry also ends its
    // boundary subscription.
    watched_.erase(std::remove_if(watched_.begin(), watched_.end(),
                                  [&](const Watched& w) { return w.container.get() == &container; }),
                   watched_.end());
    if (clickValidator_) clickValidator_->removeKnockOut(container);
}

void World2PathMediator::boundaryChanged(const std::shared_ptr<World2ObjectContainer>& container) {
    removeContainer(*container);
    addContainer(container);
}

bool World2PathMediator::walkable(const P2D& roomPoint) const {
    if (!clickValidator_ || !roomView_) return false;
    // The hit test takes global coordinates, so the room point is converted through the room view
    // first.
    return clickValidator_->hitTester(roomView_->localToGlobal({roomPoint.x(), roomPoint.y()}));
}

// Returns the destination itself when it is walkable, even without a start point; otherwise the
// first walkable sample on the way back to the start, or null. From (0, 0) to (100, 0) the samples
// lie at x = 80, 60, 40, 20 and 0.
std::shared_ptr<P2D> World2PathMediator::validateDestination(std::shared_ptr<P2D> from, std::shared_ptr<P2D> to) {
    if (!to) return nullptr;
    if (walkable(*to)) return to;
    if (!from) return nullptr;
    // Back towards the walker in five steps; the last sample is the walker's own position.
    const double stepX = (to->x() - from->x()) / kDestinationSamples;
    const double stepY = (to->y() - from->y()) / kDestinationSamples;
    for (int k = 1; k <= kDestinationSamples; ++k) {
        auto sample = std::make_shared<P2D>();
        sample->setX(to->x() - k * stepX);
        sample->setY(to->y() - k * stepY);
        if (!walkable(*sample)) continue;
        // The first walkable sample settles the result, even when it is too near. From (90, 0) to
        // (100, 0) the step is 2: a walkable first sample at 98 is 2 away and gives null, while
        // with 98 blocked a walkable 96 is 4 away and is returned.
        if (std::hypot(sample->x() - to->x(), sample->y() - to->y()) < kMinimumMove) return nullptr;
        return sample;
    }
    return nullptr;
}

std::shared_ptr<PathFinderResult> World2PathMediator::getPathToTargetPosition(std::shared_ptr<P2D> from,
                                                                              std::shared_ptr<P2D> to) {
    if (!pathFinderManager_ || !from || !to) return nullptr;
    return pathFinderManager_->getPathToTargetPosition(*from, *to);
}

bool World2PathMediator::hitTestContainer(std::shared_ptr<IWorld2ObjectContainer> container) {
    return clickValidator_ && container && clickValidator_->hitTestContainer(*container);
}

// The display switches from here on do nothing while their target is null, so callers need not
// know whether the room is set up.
void World2PathMediator::showGraph() {
    if (pathFinderManager_) pathFinderManager_->setVisualizeGraph(true);
}

void World2PathMediator::hideGraph() {
    if (pathFinderManager_) pathFinderManager_->setVisualizeGraph(false);
}

void World2PathMediator::showBoundaries() {
    if (clickValidator_) clickValidator_->showBoundaries();
}

void World2PathMediator::hideBoundaries() {
    if (clickValidator_) clickValidator_->hideBoundaries();
}

void World2PathMediator::drawEditing() {
    if (clickValidator_) clickValidator_->drawEditing();
}

void World2PathMediator::showEditing() {
    if (clickValidator_) clickValidator_->showEditing();
}

void World2PathMediator::hideEditing() {
    if (clickValidator_) clickValidator_->hideEditing();
}

void World2PathMediator::dispose() {
    // The subscriptions end first, so that no model or context event runs a handler while the
    // members are being released.
    onVideoContent_.clear();
    onObjects_.reset();
    onWalkableAreaReplaced_.reset();
    onWalkableArea_.reset();
    walkableArea_.reset();
    pathFinderManager_.reset();
    while (!watched_.empty()) removeContainer(*watched_.back().container);
    if (clickValidator_) {
        clickValidator_->dispose();
        if (auto parent = clickValidator_->parent()) parent->removeChild(clickValidator_);
    }
    clickValidator_.reset();
    room_.reset();
    roomView_.reset();
}

}  // namespace kalvo

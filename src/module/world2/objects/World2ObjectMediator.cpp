/*
 * Connects a room object to its sprite on screen. initialize takes the object from the context,
 * builds the sprite with the factory chosen by the concrete mediator, and follows the state of the
 * room's context when there is one. The shadow is separate: setShadowContainer loads it into its
 * own layer, and listeners on the container then move or rebuild it. Interactive mediators add a
 * pair of colour transforms switched by the pointer. dispose undoes all of this and leaves the
 * mediator without object, view or factory.
 */
#include "module/world2/objects/World2ObjectMediator.h"

#include "core/events/KalvoVMEvent.h"
#include "core/loader/ApplicationDomainHelper.h"
#include "core/loader/LoaderSettings.h"
#include "core/loader/QueuedLoader.h"
#include "core/mvc/IContextFacade.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/content/References.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "module/world2/objects/RoomObjectEvents.h"
#include "module/world2/objects/World2PartSprite.h"
#include "module/world2/room/WorldModelMember.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

// Binds a sprite class into a factory, so the mediators can differ in their display while sharing
// one initialize.
template <class Display>
World2ObjectMediator::DisplayFactory factoryOf() {
    return [](const std::shared_ptr<World2Object>& object) -> std::shared_ptr<World2ObjectSprite> {
        return World2ObjectSprite::make<Display>(object);
    };
}

// A null model, or one that is not a world model member, gives null, which callers treat as having
// no context.
std::shared_ptr<IContextFacade> facadeOf(const Object* model) {
    auto* member = dynamic_cast<const WorldModelMember*>(model);
    return member ? member->facade() : nullptr;
}

}  // namespace

// The context declarations make object views by these names.
const ClassInfo& World2ObjectMediator::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.world2::World2ObjectMediator", .base = &Object::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<World2ObjectMediator>());
                                 }});
    return info;
}
const ClassInfo& World2ChairObjectMediator::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.world2::World2ChairObjectMediator", .base = &World2ObjectMediator::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<World2ChairObjectMediator>());
                                 }});
    return info;
}
const ClassInfo& World2BedObjectMediator::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.world2::World2BedObjectMediator", .base = &World2ObjectMediator::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<World2BedObjectMediator>());
                                 }});
    return info;
}
const ClassInfo& World2MicroPhoneMediator::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.world2::World2MicroPhoneMediator", .base = &World2ObjectMediator::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<World2MicroPhoneMediator>());
                                 }});
    return info;
}
const ClassInfo& World2InteractiveObjectMediator::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.world2::World2InteractiveObjectMediator", .base = &World2ObjectMediator::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<World2InteractiveObjectMediator>());
                                 }});
    return info;
}
const ClassInfo& World2HttpLinkObjectMediator::classInfoStatic() {
    // The base named here has to follow the C++ inheritance: the link mediator extends the
    // interactive one, not World2ObjectMediator directly.
    static const ClassInfo info({.qualifiedName = "com.kalvo.world2::World2HttpLinkObjectMediator", .base = &World2InteractiveObjectMediator::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<World2HttpLinkObjectMediator>());
                                 }});
    return info;
}
const ClassInfo& World2DoorObjectMediator::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.world2::World2DoorObjectMediator", .base = &World2ObjectMediator::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<World2DoorObjectMediator>());
                                 }});
    return info;
}
const ClassInfo& World2UserImageObjectMediator::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.world2::World2UserImageObjectMediator", .base = &World2ObjectMediator::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<World2UserImageObjectMediator>());
                                 }});
    return info;
}

// Only a default: a derived constructor's body runs after this one and replaces the factory,
// before initialize calls it.
World2ObjectMediator::World2ObjectMediator() : objectFactory(factoryOf<World2ObjectSprite>()) {}

// Needs a facade and a room object registered under the model name, and throws when either is
// missing. The mediator must already be owned by a shared pointer, since shared_from_this is used
// for the listeners.
void World2ObjectMediator::initialize() {
    auto context = facade();
    if (!context) throw Error("an object mediator needs its context");
    object_ = std::dynamic_pointer_cast<World2Object>(context->retrieveProxy(Text(WorldModelMember::MODEL_NAME)));
    if (!object_) throw Error("the object context holds no object as \"Model\"");
    view_ = objectFactory(object_);
    viewComponent_ = Value(std::static_pointer_cast<Object>(view_));
    // The listeners hold the mediator weakly, so a subscription does not keep it alive and an
    // event arriving after its end is ignored.
    std::weak_ptr<Object> weakSelf = shared_from_this();
    onComplete_ = view_->addEventListener(Text(RoomObjectEvents::DISPLAY_COMPLETE), [weakSelf](Event&) {
        if (auto self = std::static_pointer_cast<World2ObjectMediator>(weakSelf.lock())) self->displayComplete();
    });
    auto container = object_->parent();
    auto room = container ? container->parent() : nullptr;
    roomContext_ = facadeOf(room.get());
    // An object whose container stands in no room, or in a room without a context, still has its
    // view but follows no room states.
    if (!roomContext_) return;
    // Builds the listener for both directions; the flag decides whether the target state is
    // reported as entered or left.
    auto hook = [weakSelf](bool enter) {
        return [weakSelf, enter](Event& e) {
            auto self = std::static_pointer_cast<World2ObjectMediator>(weakSelf.lock());
            auto* state = dynamic_cast<KalvoVMEvent*>(&e);
            if (!self || !state) return;
            if (enter)
                self->roomEntersState(state->trgName);
            else
                self->roomExitsState(state->trgName);
        };
    };
    roomEvents_.push_back(roomContext_->addEventListener(Text(KalvoVMEvent::CONTEXT_ENTER_STATE), hook(true)));
    roomEvents_.push_back(roomContext_->addEventListener(Text(KalvoVMEvent::CONTEXT_EXIT_STATE), hook(false)));
    // The room may have entered its present state before the listeners were attached, so that
    // state is reported once by hand.
    roomEntersState(roomContext_->currentState());
}

void World2ObjectMediator::displayComplete() {
    auto context = facade();
    // Only the step from INITIALIZED to COMPLETE is made here; in any other state the event
    // changes nothing, so a repeated completion cannot pull the context back.
    if (context && context->currentState().view() == RoomObjectStates::INITIALIZED)
        context->setCurrentState(Text(RoomObjectStates::COMPLETE));
}

void World2ObjectMediator::roomEntersState(const Text&) {}
void World2ObjectMediator::roomExitsState(const Text&) {}

void World2ObjectMediator::setContainer(const std::shared_ptr<DisplayObjectContainer>& layer) {
    if (!view_ || !layer) return;
    // Taken out of its former parent first, so the view moves between layers instead of being
    // listed in two.
    if (auto parent = view_->parent()) parent->removeChild(view_);
    layer->addChild(view_);
}

void World2ObjectMediator::setShadowContainer(const std::shared_ptr<DisplayObjectContainer>& layer) {
    // A shadow already held makes this a no-op, so replacing one requires releaseShadow first.
    if (shadow_ || !object_ || !layer) return;
    auto container = object_->parent();
    if (!container || !container->shadow()) return;
    const auto& objects = container->objects();
    // The shadow belongs to the container, not to the object. Only the mediator of the first
    // object in the list shows it, so a container with three objects gets one shadow and not
    // three.
    if (!objects || objects->length() == 0 || objects->getItemAt(0).asPtr<Object>() != object_.get()) return;
    const auto& resource = container->shadow()->resource();
    auto& settings = LoaderSettings::get();
    // The kind of resource decides how it is loaded: a repository reference supplies its own
    // loader, an external one is loaded from its public URL through a queue, and a byte reference
    // is loaded directly from memory. Anything else leaves the object without a shadow.
    if (auto ref = std::dynamic_pointer_cast<ResourceRefImpl>(resource)) {
        // A name that climbs out of its directory gives no shadow; a user's clip is refused when
        // it has loaded.
        if (repositoryFileKind(ref->uri().view()) == RepositoryFileKind::Refused) return;
        auto loader = ref->getLoader<QueuedLoader>(view_, kShadowPriority);
        if (!loader) return;
        loader->setQueuePriority(kShadowPriority);
        shadow_ = loader;
    } else if (auto outside = std::dynamic_pointer_cast<ExternalResourceRef>(resource)) {
        if (outside->publicUrl().empty()) return;
        // The repository's loading queue is preferred, so outside shadows wait in line with
        // repository files; the shared queue serves when there is none.
        auto queue = ResourceRefImpl::loadingQueue();
        auto loader = std::make_shared<QueuedLoader>(queue ? queue : settings.sharedQueue());
        loader->setQueuePriority(kShadowPriority);
        loader->load(URLRequest(outside->publicUrl().str()),
                     std::make_shared<LoaderContext>(
                         true, ApplicationDomainHelper::instance().createNewApplicationDomain(settings.contentDomain)));
        shadow_ = loader;
    } else if (auto bytes = std::dynamic_pointer_cast<ByteRef>(resource); bytes && bytes->data()) {
        auto loader = std::make_shared<Loader>();
        loader->loadBytes(
            bytes->data()->bytes(),
            std::make_shared<LoaderContext>(
                false, ApplicationDomainHelper::instance().createNewApplicationDomain(settings.contentDomain)));
        shadow_ = loader;
    } else {
        return;
    }
    // Remembered so that a changed shadow can be built again in the same layer.
    shadowLayer_ = layer;
    // Placed before it joins the layer, so it does not first appear at the origin.
    placeShadow();
    std::weak_ptr<Object> weakSelf = shared_from_this();
    auto me = [weakSelf] { return std::static_pointer_cast<World2ObjectMediator>(weakSelf.lock()); };
    shadowEvents_.push_back(container->addEventListener(Text("positionChanged"), [me](Event&) {
        if (auto self = me()) self->placeShadow();
    }));
    shadowEvents_.push_back(container->addEventListener(Text("shadowChanged"), [me](Event&) {
        auto self = me();
        if (!self) return;
        // The layer is fetched before the old shadow is released, and the release has to precede
        // the rebuild because setShadowContainer returns early while a shadow is held.
        auto again = self->shadowLayer_.lock();
        self->releaseShadow();
        if (again) self->setShadowContainer(again);
    }));
    // The content type is examined on completion, when the loader info describes what was actually
    // loaded.
    shadowEvents_.push_back(shadow_->contentLoaderInfo()->addEventListener(Text(Event::COMPLETE), [me](Event&) {
        if (auto self = me()) self->shadowLoaded();
    }));
    layer->addChild(shadow_);
}

void World2ObjectMediator::shadowLoaded() {
    if (!shadow_ || !object_) return;
    auto container = object_->parent();
    // The container may have lost its shadow while the file was loading; the resource is then
    // null, the cast gives null and nothing is checked.
    const Object* resource = container && container->shadow() ? container->shadow()->resource().get() : nullptr;
    auto* ref = dynamic_cast<const ResourceRefImpl*>(resource);
    // A user's file is never shown as a clip, under a part or under a container.
    if (ref && repositoryFileKind(ref->uri().view()) == RepositoryFileKind::User &&
        shadow_->contentLoaderInfo()->contentType() == Loader::kMovieContentType)
        shadow_->unloadAndStop();
}

void World2ObjectMediator::placeShadow() {
    if (!shadow_ || !object_) return;
    auto container = object_->parent();
    if (!container || !container->position()) return;
    // The shadow sits at the container's position plus the shadow's own offset, if it has one.
    // Position (100, 50) with offset (-4, 6) gives (96, 56). Without a position the shadow stays
    // where it was.
    double x = container->position()->x();
    double y = container->position()->y();
    if (container->shadow() && container->shadow()->offset()) {
        x += container->shadow()->offset()->x();
        y += container->shadow()->offset()->y();
    }
    shadow_->setX(x);
    shadow_->setY(y);
}

void World2ObjectMediator::releaseShadow() {
    // Listeners go first, so neither a container change nor a late completion reaches the shadow
    // while it is taken down.
    shadowEvents_.clear();
    if (!shadow_) return;
    if (auto parent = shadow_->parent()) parent->removeChild(shadow_);
    shadow_->unloadAndStop();
    // Clearing the pointer is what lets setShadowContainer load a shadow again.
    shadow_.reset();
}

void World2ObjectMediator::setColorTransform(const ColorTransform& transform, bool fade) {
    if (!view_) return;
    view_->setColorTransform(transform);
    if (!fade) return;
    // A fading object stops reacting to the pointer at once, although it remains visible through
    // the delay and the tween. Nothing here turns the mouse on again, so a later call without fade
    // leaves it disabled.
    view_->setMouseEnabled(false);
    view_->setMouseChildren(false);
    TweenOptions options;
    options.delay = kFadeDelaySeconds;
    Tweens::of(Runtime::current()).to(view_, kFadeSeconds, {{Text("alpha"), 0}}, options);
}

void World2ObjectMediator::showFrontier() {
    if (!view_ || !object_) return;
    auto& g = view_->graphics();
    // Cleared before the frontier is tested, so an object whose frontier was removed loses its old
    // outline too.
    g.clear();
    const auto& frontier = object_->frontier();
    if (!frontier || frontier->length() == 0) return;
    g.lineStyle(1, 0x000000, 1);
    bool first = true;
    for (const auto& v : frontier->items()) {
        auto point = v.as<P2D>();
        if (!point) continue;
        if (first)
            g.moveTo(point->x(), point->y());
        else
            g.lineTo(point->x(), point->y());
        // Set only after a real point, so skipped entries at the start do not make the line begin
        // with lineTo. Four points give one moveTo and three segments; the outline closes only if
        // the last point repeats the first.
        first = false;
    }
}

void World2ObjectMediator::hideFrontier() {
    if (view_) view_->graphics().clear();
}

void World2ObjectMediator::dispose() {
    releaseShadow();
    // Detached before the view is disposed, so a completion event can no longer change the
    // context's state.
    onComplete_.reset();
    if (view_) {
        if (auto parent = view_->parent()) parent->removeChild(view_);
        view_->setFilters({});
        view_->dispose();
    }
    roomEvents_.clear();
    roomContext_.reset();
    view_.reset();
    viewComponent_ = Value();
    object_.reset();
    // With the factory gone the mediator cannot build another view; a second dispose finds no view
    // and only repeats the resets.
    objectFactory = nullptr;
}

World2ChairObjectMediator::World2ChairObjectMediator() {
    objectFactory = factoryOf<World2ChairObjectSprite>();
}
World2BedObjectMediator::World2BedObjectMediator() {
    objectFactory = factoryOf<World2BedObjectSprite>();
}
World2MicroPhoneMediator::World2MicroPhoneMediator() {
    objectFactory = factoryOf<World2MicroPhoneObjectSprite>();
}
World2DoorObjectMediator::World2DoorObjectMediator() {
    objectFactory = factoryOf<World2DoorObjectSprite>();
}
World2UserImageObjectMediator::World2UserImageObjectMediator() {
    objectFactory = factoryOf<World2UserImageObjectSprite>();
}
World2HttpLinkObjectMediator::World2HttpLinkObjectMediator() {
    objectFactory = factoryOf<World2HttpLinkObjectSprite>();
}

void World2HttpLinkObjectMediator::initialize() {
    // The base call comes first because view() has nothing to return until it has built the
    // sprite.
    World2InteractiveObjectMediator::initialize();
    view()->setButtonMode(true);
    view()->setUseHandCursor(true);
}

World2InteractiveObjectMediator::World2InteractiveObjectMediator() {
    objectFactory = factoryOf<World2InteractiveObjectSprite>();
}

// Adds 25 to red, green and blue and leaves the rest at its defaults, so with unchanged
// multipliers a channel of 100 shows as 125.
ColorTransform World2InteractiveObjectMediator::standardOverTransform() {
    ColorTransform over;
    over.redOffset = over.greenOffset = over.blueOffset = 25;
    return over;
}

void World2InteractiveObjectMediator::initialize() {
    World2ObjectMediator::initialize();
    std::weak_ptr<Object> weakSelf = shared_from_this();
    auto pointer = [weakSelf](bool over) {
        return [weakSelf, over](Event&) {
            auto self = std::static_pointer_cast<World2InteractiveObjectMediator>(weakSelf.lock());
            if (!self) return;
            // Remembered so that the setters below know which of the two transforms is showing.
            self->over_ = over;
            self->setColorTransform(over ? self->overTransform_ : self->defaultTransform_);
        };
    };
    pointer_.push_back(view()->addEventListener(Text(MouseEvent::MOUSE_OVER), pointer(true)));
    pointer_.push_back(view()->addEventListener(Text(MouseEvent::MOUSE_OUT), pointer(false)));
}

void World2InteractiveObjectMediator::dispose() {
    // The pointer listeners end before the base class disposes the view they were attached to.
    pointer_.clear();
    World2ObjectMediator::dispose();
}

void World2InteractiveObjectMediator::setOverTransform(double r, double g, double b, double a, double ro, double go,
                                                       double bo, double ao) {
    overTransform_ = {r, g, b, a, ro, go, bo, ao};
    // Shown at once only while the pointer is over the object; otherwise it is stored and applied
    // on the next mouse over.
    if (over_) setColorTransform(overTransform_);
}

void World2InteractiveObjectMediator::resetOverTransform() {
    overTransform_ = standardOverTransform();
    if (over_) setColorTransform(overTransform_);
}

void World2InteractiveObjectMediator::setDefaultTransform(double r, double g, double b, double a, double ro, double go,
                                                          double bo, double ao) {
    defaultTransform_ = {r, g, b, a, ro, go, bo, ao};
    // The mirror case: while the pointer is over the object the new default waits for the mouse to
    // leave.
    if (!over_) setColorTransform(defaultTransform_);
}

void World2InteractiveObjectMediator::resetDefaultTransform() {
    defaultTransform_ = ColorTransform();
    if (!over_) setColorTransform(defaultTransform_);
}

void World2InteractiveObjectMediator::resetToDefaultTransform() {
    // Changes only what is shown. The pointer state stays as it was, so a later setOverTransform
    // with the pointer still over the object brings the highlight back.
    setColorTransform(defaultTransform_);
}

}  // namespace kalvo

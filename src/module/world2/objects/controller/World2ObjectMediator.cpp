/*
 * Ties a room object's data to its display on the stage, from building the display to tearing it
 * down. A kind's constructor picks the display class, initialize fetches the object from the
 * context, builds the display and subscribes to events, and dispose releases them. Kinds that
 * extend these methods call the base initialize before they touch view(), and drop their own
 * subscriptions before they call the base dispose. Shadows and frame pictures load asynchronously,
 * so their content type is checked in the completion handlers. Doors share one tooltip per
 * runtime.
 */
#include "module/world2/objects/controller/World2ObjectMediator.h"

#include <cctype>
#include <cmath>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/http/IHttpHost.h"
#include "core/loader/ApplicationDomainHelper.h"
#include "core/loader/LoaderSettings.h"
#include "core/loader/QueuedLoader.h"
#include "core/or/ResourceRefImpl.h"
#include "core/user/UserHost.h"
#include "core/user/ViewPort.h"
#include "domain/content/References.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "module/world2/World2.texts.h"
#include "module/world2/WorldModelMember.h"
#include "module/world2/objects/RoomObjectEvents.h"
#include "module/world2/objects/composites/SeatMediator.h"
#include "module/world2/objects/view/UserImagePanel.h"
#include "module/world2/objects/view/World2PartSprite.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/SecurityErrorEvent.h"
#include "platform/host/PageHost.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// Fixes the display class at compile time but leaves the building to the call, because the object
// is known only in initialize. The lambda captures nothing, so it may outlive the constructor that
// stored it.
template <class Display>
World2ObjectMediator::DisplayFactory factoryOf() {
    return [](const std::shared_ptr<World2Object>& object) -> std::shared_ptr<World2ObjectSprite> {
        return World2ObjectSprite::make<Display>(object);
    };
}

// Kinds log through this too, so their messages appear under the base mediator's class.
std::shared_ptr<IKalvoLogger> logger() {
    return LogUtil::getLogger(World2ObjectMediator::classInfoStatic());
}

// Pixels between the pointer and the tooltip's lower edge.
constexpr double kTooltipGap = 10;

// The one door tooltip of a runtime.
struct DoorTooltip {
    std::shared_ptr<LinkTooltip> tooltip;
    static DoorTooltip& of() { return platform::perRuntime<DoorTooltip>(); }
};

// Gives null for a null model as well as for one that is no WorldModelMember, since dynamic_cast
// passes null through. Callers can therefore hand over a missing room unchecked.
std::shared_ptr<IContextFacade> facadeOf(const Object* model) {
    auto* member = dynamic_cast<const WorldModelMember*>(model);
    return member ? member->facade() : nullptr;
}

}  // namespace

// The plain sprite is the default. A kind's constructor body runs after this one and overwrites
// the factory, which works because nothing is built before initialize.
World2ObjectMediator::World2ObjectMediator() : objectFactory(factoryOf<World2ObjectSprite>()) {}

// Throws when the context or its object is missing, before any display exists or any event is
// subscribed. An object without a container, or whose room has no context, is still displayed; it
// just gets no room state calls.
void World2ObjectMediator::initialize() {
    auto context = facade();
    if (!context) throw Error("an object mediator needs its context");
    object_ = std::dynamic_pointer_cast<World2Object>(context->retrieveProxy(Text(WorldModelMember::MODEL_NAME)));
    if (!object_) throw Error("the object context holds no object as \"Model\"");
    view_ = objectFactory(object_);
    // The item's automation name, after the container the room file places: tools and tours find
    // a room's item on the stage by it.
    if (auto holder = object_->parent(); holder && !holder->uid().isNull() && !holder->uid().empty())
        view_->setName(Text("item_" + holder->uid().str()));
    viewComponent_ = Value(std::static_pointer_cast<Object>(view_));
    // Subscribed before the mediator gives the display to any layer, and dropped in dispose before
    // the view goes.
    onComplete_ = view_->addEventListener(Text(RoomObjectEvents::DISPLAY_COMPLETE),
                                          weakly(&World2ObjectMediator::displayComplete));
    auto container = object_->parent();
    auto room = container ? container->parent() : nullptr;
    roomContext_ = facadeOf(room.get());
    if (!roomContext_) return;
    roomEvents_.push_back(roomContext_->addEventListener(Text(KalvoVMEvent::CONTEXT_ENTER_STATE),
                                                         weakly(&World2ObjectMediator::roomStateEvent, true)));
    roomEvents_.push_back(roomContext_->addEventListener(Text(KalvoVMEvent::CONTEXT_EXIT_STATE),
                                                         weakly(&World2ObjectMediator::roomStateEvent, false)));
    // The room may have entered its state before this object existed, and no event will repeat
    // that. The call happens inside the base initialize: a kind's override can use view() and
    // object(), but not what the kind's own initialize sets up afterwards.
    roomEntersState(roomContext_->currentState());
}

// The enter flag is bound at subscription, so one handler serves both events. Events of another
// type are ignored.
void World2ObjectMediator::roomStateEvent(bool enter, Event& e) {
    auto* state = dynamic_cast<KalvoVMEvent*>(&e);
    if (!state) return;
    if (enter)
        roomEntersState(state->trgName);
    else
        roomExitsState(state->trgName);
}

// Displays can complete more than once. The state check lets only a completion in "initialized"
// move the context on, so a later one cannot pull it back from a state it has reached since.
void World2ObjectMediator::displayComplete() {
    auto context = facade();
    if (context && context->currentState().view() == RoomObjectStates::INITIALIZED)
        context->setCurrentState(Text(RoomObjectStates::COMPLETE));
}

void World2ObjectMediator::roomEntersState(const Text&) {}
void World2ObjectMediator::roomExitsState(const Text&) {}

// Removing first matters even when the display is already in this layer: adding it again then puts
// it above its siblings.
void World2ObjectMediator::setContainer(const std::shared_ptr<DisplayObjectContainer>& layer) {
    if (!view_ || !layer) return;
    if (auto parent = view_->parent()) parent->removeChild(view_);
    layer->addChild(view_);
}

// Picks the loader by the type of the shadow's resource: a repository file, an outside address or
// bytes already in memory. On every early return shadow_ stays null, so a later call may try
// again; once it is set, further calls do nothing until releaseShadow.
void World2ObjectMediator::setShadowContainer(const std::shared_ptr<DisplayObjectContainer>& layer) {
    if (shadow_ || !object_ || !layer) return;
    auto container = object_->parent();
    if (!container || !container->shadow()) return;
    const auto& objects = container->objects();
    // The shadow belongs to the container, not to the object. Only the mediator of the first
    // object shows it, so a container with three objects gets one shadow and not three on top of
    // each other.
    if (!objects || objects->length() == 0 || objects->getItemAt(0).asPtr<Object>() != object_.get()) return;
    const auto& resource = container->shadow()->resource();
    auto& settings = LoaderSettings::get();
    if (auto ref = std::dynamic_pointer_cast<ResourceRefImpl>(resource)) {
        // A name that climbs out of its directory gives no shadow; a user's clip is refused when
        // it has loaded.
        if (repositoryFileKind(ref->uri().view()) == RepositoryFileKind::Refused) return;
        auto loader = ref->getLoader<QueuedLoader>(view_, kShadowPriority);
        if (!loader) return;
        // The negative priority is set on the loader as well as passed to getLoader, and the
        // branch for outside addresses uses the same value, so both kinds of queued shadow rank
        // alike.
        loader->setQueuePriority(kShadowPriority);
        shadow_ = loader;
    } else if (auto outside = std::dynamic_pointer_cast<ExternalResourceRef>(resource)) {
        if (outside->publicUrl().empty()) return;
        auto queue = ResourceRefImpl::loadingQueue();
        // Uses the resources' own loading queue when there is one and falls back to the shared
        // queue of the settings.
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
    // Kept as a weak pointer so that shadowChanged can find the layer again without this mediator
    // keeping it alive.
    shadowLayer_ = layer;
    // Placed before it joins the layer, so it does not show up at the origin first. This needs
    // shadow_ to be set already, as placeShadow returns without it.
    placeShadow();
    shadowEvents_.push_back(
        container->addEventListener(Text("positionChanged"), weakly(&World2ObjectMediator::placeShadow)));
    shadowEvents_.push_back(
        container->addEventListener(Text("shadowChanged"), weakly(&World2ObjectMediator::shadowChanged)));
    shadowEvents_.push_back(shadow_->contentLoaderInfo()->addEventListener(
        Text(Event::COMPLETE), weakly(&World2ObjectMediator::shadowLoaded)));
    layer->addChild(shadow_);
}

// The old shadow must go first, because setShadowContainer returns at once while shadow_ is set.
// Releasing also drops the container subscriptions, which setShadowContainer makes anew for the
// new shadow.
void World2ObjectMediator::shadowChanged() {
    auto again = shadowLayer_.lock();
    releaseShadow();
    if (again) setShadowContainer(again);
}

// The content type is known only after loading, hence the check here and not in
// setShadowContainer. The resource is read from the container again, as the loader does not tell
// which kind of file it came from. After unloading, shadow_ stays set, so the same clip is not
// requested again by another setShadowContainer call.
void World2ObjectMediator::shadowLoaded() {
    if (!shadow_ || !object_) return;
    auto container = object_->parent();
    const Object* resource = container && container->shadow() ? container->shadow()->resource().get() : nullptr;
    auto* ref = dynamic_cast<const ResourceRefImpl*>(resource);
    // A user's file is never shown as a clip, under a part or under a container.
    if (ref && repositoryFileKind(ref->uri().view()) == RepositoryFileKind::User &&
        shadow_->contentLoaderInfo()->contentType() == Loader::kMovieContentType)
        shadow_->unloadAndStop();
}

// The shadow lies in a layer of its own and does not move with the container, so its place is
// worked out from the model each time. A container at (200, 150) with a shadow offset of (5, -3)
// puts it at (205, 147); without an offset it sits at the container's position.
void World2ObjectMediator::placeShadow() {
    if (!shadow_ || !object_) return;
    auto container = object_->parent();
    if (!container || !container->position()) return;
    double x = container->position()->x();
    double y = container->position()->y();
    if (container->shadow() && container->shadow()->offset()) {
        x += container->shadow()->offset()->x();
        y += container->shadow()->offset()->y();
    }
    shadow_->setX(x);
    shadow_->setY(y);
}

// Subscriptions are dropped first, so that unloading cannot lead back into the shadow handlers.
// May be called repeatedly or with no shadow.
void World2ObjectMediator::releaseShadow() {
    shadowEvents_.clear();
    if (!shadow_) return;
    if (auto parent = shadow_->parent()) parent->removeChild(shadow_);
    shadow_->unloadAndStop();
    shadow_.reset();
}

// The transform applies at once, while the fade works on alpha through a separate tween. The mouse
// is switched off before the delay starts, so an object about to vanish takes no more clicks. A
// later call without fade changes the transform only; it neither stops the tween nor turns the
// mouse back on.
void World2ObjectMediator::setColorTransform(const ColorTransform& transform, bool fade) {
    if (!view_) return;
    view_->setColorTransform(transform);
    if (!fade) return;
    view_->setMouseEnabled(false);
    view_->setMouseChildren(false);
    TweenOptions options;
    options.delay = kFadeDelaySeconds;
    Tweens::current().to(view_, kFadeSeconds, {{Text("alpha"), 0}}, options);
}

// Draws one open line through the frontier's points: (0,0), (10,0), (10,10) give two segments, and
// the outline closes only if the last point repeats the first. Clearing comes before the empty
// check, so a frontier that has become empty also removes the old line.
void World2ObjectMediator::showFrontier() {
    if (!view_ || !object_) return;
    auto& g = view_->graphics();
    g.clear();
    const auto& frontier = object_->frontier();
    if (!frontier || frontier->length() == 0) return;
    g.lineStyle(1, 0x000000, 1);
    bool first = true;
    for (const auto& v : frontier->items()) {
        auto point = v.as<P2D>();
        // Entries that are no points are skipped without touching first, so the line still starts
        // with a moveTo at the first real point.
        if (!point) continue;
        if (first)
            g.moveTo(point->x(), point->y());
        else
            g.lineTo(point->x(), point->y());
        first = false;
    }
}

// Wipes everything drawn in the view's own graphics, not just the frontier line.
void World2ObjectMediator::hideFrontier() {
    if (view_) view_->graphics().clear();
}

std::shared_ptr<P2D> World2ObjectMediator::standPoint(const IWorld2AvatarContainerPart& part) const {
    return view_ && object_ ? seating::standPoint(part, *object_, *view_) : nullptr;
}

// Tolerates a mediator whose initialize failed or never ran, since each member is checked or may
// be reset while empty. Kinds drop their listeners before calling this, because view() and
// object() are null afterwards. With the factory cleared too, the mediator cannot be initialised a
// second time.
void World2ObjectMediator::dispose() {
    releaseShadow();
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
World2UserImageObjectMediator::World2UserImageObjectMediator() {
    objectFactory = factoryOf<World2UserImageObjectSprite>();
}

void World2UserImageObjectMediator::initialize() {
    World2ObjectMediator::initialize();
    click_ = view()->addEventListener(Text(MouseEvent::CLICK), weakly(&World2UserImageObjectMediator::clicked));
}

void World2UserImageObjectMediator::clicked(Event& e) {
    // The room's floor must not take the click as a walk.
    e.stopImmediatePropagation();
    showUserImage();
}

// The window is closed while panel_ is still there, and the load's listeners go before its loader,
// so no late completion can open the window for a disposed frame.
void World2UserImageObjectMediator::dispose() {
    closePanel();
    panelClose_.reset();
    click_.reset();
    stopLoading();
    loader_.reset();
    World2ObjectMediator::dispose();
}

// A click during a load replaces that load: its listeners are dropped first, so only the newest
// picture reaches pictureLoaded. If the frame has no stored picture, the method returns before
// that and a load already running goes on.
void World2UserImageObjectMediator::showUserImage() {
    auto frame = std::dynamic_pointer_cast<World2UserImageObject>(object());
    auto picture = frame ? std::dynamic_pointer_cast<ResourceRefImpl>(frame->userImage()) : nullptr;
    // A picture chosen and not yet stored has nothing to load.
    if (!picture || picture->hasAttachmentData()) return;
    stopLoading();
    // A fresh owner: every click loads anew, and the room's own loaders stay untouched.
    auto loader = picture->getLoader<QueuedLoader>(std::make_shared<Object>(), 0);
    if (!loader) return;
    loader_ = loader;
    const auto& info = loader->contentLoaderInfo();
    loading_.push_back(
        info->addEventListener(Text(Event::COMPLETE), weakly(&World2UserImageObjectMediator::pictureLoaded)));
    for (const char* failure : {IOErrorEvent::IO_ERROR, SecurityErrorEvent::SECURITY_ERROR})
        loading_.push_back(
            info->addEventListener(Text(failure), weakly(&World2UserImageObjectMediator::pictureFailed)));
}

void World2UserImageObjectMediator::pictureFailed() {
    stopLoading();
    loader_.reset();
}

// Moving loader_ out leaves it null, so loader() reports nothing on its way while the local
// pointer keeps the picture alive. If the method returns early, that pointer is the one this
// mediator gives up; otherwise the wrapper takes the loader as its child.
void World2UserImageObjectMediator::pictureLoaded() {
    stopLoading();
    auto loader = std::move(loader_);
    if (!loader) return;
    // A user's file is shown as a picture only, never run as a clip.
    if (loader->contentLoaderInfo()->contentType() == Loader::kMovieContentType) {
        loader->unloadAndStop();
        return;
    }
    auto frame = std::dynamic_pointer_cast<World2UserImageObject>(object());
    if (!frame || !frame->userImage()) return;
    auto gui = Contexts::available(contexts::GuiManager);
    if (!gui) {
        logger()->warn("a picture frame's picture cannot be shown: no GUI manager");
        return;
    }
    // Made once and kept after closing, so the close listener is attached once as well and not
    // again for each picture.
    if (!panel_) {
        panel_ = std::make_shared<UserImagePanel>();
        panelClose_ = panel_->addEventListener(Text("close"), weakly(&World2UserImageObjectMediator::closePanel));
    }
    gui->as<IGuiManager>().addWindow(panel_);
    auto wrapped = std::make_shared<platform::UIComponent>();
    wrapped->addChild(loader);
    // The wrapper takes on the loaded picture's size, so a 300 by 200 picture gives a 300 by 200
    // component.
    wrapped->setWidth(loader->width());
    wrapped->setHeight(loader->height());
    // The window is reused, so the previous picture has to leave before the new one goes in.
    panel_->clearUserImage();
    panel_->addUserImage(wrapped);
    gui->as<IGuiManager>().moveWindowIfCloseButtonHidden(panel_);
}

void World2UserImageObjectMediator::stopLoading() {
    loading_.clear();
}

// Serves both the window's close event and dispose. A panel without a parent is not open and is
// left alone; panel_ itself stays for the next click.
void World2UserImageObjectMediator::closePanel() {
    if (!panel_ || !panel_->parent()) return;
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->as<IGuiManager>().removeWindow(panel_);
}
World2HttpLinkObjectMediator::World2HttpLinkObjectMediator() {
    objectFactory = factoryOf<World2HttpLinkObjectSprite>();
}

void World2HttpLinkObjectMediator::initialize() {
    World2InteractiveObjectMediator::initialize();
    view()->setButtonMode(true);
    view()->setUseHandCursor(true);
    click_ = view()->addEventListener(Text(MouseEvent::CLICK), weakly(&World2HttpLinkObjectMediator::openClickTag));
}

void World2HttpLinkObjectMediator::dispose() {
    click_.reset();
    World2InteractiveObjectMediator::dispose();
}

// Accepts "popup(width=400)", and also "()" with nothing inside. "_blank" fails for lack of a
// parenthesis, and "a(b#c)" fails because '#' ends the run before the closing one. After a failed
// run the search resumes at the next opening parenthesis.
bool World2HttpLinkObjectMediator::isPopupTarget(std::string_view target) {
    auto featureChar = [](char c) {
        // The cast is needed because std::isalnum is undefined for negative values, which a plain
        // char can hold. The closing parenthesis must stay in this list: the loop below tests a
        // character for ')' only after featureChar has accepted it.
        return std::isalnum(static_cast<unsigned char>(c)) ||
               std::string_view("_ '()*+,-./:;<=").find(c) != std::string_view::npos;
    };
    // An opening parenthesis, a run of feature characters and a closing one.
    for (std::size_t open = target.find('('); open != std::string_view::npos; open = target.find('(', open + 1)) {
        for (std::size_t i = open + 1; i < target.size() && featureChar(target[i]); ++i)
            if (target[i] == ')') return true;
    }
    return false;
}

void World2HttpLinkObjectMediator::openClickTag() {
    auto link = std::dynamic_pointer_cast<World2HttpLinkObject>(object());
    if (!link) return;
    const std::string url = link->clickTag().isNull() ? std::string() : link->clickTag().str();
    const std::string target = link->target().isNull() ? std::string() : link->target().str();
    // The address stays out of the log: it comes from the room file and may carry anything.
    if (!platform::PageHost::isWebAddress(url)) {
        logger()->warn("a web link that is no absolute http or https address is not opened");
        return;
    }
    const auto context = facade();
    const auto host = context ? context->httpHost() : nullptr;
    if (!host) {
        logger()->warn("a web link cannot be opened: the context has no browser host");
        return;
    }
    if (isPopupTarget(target)) {
        // The name ends at the first parenthesis and the features leave out the target's last
        // character. For "popup(width=400)", 16 characters with open at 5, the name is "popup" and
        // the features are the 9 characters from index 6, "width=400".
        const auto open = target.find('(');
        host->openPopup(url, target.substr(0, open), target.substr(open + 1, target.size() - open - 2));
    } else {
        host->openLink(url, target);
    }
}

World2DoorObjectMediator::World2DoorObjectMediator() {
    objectFactory = factoryOf<World2DoorObjectSprite>();
}

// The pointer listeners come before the early returns, so a door that is never hidden, such as a
// user door, still shows its tooltip.
void World2DoorObjectMediator::initialize() {
    World2ObjectMediator::initialize();
    auto door = std::dynamic_pointer_cast<World2LinkObject>(object());
    pointer_.push_back(
        view()->addEventListener(Text(MouseEvent::MOUSE_OVER), weakly(&World2DoorObjectMediator::pointerEntered)));
    pointer_.push_back(
        view()->addEventListener(Text(MouseEvent::MOUSE_OUT), weakly(&World2DoorObjectMediator::hideTooltip)));
    // A user door waits for its owner to choose where it leads; a shop preview has no room id.
    if (!door || std::dynamic_pointer_cast<World2UserLinkObject>(door)) return;
    auto container = door->parent();
    auto room = container ? container->parent() : nullptr;
    if (!room || room->isrn().isNull() || room->isrn().empty()) return;
    Text destination = door->destroom();
    if (!destination.isNull() && !destination.empty()) {
        if (auto properties = Contexts::available(contexts::PropertyManager)) {
            try {
                // The decision to hide rests on the replaced text, so a placeholder that resolves
                // to nothing hides the door. If replacing throws, destination keeps its raw text,
                // which is not empty, and the door stays visible.
                destination = properties->as<IPropertyManager>().replace(destination);
            } catch (const std::exception& e) {
                logger()->warn("placeholders of a door's destination not replaced: " + std::string(e.what()));
            }
        }
    }
    if (!destination.isNull() && !destination.empty()) return;
    // Each completion makes the display visible again; the door stays hidden after it.
    hide_ = view()->addEventListener(Text(RoomObjectEvents::DISPLAY_COMPLETE), weakly(&World2DoorObjectMediator::hide));
}

void World2DoorObjectMediator::hide() {
    if (view()) view()->setVisible(false);
}

void World2DoorObjectMediator::dispose() {
    hide_.reset();
    pointer_.clear();
    // Any door's dispose discards the shared tooltip, even when another door used it last. The
    // next showTooltip makes a new one.
    if (auto tooltip = sharedTooltip()) {
        if (auto parent = tooltip->parent()) parent->removeChild(tooltip);
        DoorTooltip::of().tooltip.reset();
    }
    World2ObjectMediator::dispose();
}

// The reference points into the runtime's slot, so a tooltip made here is stored for all doors.
// Without make, the call only looks and may return null.
std::shared_ptr<LinkTooltip> World2DoorObjectMediator::sharedTooltip(bool make) {
    auto& shared = DoorTooltip::of().tooltip;
    if (!shared && make) shared = std::make_shared<LinkTooltip>();
    return shared;
}

// Worked out anew at each hover, so a destination or label changed meanwhile shows the next time.
// An unset user door gives either the hint for its owner or no text; all other doors go through
// their own label.
Text World2DoorObjectMediator::tooltipText() {
    auto door = std::dynamic_pointer_cast<World2LinkObject>(object());
    if (!door) return Text();
    const bool unset = door->destroom().isNull() || door->destroom().empty();
    if (std::dynamic_pointer_cast<World2UserLinkObject>(door) && unset) {
        // Only the room's owner can choose where it leads.
        auto container = door->parent();
        auto room = container ? container->parent() : nullptr;
        const int32_t profileId = signedOnProfileId();
        if (!room || room->isrn().isNull() || profileId == 0 ||
            room->isrn().view().find(std::to_string(profileId)) == std::string_view::npos)
            return Text();
        return texts::world::TooltipNotConfiguredOwner();
    }
    Text label = door->tooltip();
    if (!label.isNull() && !label.empty()) {
        if (auto properties = Contexts::available(contexts::PropertyManager)) {
            try {
                label = properties->as<IPropertyManager>().replace(label);
            } catch (const std::exception& e) {
                logger()->warn("placeholders of a door's tooltip not replaced: " + std::string(e.what()));
            }
        }
    }
    const Value parameter(label.isNull() ? Text("") : label);
    return texts::world::linkLabel(parameter);
}

void World2DoorObjectMediator::pointerEntered(Event& e) {
    if (auto* pointer = dynamic_cast<MouseEvent*>(&e)) showTooltip(pointer->stageX, pointer->stageY);
}

// Places the tooltip centred above the pointer, in the room's zoomed coordinates. With zoom 2,
// viewport (100, 50), pointer (500, 300) and a tooltip of 80 by 20, x is (500 - 100 - 40) / 2 =
// 180 and y is (300 - 50 - 20 - 10) / 2 = 110. The text is set before measuring because the size
// depends on it.
void World2DoorObjectMediator::showTooltip(double stageX, double stageY) {
    const Text text = tooltipText();
    if (text.isNull() || text.empty()) return;
    auto bus = Contexts::available(contexts::WorldBus);
    if (!bus) return;
    auto tooltip = sharedTooltip(true);
    tooltip->setText(text);
    auto user = Contexts::available(contexts::User);
    auto authUser = user ? user->as<IUserHost>().authUser() : nullptr;
    auto port = authUser ? authUser->viewport() : nullptr;
    // Zero or non-finite zoom falls back to 1, since both scales are divided by below. Without a
    // signed-on user's viewport, zoom 1 and origin 0 apply.
    const double zoomX = port && std::isfinite(port->scaleX()) && port->scaleX() != 0 ? port->scaleX() : 1;
    const double zoomY = port && std::isfinite(port->scaleY()) && port->scaleY() != 0 ? port->scaleY() : 1;
    const double portX = port ? port->x() : 0;
    const double portY = port ? port->y() : 0;
    tooltip->setScaleX(1 / zoomX);
    tooltip->setScaleY(1 / zoomY);
    // Measured unscaled: the scale only undoes the room's zoom.
    const double width = tooltip->width() * zoomX;
    const double height = tooltip->height() * zoomY;
    tooltip->setX((stageX - portX - width / 2) / zoomX);
    tooltip->setY((stageY - portY - height - kTooltipGap) / zoomY);
    bus->as<IWorld2RoomImpl>().addRollOverOverlay(tooltip);
}

// Looks up the tooltip without making one, so leaving a door that showed no text creates nothing.
void World2DoorObjectMediator::hideTooltip() {
    auto tooltip = sharedTooltip();
    if (!tooltip || !tooltip->parent()) return;
    tooltip->parent()->removeChild(tooltip);
    tooltip->setText(Text(""));
}

World2InteractiveObjectMediator::World2InteractiveObjectMediator() {
    objectFactory = factoryOf<World2InteractiveObjectSprite>();
}

// Adds 25 to the colour channels and leaves alpha alone, so a red of 100 shows as 125.
ColorTransform World2InteractiveObjectMediator::standardOverTransform() {
    ColorTransform over;
    over.redOffset = over.greenOffset = over.blueOffset = 25;
    return over;
}

void World2InteractiveObjectMediator::initialize() {
    World2ObjectMediator::initialize();
    pointer_.push_back(view()->addEventListener(Text(MouseEvent::MOUSE_OVER),
                                                weakly(&World2InteractiveObjectMediator::pointed, true)));
    pointer_.push_back(view()->addEventListener(Text(MouseEvent::MOUSE_OUT),
                                                weakly(&World2InteractiveObjectMediator::pointed, false)));
}

// Replaces the view's whole colour transform, including one a caller has set through
// setColorTransform. over_ is recorded so that the setters below know which of the two transforms
// is on show.
void World2InteractiveObjectMediator::pointed(bool over) {
    over_ = over;
    setColorTransform(over ? overTransform_ : defaultTransform_);
}

void World2InteractiveObjectMediator::dispose() {
    pointer_.clear();
    World2ObjectMediator::dispose();
}

// Stored for the next hover and applied at once only while the pointer is over the object; the
// default setters do the reverse. Either look can thus change without disturbing the other.
void World2InteractiveObjectMediator::setOverTransform(double r, double g, double b, double a, double ro, double go,
                                                       double bo, double ao) {
    overTransform_ = {r, g, b, a, ro, go, bo, ao};
    if (over_) setColorTransform(overTransform_);
}

void World2InteractiveObjectMediator::resetOverTransform() {
    overTransform_ = standardOverTransform();
    if (over_) setColorTransform(overTransform_);
}

void World2InteractiveObjectMediator::setDefaultTransform(double r, double g, double b, double a, double ro, double go,
                                                          double bo, double ao) {
    defaultTransform_ = {r, g, b, a, ro, go, bo, ao};
    if (!over_) setColorTransform(defaultTransform_);
}

void World2InteractiveObjectMediator::resetDefaultTransform() {
    defaultTransform_ = ColorTransform();
    if (!over_) setColorTransform(defaultTransform_);
}

// Applies the default look even under the pointer and leaves over_ as it is, so the over look
// returns with the next MOUSE_OVER or the next change to the over transform.
void World2InteractiveObjectMediator::resetToDefaultTransform() {
    setColorTransform(defaultTransform_);
}

}  // namespace kalvo

/*
 * Shows one part of a room object: places it, loads its resource and reports when that is settled.
 * construct applies offset and transform, starts the load and then listens for changes of the
 * part. loadAssetImpl picks a loader by the kind of resource; the outcome arrives in loadComplete
 * or loadError, or in reportAfterWait when there is nothing to load, and these end in the loaded
 * event the object's display counts. A loaded clip may also be adopted into the object's context,
 * which dispose undoes. The part is held weakly, so methods ask partModel() before using partApi_.
 * The subclasses change what is loaded and when it is reported.
 */
#include "module/world2/objects/view/World2PartSprite.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/adapter/AdoptionUtil.h"
#include "core/adapter/ClipFiles.h"
#include "core/adapter/ClipLoaderInfo.h"
#include "core/features/FeatureHost.h"
#include "core/loader/ApplicationDomainHelper.h"
#include "core/loader/DeviceHelper.h"
#include "core/loader/LoaderSettings.h"
#include "core/loader/QueuedLoader.h"
#include "core/loader/QueuedSandboxLoader.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/content/References.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "domain/support/WireEventSource.h"
#include "module/world2/WorldModelMember.h"
#include "module/world2/objects/RoomObjectEvents.h"
#include "module/world2/objects/World2PartModel.h"
#include "platform/display/MovieClip.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/SecurityErrorEvent.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Runtime.h"
#include "runtime/logging/Trazer.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IMediator.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {

namespace {

constexpr std::string_view kResourceScheme = "resource:";

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // The casts matter because std::tolower is undefined for negative char values other than EOF.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Every clip inside display, display included, stands on its first frame.
void stopOnFirstFrame(DisplayObject& display) {
    // Frames count from 1, so this is the first frame. The descent goes on below a clip too, as
    // clips nested in it run on their own.
    if (auto* clip = dynamic_cast<MovieClip*>(&display)) clip->gotoAndStop(1);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&display))
        for (const auto& child : container->children()) stopOnFirstFrame(*child);
}

bool isApplicationSetting() {
    const SandboxType type = LoaderSettings::get().sandboxType;
    return type == SandboxType::Application || type == SandboxType::LocalTrusted;
}

// Prefers the queue of the repository references, so that outside addresses wait in the same line
// as those; the shared queue of the settings stands in when there is none.
std::shared_ptr<IQueue> sharedLoadingQueue() {
    if (auto queue = ResourceRefImpl::loadingQueue()) return queue;
    return LoaderSettings::get().sharedQueue();
}

// A repository reference without a name stands for nothing to load: a name never given, or a
// reference for new content that holds no bytes.
bool hasName(const ResourceRefImpl& ref) {
    if (ref.uri().empty()) return false;
    // A reference with the creation URI passes only if it has attachment data or a held URL; with
    // a different, non-empty URI neither is needed.
    return ref.uri().view() != ResourceRefImpl::CREATIONURI || ref.hasAttachmentData() || !ref.heldUrl().empty();
}

// Refused paths count as user files here too, since only Operator is excluded. Resources that are
// not repository references, such as bytes or outside addresses, give false.
bool isUserFile(const Object* resource) {
    auto* ref = dynamic_cast<const ResourceRefImpl*>(resource);
    return ref && repositoryFileKind(ref->uri().view()) != RepositoryFileKind::Operator;
}

// Compares by identity, not by content, and answers -1 for a missing list, a missing item or one
// not in the list.
int32_t indexOf(const ArrayCollection* list, const Object* item) {
    if (!list || !item) return -1;
    const auto& items = list->source()->items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].asPtr<Object>() == item) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace

// Rebuilds the path from its segments before comparing, so that different spellings of one path
// get the same kind. For example, "resource:a//./b/" becomes "/a/b": the scheme, the empty
// segments and the single dot drop out, and a leading slash is added. The comparison with the user
// directory ignores case.
RepositoryFileKind repositoryFileKind(std::string_view uri) {
    std::string_view path = uri;
    if (startsWithIgnoringCase(path, kResourceScheme)) path.remove_prefix(kResourceScheme.size());
    std::string normalised;
    std::size_t at = 0;
    // The bound includes the size itself, so the piece after the last slash is handled too; at
    // then moves past the end and the loop stops.
    while (at <= path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(at, end - at);
        at = end + 1;
        if (segment.empty() || segment == ".") continue;
        // One parent step anywhere refuses the whole path, even if the result would stay in the
        // same directory, as in "a/../b".
        if (segment == "..") return RepositoryFileKind::Refused;
        normalised += '/';
        normalised += segment;
    }
    return startsWithIgnoringCase(normalised, World2PartSprite::kUserDirectoryPrefix) ? RepositoryFileKind::User
                                                                                      : RepositoryFileKind::Operator;
}

// The same part is kept in three forms: weakly as holder and as object, and as the plain pointer
// partApi_, which does not keep it alive. Construction fails if the part is not also an Object and
// an IWorld2Part.
World2PartSprite::World2PartSprite(std::shared_ptr<IHaveViewComponent> part)
    : holder_(part),
      part_(std::dynamic_pointer_cast<Object>(part)),
      partApi_(dynamic_cast<IWorld2Part*>(part.get())),
      uuid_(ObjectUtil::getInstance().createShortUID()) {
    if (part_.expired() || !partApi_) throw Error("a part display needs a part");
}

World2PartSprite::~World2PartSprite() = default;

// The offset is set before the transform, since a matrix carries a position of its own and has to
// win. The display is handed to the part as its view component after the load has been started.
void World2PartSprite::construct() {
    if (const auto& offset = partApi_->offset()) {
        setX(offset->x());
        setY(offset->y());
    }
    applyTransform();
    loadAsset();
    auto part = part_.lock();
    if (auto* events = dynamic_cast<WireEventSource*>(part.get())) {
        const std::weak_ptr<World2PartSprite> weakSelf = std::static_pointer_cast<World2PartSprite>(self());
        auto on = [weakSelf](void (World2PartSprite::*step)()) { return platform::weakly(weakSelf, step); };
        partEvents_.push_back(
            events->addEventListener(Text("resourceChanged"), on(&World2PartSprite::resourceChanged)));
        partEvents_.push_back(
            events->addEventListener(Text("transformChanged"), on(&World2PartSprite::applyTransform)));
        partEvents_.push_back(events->addEventListener(Text("offsetChanged"),
                                                       platform::weakly(weakSelf, [](World2PartSprite* me, Event&) {
                                                           // A part with a transform object takes its position
                                                           // from the matrix, so a new offset alone must not
                                                           // move it.
                                                           if (!me->partModel() || me->partApi_->transform().isObject())
                                                               return;
                                                           if (const auto& offset = me->partApi_->offset()) {
                                                               me->setX(offset->x());
                                                               me->setY(offset->y());
                                                           }
                                                       })));
    }
    if (auto holder = holder_.lock())
        holder->setViewComponent(std::static_pointer_cast<DisplayObject>(shared_from_this()));
    setMouseEnabled(true);
}

void World2PartSprite::applyTransform() {
    if (!partModel()) return;
    // When matrixOf yields no matrix, the present placement is kept.
    if (auto matrix = roompart::matrixOf(partApi_->transform())) setMatrix(*matrix);
}

void World2PartSprite::loadAsset() {
    if (!partModel()) return;
    loadAssetImpl(partApi_->resource());
}

// Each way through ends either with listeners on a loader or with reportAfterWait. A new branch
// has to do the same, because the object's display waits for a report from each part and would
// otherwise stay invisible.
void World2PartSprite::loadAssetImpl(const std::shared_ptr<Object>& resource) {
    const int32_t priority = queuePriority();
    const bool application = isApplicationSetting();
    auto& settings = LoaderSettings::get();
    if (auto ref = std::dynamic_pointer_cast<ResourceRefImpl>(resource)) {
        if (!hasName(*ref) || repositoryFileKind(ref->uri().view()) == RepositoryFileKind::Refused) {
            reportAfterWait();
            return;
        }
        // The bytes of operator files are fetched through the queue and read as data; user files
        // load as ordinary files. Neither ever runs code.
        if (application && repositoryFileKind(ref->uri().view()) == RepositoryFileKind::Operator)
            loader_ = ref->getLoader<QueuedSandboxLoader>(self(), priority);
        else
            loader_ = ref->getLoader<QueuedLoader>(self(), priority);
        if (!loader_) {
            reportAfterWait();
            return;
        }
        listenToLoad();
        return;
    }
    if (auto outside = std::dynamic_pointer_cast<ExternalResourceRef>(resource)) {
        // The replacer is optional; without one the public address is used as it stands.
        const Text url = replacePlaceholders() ? replacePlaceholders()(outside->publicUrl()) : outside->publicUrl();
        // Nothing to load: reported like a part without resource, so the object still completes.
        if (url.empty()) {
            reportAfterWait();
            return;
        }
        auto context = std::make_shared<LoaderContext>(
            true, ApplicationDomainHelper::instance().createNewApplicationDomain(settings.contentDomain));
        if (application) {
            auto sandbox = std::make_shared<QueuedSandboxLoader>(sharedLoadingQueue());
            sandbox->setQueuePriority(priority);
            loader_ = sandbox;
        } else {
            auto queued = std::make_shared<QueuedLoader>(sharedLoadingQueue());
            queued->setQueuePriority(priority);
            loader_ = queued;
        }
        // Listeners go on before the load starts, so that even an outcome that comes at once is
        // heard.
        listenToLoad();
        loader_->load(URLRequest(url.str()), context);
        return;
    }
    // A ByteRef without data does not enter this branch and ends up at the final reportAfterWait.
    if (auto bytes = std::dynamic_pointer_cast<ByteRef>(resource); bytes && bytes->data()) {
        // The context is made once and reused when the bytes change, whereas an outside address
        // gets a new context for each load.
        if (!byteContext_)
            byteContext_ = std::make_shared<LoaderContext>(
                false, ApplicationDomainHelper::instance().createNewApplicationDomain(settings.contentDomain));
        loader_ = std::make_shared<Loader>();
        listenToLoad();
        loader_->loadBytes(bytes->data()->bytes(), byteContext_);
        return;
    }
    reportAfterWait();
}

// Returns a reference into storage kept per runtime, so assigning to the result installs the
// replacer for all part displays of that runtime.
World2PartSprite::Replacer& World2PartSprite::replacePlaceholders() {
    struct Slot {
        Replacer replace;
    };
    return platform::perRuntime<Slot>().replace;
}

// Gives access to the same slot as replacePlaceholders, so a change through either is seen by
// both.
std::function<Text(const Text&)>& outsideAddressPlaceholders() {
    return World2PartSprite::replacePlaceholders();
}

// The report has to come later and not at once: the object's display subscribes only after the
// part display has been made, and construct already starts the load. An event sent from here
// directly would be missed, and the object would wait for it without end.
void World2PartSprite::reportAfterWait() {
    auto& loop = EventLoop::current();
    const std::weak_ptr<World2PartSprite> weakSelf = std::static_pointer_cast<World2PartSprite>(self());
    wait_ = loop.setTimeout(kNothingToLoadMs, platform::weakly(weakSelf, [](World2PartSprite* me) {
                                // Cleared first, since the timer has run out and there is nothing
                                // left to cancel.
                                me->wait_ = {};
                                if (!me->disposed_) me->dispatchLoadedEvent();
                            }));
}

void World2PartSprite::listenToLoad() {
    // Old subscriptions are dropped first, so a second load does not leave handlers on the
    // previous loader.
    stopListeningToLoad();
    const auto& info = loader_->contentLoaderInfo();
    const std::weak_ptr<World2PartSprite> weakSelf = std::static_pointer_cast<World2PartSprite>(self());
    auto on = [weakSelf](void (World2PartSprite::*step)(Event&)) { return platform::weakly(weakSelf, step); };
    loadEvents_.push_back(info->addEventListener(Text(Event::COMPLETE), on(&World2PartSprite::loadComplete)));
    loadEvents_.push_back(info->addEventListener(Text(IOErrorEvent::IO_ERROR), on(&World2PartSprite::loadError)));
    loadEvents_.push_back(
        info->addEventListener(Text(SecurityErrorEvent::SECURITY_ERROR), on(&World2PartSprite::loadError)));
}

void World2PartSprite::stopListeningToLoad() {
    loadEvents_.clear();
}

// Gives the place of the part's container in the room's object list: the fourth container yields
// 3. A gap in the chain from part to room gives 0, and a container not in the list gives -1.
int32_t World2PartSprite::calculateObjectsQueuePriorityOffset() {
    if (!partModel()) return 0;
    auto object = partApi_->parent();
    if (!object) return 0;
    auto container = object->parent();
    if (!container) return 0;
    auto room = container->parent();
    if (!room) return 0;
    return indexOf(room->objects().get(), container.get());
}

void World2PartSprite::dispatchLoadedEvent() {
    dispatchEvent(std::make_shared<Event>(Text(RoomObjectEvents::WORLD_PART_RESOURCE_LOADED)));
}

// The old picture and its loader go before the new load starts. The new outcome is reported again,
// which makes a completed object announce itself once more.
void World2PartSprite::resourceChanged() {
    removeChildren();
    releaseLoader();
    loadAsset();
}

// Puts the loaded content on display in one of three ways and then reports. A picture is shown
// inside its loader, a clip that allows a parent is taken out of it, and content that does not
// allow one stays in the loader, which is added in its place.
void World2PartSprite::loadComplete(Event&) {
    stopListeningToLoad();
    if (disposed_ || !loader_) return;
    const LoaderInfo& info = *loader_->contentLoaderInfo();
    const bool clip = info.contentType() == Loader::kMovieContentType;
    // A user's file is never shown as a clip.
    if (clip && (!partModel() || isUserFile(partApi_->resource().get()))) {
        loader_->unloadAndStop();
        // Still reported, so a rejected clip counts as settled and does not hold back the rest of
        // the object.
        dispatchLoadedEvent();
        return;
    }
    if (info.childAllowsParent()) {
        if (!clip) {
            addChild(loader_);
            loader_->setMouseEnabled(false);
            loader_->setMouseChildren(false);
            // A plain picture takes no mouse at either level: the loader is switched off above and
            // the part display here.
            setMouseEnabled(false);
            setMouseChildren(false);
        } else {
            addLoaderInfoToDisplayList(info);
            applyMouseRuleForClip(info);
        }
    } else {
        addChild(loader_);
        if (auto context = objectContext()) {
            // The loader is what stands on the display list here, but the adoption gets the
            // content itself together with the events shared with it.
            auto clipInfo = std::make_shared<ClipLoaderInfo>();
            clipInfo->content = info.content();
            clipInfo->loader = loader_;
            if (auto loaded = ClipFiles::getInstance().loadedOf(info.content().get()))
                clipInfo->sharedEvents = loaded->sharedEvents;
            clipInfo->childAllowsParent = false;
            adopt(context, clipInfo);
        }
        applyMouseRuleForClip(info);
    }
    // Comes last, because the report may make the whole object visible at once and the children
    // have to be in place by then.
    dispatchLoadedEvent();
}

void World2PartSprite::applyMouseRuleForClip(const LoaderInfo& info) {
    if (dynamic_cast<IInteractive*>(this)) {
        setMouseChildren(true);
        // For a clip in an interactive part the children receive the mouse and the display itself
        // does not; with other content the display receives it as well.
        setMouseEnabled(info.contentType() != Loader::kMovieContentType);
    } else {
        setMouseEnabled(false);
        setMouseChildren(false);
    }
}

// A failed load is reported like a finished one, so one missing file leaves a gap in the object
// instead of keeping all of it hidden.
void World2PartSprite::loadError(Event&) {
    stopListeningToLoad();
    if (!disposed_) dispatchLoadedEvent();
}

void World2PartSprite::addLoaderInfoToDisplayList(const LoaderInfo& info) {
    DisplayObjectPtr content = info.content();
    auto& files = ClipFiles::getInstance();
    // The content itself is the fallback: it is shown on an iPhone, and when the file yields no
    // "object" instance or making one throws.
    DisplayObjectPtr shown = content;
    if (!DeviceHelper::isIphone()) {
        try {
            if (auto instance = files.instantiate(content.get(), "object")) shown = instance;
        } catch (const Error& e) {
            Trazer::traze(Value(self()), {Value(Text(std::string("no object clip: ") + e.what()))});
        }
    }
    if (shown) addChild(shown);
    auto context = objectContext();
    if (!context || !shown) return;
    auto clipInfo = std::make_shared<ClipLoaderInfo>();
    clipInfo->content = shown;
    clipInfo->loader = loader_;
    // Looked up by the original content and not by the instance made from it, since ClipFiles was
    // given that content to make the instance from.
    if (auto loaded = files.loadedOf(content.get())) clipInfo->sharedEvents = loaded->sharedEvents;
    clipInfo->childAllowsParent = info.childAllowsParent();
    adopt(context, clipInfo);
}

void World2PartSprite::adopt(const std::shared_ptr<IContextFacade>& objectContext,
                             const std::shared_ptr<ClipLoaderInfo>& info) {
    auto part = part_.lock();
    // Without shared events there is nothing to adopt through; the clip is still shown, as it was
    // added before this call.
    if (!info->sharedEvents || !part) return;
    auto object = partApi_->parent();
    const int32_t index = object ? indexOf(object->children().get(), part.get()) : -1;
    // The id joins the part's place and this display's own uuid, as in "part.2." followed by the
    // uuid. The place is -1 if the part has no object, and the uuid keeps ids apart when places
    // repeat.
    const Text id(std::string("part.") + std::to_string(index) + "." + uuid_.str());
    std::shared_ptr<Object> inventory;
    if (object)
        if (auto container = object->parent()) inventory = container->inventoryInfo();
    auto& adoption = AdoptionUtil::getInstance();
    // There are two outcomes, and dispose undoes whichever was taken: a member registered in the
    // object's own context, or a separate context made for the clip.
    if (partApi_->adoptIntoObjectContext()) {
        if (auto member = adoption.adoptIntoContext(objectContext, info, id, inventory)) {
            adopterMember_ = member;
            // Remembered with the member, because dispose must remove it from the very context it
            // was registered in.
            adopterContext_ = objectContext;
        }
    } else {
        adoptedContext_ = adoption.adopt(objectContext, info, Text(), id, inventory);
    }
}

// Null if the part is gone or its object is not a WorldModelMember; callers then show the clip
// without adopting it.
std::shared_ptr<IContextFacade> World2PartSprite::objectContext() const {
    if (!partModel()) return nullptr;
    auto object = partApi_->parent();
    auto* member = dynamic_cast<WorldModelMember*>(object.get());
    return member ? member->facade() : nullptr;
}

// With reduced animations on, a child is stopped before it is added, so it does not start moving
// on display. The same check stands in doAddChildAt because both go straight to the base.
DisplayObject& World2PartSprite::doAddChild(const DisplayObjectPtr& child) {
    if (child && features::on(features::reducedAnimations)) stopOnFirstFrame(*child);
    return Sprite::doAddChild(child);
}

DisplayObject& World2PartSprite::doAddChildAt(const DisplayObjectPtr& child, int index) {
    if (child && features::on(features::reducedAnimations)) stopOnFirstFrame(*child);
    return Sprite::doAddChildAt(child, index);
}

void World2PartSprite::releaseLoader() {
    stopListeningToLoad();
    // The reference is told first that this display no longer uses its loader. This needs the
    // part, so dispose calls releaseLoader before it lets go of part_.
    if (auto* part = partModel())
        if (auto ref = std::dynamic_pointer_cast<ResourceRefImpl>(part->resource()))
            ref->disassociateObjectAndLoader(self());
    if (loader_) loader_->unloadAndStop();
    loader_.reset();
}

// The order matters: what was adopted is taken down while the clip is still loaded, then the
// loader is released, and the links to the part are dropped after that. A second call does
// nothing.
void World2PartSprite::dispose() {
    if (disposed_) return;
    disposed_ = true;
    Tweens::current().killChildTweensOf(*this);
    if (adoptedContext_) {
        // Moved out before the call, so the member is already empty should deleting the context
        // lead back here.
        auto context = std::move(adoptedContext_);
        context->deleteContext();
    }
    if (adopterMember_) {
        auto member = std::move(adopterMember_);
        auto context = std::move(adopterContext_);
        // Another mediator may have been registered under this name meanwhile; it is removed only
        // if it is still the one adopted here.
        if (context && context->retrieveMediator(member->getMediatorName()) == member)
            context->removeMediator(member->getMediatorName());
    }
    releaseLoader();
    wait_.reset();
    partEvents_.clear();
    // The part may already point to another display, which must not be cleared by the one going
    // away.
    if (auto holder = holder_.lock(); holder && holder->viewComponent().get() == this)
        holder->setViewComponent(nullptr);
    holder_.reset();
    part_.reset();
    try {
        // An exception while removing children is logged and not passed on, so the caller's own
        // cleanup, such as that of the object's display, can go on.
        removeChildren();
    } catch (const Error& e) {
        Trazer::traze(Value(self()), {Value(Text(std::string("could not empty a part display: ") + e.what()))});
    }
}

void World2AvatarContainerPartSprite::dispose() {
    Tweens::current().killChildTweensOf(*this);
    World2PartSprite::dispose();
}

// A child added to this display is reported like a finished load, after it is in place, so the
// object's display counts and announces again.
DisplayObject& World2AvatarContainerPartSprite::doAddChild(const DisplayObjectPtr& child) {
    DisplayObject& added = World2PartSprite::doAddChild(child);
    dispatchLoadedEvent();
    return added;
}

DisplayObject& World2AvatarContainerPartSprite::doAddChildAt(const DisplayObjectPtr& child, int index) {
    DisplayObject& added = World2PartSprite::doAddChildAt(child, index);
    dispatchLoadedEvent();
    return added;
}

void World2ConstraintPartSprite::construct() {
    World2PartSprite::construct();
    auto* part = dynamic_cast<World2ConstraintPart*>(partModel());
    if (!part) return;
    // A new user image goes through the full resourceChanged: old children and loader out, then
    // loadAsset, which is overridden below to prefer the user image.
    userImageChanged_ = part->addEventListener(Text("userImageChanged"),
                                               platform::weakly(this, &World2ConstraintPartSprite::resourceChanged));
}

void World2ConstraintPartSprite::dispose() {
    userImageChanged_.reset();
    World2PartSprite::dispose();
}

// The user image takes precedence over the part's own resource, which is shown again once there is
// no user image.
void World2ConstraintPartSprite::loadAsset() {
    auto* part = dynamic_cast<World2ConstraintPart*>(partModel());
    if (part && part->userImage())
        loadAssetImpl(part->userImage());
    else
        World2PartSprite::loadAsset();
}

void World2ConstraintPartSprite::loadComplete(Event& event) {
    // Checked here because the base looks at the part's own resource, which may be an operator
    // file even while a user image is being shown. Clips are refused for a user image of whatever
    // kind of reference.
    auto* part = dynamic_cast<World2ConstraintPart*>(partModel());
    if (part && part->userImage() && loader() &&
        loader()->contentLoaderInfo()->contentType() == Loader::kMovieContentType) {
        // Dropped and reported like a failed load.
        loader()->unloadAndStop();
        // Stops listening and sends the report, so the object still completes.
        loadError(event);
        return;
    }
    World2PartSprite::loadComplete(event);
}

// Ties each kind of part to the display class made for it. Quiz parts share the interactive
// display, and a kind that needs its own behaviour gets its own class and maker here.
void World2PartSprite::registerMakers(PartDisplays& displays) {
    auto plain = [](const std::shared_ptr<IHaveViewComponent>& part) -> std::shared_ptr<DisplayObject> {
        return make<World2PartSprite>(part);
    };
    auto interactive = [](const std::shared_ptr<IHaveViewComponent>& part) -> std::shared_ptr<DisplayObject> {
        return make<World2InteractivePartSprite>(part);
    };
    displays.setMaker(PartDisplayKind::Generic, plain);
    displays.setMaker(PartDisplayKind::Interactive, interactive);
    displays.setMaker(PartDisplayKind::Quiz, interactive);
    displays.setMaker(PartDisplayKind::AvatarContainer, [](const std::shared_ptr<IHaveViewComponent>& part) {
        return std::static_pointer_cast<DisplayObject>(make<World2AvatarContainerPartSprite>(part));
    });
    displays.setMaker(PartDisplayKind::AvatarSleepContainer, [](const std::shared_ptr<IHaveViewComponent>& part) {
        return std::static_pointer_cast<DisplayObject>(make<World2AvatarSleepContainerPartSprite>(part));
    });
    displays.setMaker(PartDisplayKind::Constraint, [](const std::shared_ptr<IHaveViewComponent>& part) {
        return std::static_pointer_cast<DisplayObject>(make<World2ConstraintPartSprite>(part));
    });
    // The ad and toolbox displays add nothing of their own yet.
    displays.setMaker(PartDisplayKind::Ad, plain);
    displays.setMaker(PartDisplayKind::Toolbox, plain);
}

}  // namespace kalvo

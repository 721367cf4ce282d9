/*
 * Shows one room tile: it loads the tile's resource, puts the loaded content in as its child and
 * follows the tile's position. Changes of the tile arrive as events and lead to a new load or a
 * move. Once content is in place, the sprite announces the tile on the context of its room and
 * remembers that room and the size; later moves and the removal are announced to the same room. At
 * most one load is current, held in ldr_, and releaseLoad must run before another begins.
 */
#include "module/world2/room/view/World2TileSprite.h"

#include "core/adapter/ClipFiles.h"
#include "core/loader/ApplicationDomainHelper.h"
#include "core/loader/DeviceHelper.h"
#include "core/loader/LoaderSettings.h"
#include "core/loader/QueuedLoader.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/content/References.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/support/WireEventSource.h"
#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/events/TileEvent.h"
#include "platform/display/MovieClip.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// The queue of the resource references comes first, so outside addresses wait in the same line as
// repository files; the settings' queue serves when there is none.
std::shared_ptr<IQueue> sharedLoadingQueue() {
    if (auto queue = ResourceRefImpl::loadingQueue()) return queue;
    return LoaderSettings::get().sharedQueue();
}

std::shared_ptr<World2RoomImpl> roomOf(const World2Tile* tile) {
    return tile ? std::dynamic_pointer_cast<World2RoomImpl>(tile->parent()) : nullptr;
}

}  // namespace

std::shared_ptr<World2TileSprite> World2TileSprite::make(std::shared_ptr<World2Tile> tile) {
    auto display = std::make_shared<World2TileSprite>();
    // The tile is set after construction because setTile takes a shared pointer to the sprite,
    // which does not exist yet inside the constructor.
    display->setTile(std::move(tile));
    return display;
}

World2TileSprite::World2TileSprite() = default;
World2TileSprite::~World2TileSprite() = default;

void World2TileSprite::setTile(std::shared_ptr<World2Tile> tile) {
    if (tile_) {
        // A load for the tile shown before would only add stale content.
        releaseLoad();
        tileEvents_.clear();
        removeChildren();
    }
    tile_ = std::move(tile);
    // A null tile leaves the sprite empty, with the old listeners, load and children already gone.
    if (!tile_) return;
    if (auto* events = dynamic_cast<WireEventSource*>(tile_.get())) {
        // The listeners hold the sprite weakly, so a tile that lives longer does not keep its
        // display alive.
        const std::weak_ptr<World2TileSprite> weak = std::static_pointer_cast<World2TileSprite>(self());
        auto on = [weak](void (World2TileSprite::*step)()) { return platform::weakly(weak, step); };
        tileEvents_.push_back(
            events->addEventListener(Text("resourceChanged"), on(&World2TileSprite::resourceChanged)));
        tileEvents_.push_back(
            events->addEventListener(Text("positionChanged"), on(&World2TileSprite::positionChanged)));
    }
    if (tile_->resource()) load();
    if (const auto& p = tile_->position()) {
        setX(p->x());
        setY(p->y());
    }
    backgroundChanged();
}

void World2TileSprite::resourceChanged() {
    // This may already take out the loader, which is why releaseLoad checks the parent before
    // removing it.
    removeChildren();
    // The load of the earlier resource is stopped: its content would land over the new one.
    releaseLoad();
    if (tile_ && tile_->resource()) load();
    backgroundChanged();
}

void World2TileSprite::positionChanged() {
    if (!tile_) return;
    const auto& p = tile_->position();
    if (!p) return;
    // Set only after a finished load was announced, so a tile that moves while still loading is
    // repositioned without an event.
    auto announcedTo = parentWhileAdded_.lock();
    std::shared_ptr<TileEvent> notice;
    if (announcedTo) {
        auto room = roomOf(tile_.get());
        // Built before setX and setY, while x() and y() still give the old place. A move from (10,
        // 20) to (40, 20) sends 10, 20 as the position and 40, 20 as the new one.
        notice = std::make_shared<TileEvent>(Text(TileEvent::TILE_POSITION_CHANGED), x(), y(), widthWhileAdded_,
                                             heightWhileAdded_, room ? room->isrn() : Text(), p->x(), p->y());
    }
    setX(p->x());
    setY(p->y());
    backgroundChanged();
    if (notice) notify(announcedTo, notice);
}

// Picks the loader by the kind of resource: a repository reference supplies its own, an outside
// address is queued here, and raw bytes are loaded directly. For other kinds, an empty address or
// missing bytes it returns with no load begun. The caller makes sure that the tile and its
// resource are set.
void World2TileSprite::load() {
    const auto& resource = tile_->resource();
    auto& settings = LoaderSettings::get();
    std::shared_ptr<Loader> loader;
    if (auto ref = std::dynamic_pointer_cast<ResourceRefImpl>(resource)) {
        // A name that climbs out of its directory is never fetched.
        if (ref->uri().empty() || repositoryFileKind(ref->uri().view()) == RepositoryFileKind::Refused) return;
        loader = ref->getLoader<QueuedLoader>(self(), kQueuePriority);
    } else if (auto outside = std::dynamic_pointer_cast<ExternalResourceRef>(resource)) {
        auto& replace = outsideAddressPlaceholders();
        // The replacement function is optional, and its result may be empty even where the address
        // was not.
        const Text url = replace ? replace(outside->publicUrl()) : outside->publicUrl();
        if (url.empty()) return;
        auto queued = std::make_shared<QueuedLoader>(sharedLoadingQueue());
        queued->setQueuePriority(kQueuePriority);
        queued->load(URLRequest(url.str()),
                     std::make_shared<LoaderContext>(
                         true, ApplicationDomainHelper::instance().createNewApplicationDomain(settings.contentDomain)));
        loader = queued;
    } else if (auto bytes = std::dynamic_pointer_cast<ByteRef>(resource); bytes && bytes->data()) {
        loader = std::make_shared<Loader>();
        loader->loadBytes(
            bytes->data()->bytes(),
            std::make_shared<LoaderContext>(
                false, ApplicationDomainHelper::instance().createNewApplicationDomain(settings.contentDomain)));
    }
    if (!loader) return;
    ldr_ = loader;
    loadedResource_ = resource;
    addChild(loader);
    loadEvents_.clear();
    const std::weak_ptr<World2TileSprite> weak = std::static_pointer_cast<World2TileSprite>(self());
    // Held weakly, since a listener on the loader's own info that owned the loader would keep it
    // alive.
    std::weak_ptr<Loader> weakLoader = loader;
    loadEvents_.push_back(loader->contentLoaderInfo()->addEventListener(
        Text(Event::COMPLETE), platform::weakly(weak, [weakLoader](World2TileSprite* me) {
            if (auto l = weakLoader.lock()) me->loadComplete(l);
        })));
}

void World2TileSprite::loadComplete(const std::shared_ptr<Loader>& loader) {
    // Only the latest load shows anything; an earlier one was released with its resource.
    if (loader != ldr_) return;
    loadEvents_.clear();
    const LoaderInfo& info = *loader->contentLoaderInfo();
    const bool clip = info.contentType() == Loader::kMovieContentType;
    // detach drops the tile without stopping a load, so one can still finish here with nothing
    // left to show.
    if (!tile_) {
        ldr_.reset();
        return;
    }
    if (clip) {
        // A user's file is never shown as a clip, as with object parts.
        auto* ref = dynamic_cast<const ResourceRefImpl*>(loadedResource_.get());
        if (ref && repositoryFileKind(ref->uri().view()) != RepositoryFileKind::Operator) {
            releaseLoad();
            return;
        }
        std::shared_ptr<MovieClip> instance;
        // On an iPhone, or when no instance can be made, the loaded content itself is added
        // instead.
        if (!DeviceHelper::isIphone()) instance = ClipFiles::getInstance().instantiate(info.content().get(), "object");
        if (instance)
            addChild(instance);
        else if (auto content = info.content())
            addChild(content);
    } else if (auto content = info.content()) {
        addChild(content);
    }
    // Marks the load as finished, but loadedResource_ stays set so that a later releaseLoad can
    // still dissociate a repository reference.
    ldr_.reset();
    backgroundChanged();
    auto room = roomOf(tile_.get());
    if (!room || !room->facade()) return;
    // The size is measured after the content was added and is kept, because the later move and
    // removal events report this size, not a new one.
    parentWhileAdded_ = room;
    widthWhileAdded_ = width();
    heightWhileAdded_ = height();
    const auto& p = tile_->position();
    notify(room, std::make_shared<TileEvent>(Text(TileEvent::TILE_ADDED), p ? p->x() : x(), p ? p->y() : y(),
                                             widthWhileAdded_, heightWhileAdded_, room->isrn()));
}

void World2TileSprite::notify(const std::shared_ptr<World2RoomImpl>& room, std::shared_ptr<Event> event) {
    if (auto context = room ? room->facade() : nullptr) context->dispatchEvent(event);
}

void World2TileSprite::backgroundChanged() {
    // The parent layer has to measure again when the tile's content or place changes; a parent
    // that is not a component is left alone.
    if (auto* layer = dynamic_cast<UIComponent*>(parentRaw())) layer->invalidateSize();
}

void World2TileSprite::releaseLoad() {
    // Listeners go first, so stopping the load cannot call loadComplete.
    loadEvents_.clear();
    // A repository reference ends its tie to this sprite itself, even after the load has finished;
    // any other loader is stopped directly, and only while still current.
    if (auto ref = std::dynamic_pointer_cast<ResourceRefImpl>(loadedResource_)) {
        ref->disassociateObjectAndLoader(self());
    } else if (ldr_) {
        ldr_->unloadAndStop();
    }
    if (ldr_ && ldr_->parentRaw() == this) removeChild(ldr_);
    ldr_.reset();
    loadedResource_.reset();
}

void World2TileSprite::detach() {
    tileEvents_.clear();
    removeChildren();
    tile_.reset();
}

void World2TileSprite::dispose() {
    Tweens::current().killChildTweensOf(*this);
    // The removal is sent while tile_ is still set, since detach drops it and the tile's position
    // is preferred to the display's. A tile that was never announced sends nothing.
    if (auto room = parentWhileAdded_.lock(); room && room->facade()) {
        const auto& p = tile_ ? tile_->position() : nullptr;
        notify(room, std::make_shared<TileEvent>(Text(TileEvent::TILE_REMOVED), p ? p->x() : x(), p ? p->y() : y(),
                                                 widthWhileAdded_, heightWhileAdded_, room->isrn()));
    }
    releaseLoad();
    detach();
    // With the room forgotten, a second dispose does not announce the removal again.
    parentWhileAdded_.reset();
}

}  // namespace kalvo

/*
 * Loads an emote's clip by its type, plays it inside a wrapper and dispatches EMOTE_FINISHED when
 * it has reached its end. Loading starts in the constructor and goes through a queue shared by the
 * overlays of a runtime. A refused type or a failed load dispatches the same event, so an owner
 * waiting for it is not left hanging. After dispose the event is no longer sent.
 */
#include "module/world2/avatar/overlay/World2EmoteOverlay.h"

#include "core/loader/ApplicationDomainHelper.h"
#include "core/loader/QueuedSandboxLoader.h"
#include "core/queue/Queue.h"
#include "core/versioning/Versions.h"
#include "platform/events/Event.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/SecurityErrorEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/media/LoaderContext.h"
#include "platform/media/LoaderInfo.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

struct EmoteQueue {
    std::shared_ptr<Queue> queue = std::make_shared<Queue>(1, &EventLoop::current());
};

}  // namespace

const std::shared_ptr<Queue>& World2EmoteOverlay::emoteQueue() {
    return platform::perRuntime<EmoteQueue>().queue;
}

bool World2EmoteOverlay::isPlainName(std::string_view emoteType) {
    // The loop below would accept an empty name, so it is refused here.
    if (emoteType.empty()) return false;
    for (const char c : emoteType) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        // A name like kiss_2 passes, while ../x fails at its first dot.
        if (!plain) return false;
    }
    return true;
}

std::string World2EmoteOverlay::emoteUrl(std::string_view emoteType) {
    // The type names a file of the repository: anything but a plain name could reach elsewhere.
    if (!isPlainName(emoteType)) return {};
    return Versions::getVersionedResourcePath("emotes/" + std::string(emoteType) + ".swf");
}

World2EmoteOverlay::World2EmoteOverlay(Text emoteType) : emoteType_(std::move(emoteType)) {
    // The wrapper exists before the load starts, so content has a place to go even if
    // createChildren has not run yet.
    wrapper_ = std::make_shared<UIComponent>();
    load();
}

void World2EmoteOverlay::createChildren() {
    BasicOverlayContainer::createChildren();
    if (wrapper_ && wrapper_->parentRaw() == nullptr) addChild(wrapper_);
}

World2EmoteOverlay::~World2EmoteOverlay() {
    // Listeners go first, so that unloading cannot call back into an object being destroyed.
    stopListeningToLoad();
    // A load still waiting or running gives its place in the queue back.
    if (loader_) loader_->unload();
}

void World2EmoteOverlay::load() {
    // A null type is treated as an empty one, which yields no URL.
    const std::string url = emoteUrl(emoteType_.isNull() ? std::string_view() : emoteType_.view());
    if (url.empty()) {
        finishLater();
        return;
    }
    loader_ = std::make_shared<QueuedSandboxLoader>(emoteQueue());
    // The subscriptions belong to this object: the raw this in them never outlives it.
    const auto& info = loader_->contentLoaderInfo();
    // The listeners are attached before load is called, so an early result is not missed.
    loadEvents_.push_back(info->addEventListener(Text(LoaderInfo::INIT), [this](Event&) { contentInitialised(); }));
    loadEvents_.push_back(info->addEventListener(Text(IOErrorEvent::IO_ERROR), [this](Event&) { loadFailed(); }));
    loadEvents_.push_back(
        info->addEventListener(Text(SecurityErrorEvent::SECURITY_ERROR), [this](Event&) { loadFailed(); }));
    auto context = std::make_shared<LoaderContext>(
        false, ApplicationDomainHelper::instance().createNewApplicationDomain(ApplicationDomain::currentDomain()));
    loader_->load(URLRequest(url), context);
}

void World2EmoteOverlay::stopListeningToLoad() {
    loadEvents_.clear();
}

void World2EmoteOverlay::contentInitialised() {
    // The first result settles the load; a later error event is no longer heard.
    stopListeningToLoad();
    if (disposed_ || !wrapper_) return;
    DisplayObjectPtr content = loader_->content();
    if (!content) {
        loadFailed();
        return;
    }
    wrapper_->removeChildren();
    // Null for content that is not a MovieClip; it is still shown, and onFrame then finishes at
    // the first frame event.
    animation_ = std::dynamic_pointer_cast<MovieClip>(content);
    wrapper_->addChild(content);
    if (animation_) animation_->play();
    // The animation is left playing: the owner takes the overlay away on the event.
    frames_ = content->addEventListener(Text(Event::ENTER_FRAME), [this](Event&) { onFrame(); });
}

// A clip with 16 loaded frames finishes when its current frame is 16.
void World2EmoteOverlay::onFrame() {
    // Content that is no animation counts as one frame.
    if (animation_ && animation_->currentFrame() != animation_->framesLoaded()) return;
    // A clip left playing would come to its last frame again, so the subscription ends before the
    // event is sent.
    frames_.reset();
    dispatchEvent(std::make_shared<Event>(Text(EMOTE_FINISHED)));
}

void World2EmoteOverlay::loadFailed() {
    stopListeningToLoad();
    if (disposed_) return;
    finishLater();
}

// Defers the event to a later turn of the loop: load runs inside the constructor, when no owner
// can be listening yet.
void World2EmoteOverlay::finishLater() {
    auto& loop = EventLoop::current();
    later_ = loop.setTimeout(0, [this] {
        later_.reset();
        if (!disposed_) dispatchEvent(std::make_shared<Event>(Text(EMOTE_FINISHED)));
    });
}

void World2EmoteOverlay::dispose() {
    // Checked by the load callbacks, so a result arriving after this is ignored; the loader itself
    // is unloaded in the destructor.
    disposed_ = true;
    frames_.reset();
    later_.reset();
    wrapper_.reset();
}

}  // namespace kalvo

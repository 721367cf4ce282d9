/*
 * Loads one picture and shows it as a child sprite, by one of two routes. A queue calls
 * doQueueTask, or attachLoadingImage follows another Image and calls doQueueTask without a queue
 * once that one has loaded. The loader's events then end in completed or failed, which drop the
 * placeholder, give the queue slot back and announce the result. listening_ holds the
 * subscriptions of the current phase, so it is cleared between following a source and loading
 * directly. The handlers hold the image weakly, so a running download does not keep it alive.
 */
#include "core/cache/Image.h"

#include <cmath>

#include "core/cache/IImageHost.h"
#include "core/cache/ImageCache.h"
#include "core/loader/ApplicationDomainHelper.h"
#include "core/loader/LoaderSettings.h"
#include "core/loader/PersistentCache.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/events/SecurityErrorEvent.h"
#include "platform/log/Log.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

namespace {
const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.core.cache.Image");
}

constexpr uint32_t kFrameFill = 0x999999;     // 153 each
constexpr uint32_t kFrameOutline = 0xCCCCCC;  // 204 each
constexpr uint32_t kBarOutline = 0xFFFFFF;
constexpr uint32_t kBarFill = 0x333333;  // 51 each
}  // namespace

// init takes a weak pointer to the image, which exists only once a shared_ptr owns it, so the work
// cannot move into the constructor.
std::shared_ptr<Image> Image::create(Text path, bool showProgress) {
    auto image = std::make_shared<Image>(std::move(path), showProgress);
    image->init();
    return image;
}

// The start time is NaN until setQueueStartTime is called; NaN equals nothing, not even itself, so
// test it with std::isnan.
Image::Image(Text path, bool showProgress)
    : path_(std::move(path)), showProgress_(showProgress), queueStartTime_(std::nan("")) {}

void Image::init() {
    auto weak = weakOf(this);
    addedToStage_ = addEventListener(Text(Event::ADDED_TO_STAGE), weakly(weak, [](Image* self, Event& e) {
                                         if (e.target() == self) self->addedToStage();
                                     }));
    if (!showProgress_) return;
    placeholder_ = std::make_shared<Sprite>();
    placeholder_->setName(Text(kPlaceholderName));
    auto& g = placeholder_->graphics();
    g.lineStyle(1, kFrameOutline);
    g.beginFill(kFrameFill);
    g.drawRect(0, 0, 120, 90);
    g.endFill();
    g.lineStyle(1, kBarOutline);
    // Drawn after endFill, so the bar starts as an empty outline. It is 100 wide, which makes one
    // percent one unit, and sits centred in the frame: 10 + 100 + 10 = 120 and 41 + 8 + 41 = 90.
    g.drawRect(10, 41, 100, 8);
    addChild(placeholder_);
}

// Null both without a parent and when the parent is not an IImageHost, so callers need just one
// test.
IImageHost* Image::host() const {
    return dynamic_cast<IImageHost*>(parentRaw());
}

void Image::revalidateHost() const {
    if (auto* h = host()) {
        h->invalidateProperties();
        h->invalidateSize();
        h->invalidateDisplayList();
    }
}

void Image::addedToStage() {
    IImageHost* h = host();
    if (!h) return;
    if (h->isQueuedImage() && !h->showLoader()) removePlaceholder();
    h->invalidateSize();
}

// May be called repeatedly. Once the placeholder is gone, drawProgress still records the number
// but draws nothing.
void Image::removePlaceholder() {
    if (!placeholder_) return;
    if (placeholder_->parentRaw() == this) removeChild(placeholder_);
    placeholder_.reset();
}

void Image::drawProgress(double percent) {
    // Stored before the placeholder test, because an image attaching later reads it through
    // nProgress() even if this one draws no bar.
    nProgress_ = percent;
    if (!placeholder_) return;
    auto& g = placeholder_->graphics();
    g.lineStyle(1, kBarOutline);
    g.beginFill(kBarFill);
    // 37.9 gives a width of 37; NaN or infinity gives 0.
    g.drawRect(10, 41, std::isfinite(percent) ? std::trunc(percent) : 0, 8);
    g.endFill();
}

int32_t Image::queuePriority() const {
    return const_cast<Image*>(this)->onStage() ? 1 : 0;
}

// Without a path the random id is drawn on the first call and kept, so the queue sees the same id
// each time. Images of the same path share their id.
Text Image::getQueueId() {
    if (!path_.isNull() && !path_.empty()) return path_;
    if (randomId_.isNull()) randomId_ = drawRandomQueueId();
    return randomId_;
}

void Image::attachLoadingImage(const std::shared_ptr<Image>& source) {
    source_ = source;
    // isLoaded() is also true after a failure, so attaching to a failed source goes straight to a
    // download of its own.
    if (source->isLoaded()) {
        attach();
        return;
    }
    auto weak = weakOf(this);
    auto self = [weak] { return weak.lock(); };
    listening_.push_back(source->addEventListener(Text(platform::ProgressEvent::PROGRESS), [self](Event& e) {
        auto me = self();
        auto* p = dynamic_cast<platform::ProgressEvent*>(&e);
        if (!me || !p) return;
        // 300 of 1200 bytes gives 25; an unknown total of 0 gives 0 instead of a division by zero.
        me->drawProgress(p->bytesTotal ? double(p->bytesLoaded) / double(p->bytesTotal) * 100 : 0);
        me->dispatchEvent(p->clone());
    }));
    // Listening must end before attach, because doQueueTask puts the loader's subscriptions into
    // the same listening_ and a later clear would drop them.
    listening_.push_back(source->addEventListener(Text(IMAGE_LOADED), [self](Event&) {
        if (auto me = self()) {
            me->stopListening();
            me->attach();
        }
    }));
    listening_.push_back(source->addEventListener(Text(IMAGE_ERROR), [self](Event&) {
        auto me = self();
        if (!me) return;
        // The source failed: show the icon here too, without trying the path again.
        me->stopListening();
        me->source_.reset();
        me->removePlaceholder();
        me->isLoaded_ = true;
        me->showBroken();
        me->revalidateHost();
    }));
    // Starts the bar where the source already is, rather than at zero until its next progress
    // event.
    drawProgress(source->nProgress());
}

void Image::attach() {
    source_.reset();
    doQueueTask(nullptr);
    revalidateHost();
}

void Image::stopListening() {
    listening_.clear();
}

void Image::doQueueTask(const std::shared_ptr<IQueue>& queue) {
    queue_ = queue;
    // Moving queue_ into q leaves it null, so completed or failed will not give the same slot back
    // twice.
    if (path_.isNull() || path_.empty()) {
        // Nothing to wait for: the slot goes back at once; the download below then fails.
        if (auto q = std::move(queue_)) q->finishQueueItem(*this);
        removePlaceholder();
    }
    loader_ = std::make_shared<platform::Loader>();
    auto weak = weakOf(this);
    auto self = [weak] { return weak.lock(); };
    const auto& info = loader_->contentLoaderInfo();
    listening_.push_back(info->addEventListener(Text(Event::COMPLETE), [self](Event&) {
        if (auto me = self()) me->completed();
    }));
    listening_.push_back(info->addEventListener(Text(platform::IOErrorEvent::IO_ERROR), [self](Event& e) {
        if (auto me = self()) me->failed("ioError (", e);
    }));
    listening_.push_back(info->addEventListener(Text(platform::LoaderInfo::UNLOAD), [self](Event& e) {
        if (auto me = self()) me->failed("ioError (", e);
    }));
    listening_.push_back(info->addEventListener(Text(platform::SecurityErrorEvent::SECURITY_ERROR), [self](Event& e) {
        if (auto me = self()) me->failed("securityError (", e);
    }));
    listening_.push_back(info->addEventListener(Text(platform::ProgressEvent::PROGRESS), [self](Event& e) {
        auto me = self();
        auto* p = dynamic_cast<platform::ProgressEvent*>(&e);
        if (!me || !p) return;
        me->drawProgress(p->bytesTotal ? double(p->bytesLoaded) / double(p->bytesTotal) * 100 : 0);
        me->dispatchEvent(p->clone());
    }));
    URLRequest request(path_.isNull() ? std::string() : path_.str());
    PersistentCache::cache(PersistentCache::getStoreIDBy(request.url), request, *info);
    auto context = std::make_shared<platform::LoaderContext>(
        true,
        ApplicationDomainHelper::instance().createNewApplicationDomain(platform::ApplicationDomain::currentDomain()));
    loader_->load(request, context);
}

void Image::completed() {
    // Holds the image through the calls below, since the queue or a listener may let go of the
    // last other reference.
    auto keep = std::static_pointer_cast<Image>(shared_from_this());
    removePlaceholder();
    auto info = loader_->contentLoaderInfo();
    // A movie, or content that may not be taken out of its loader, is shown inside the loader
    // itself. Other content is detached first, so that it can become a child of this image.
    if (info->contentType() == platform::Loader::kMovieContentType || !info->childAllowsParent()) {
        shown_ = loader_;
    } else {
        shown_ = loader_->content();
        loader_->removeChild(shown_);
    }
    // The picture leaves the loader without an "unload": listening ends first.
    stopListening();
    addChild(shown_);
    if (auto q = std::move(queue_)) q->finishQueueItem(*this);
    if (auto* h = host()) {
        h->invalidateDisplayList();
        shown_->setX(0);
    }
    // If shown_ is the loader, it lives on through shown_.
    loader_.reset();
    // Set before the event goes out, so its listeners already see isLoaded() as true.
    isLoaded_ = true;
    dispatchEvent(std::make_shared<Event>(Text(IMAGE_LOADED)));
}

// kind ends with an open bracket, which the log line closes after the path.
void Image::failed(const char* kind, const platform::Event& event) {
    auto keep = std::static_pointer_cast<Image>(shared_from_this());
    logger().debug(std::string(kind) + urlWithoutQuery(path_.isNull() ? "" : path_.str()) + ") " +
                   event.toString().str());
    removePlaceholder();
    stopListening();
    if (auto q = std::move(queue_)) q->finishQueueItem(*this);
    loader_.reset();
    // Listeners run before the icon is placed and while isLoaded() is still false, unlike on
    // success.
    dispatchEvent(std::make_shared<Event>(Text(IMAGE_ERROR)));
    showBroken();
    isLoaded_ = true;
    ImageCache::getInstance().removeImageFromDictionary(path_);
    revalidateHost();
}

void Image::showBroken() {
    shown_ = ImageCache::getInstance().makeBrokenImage();
    // An installed brokenImageFactory may return null; the image then stays empty.
    if (shown_) addChild(shown_);
}

}  // namespace kalvo

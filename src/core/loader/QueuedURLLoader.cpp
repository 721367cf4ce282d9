/*
 * Delays a URLLoader's download until a queue calls doQueueTask, and gives the slot back when the
 * download ends. It overrides the base class's dispatch methods, so the queue is told of the end
 * before the owner is. listening_ is true from load() until the first end or close() and marks the
 * time in which statuses are recorded and failures logged.
 */
#include "core/loader/QueuedURLLoader.h"

#include <cmath>
#include <exception>

#include "core/loader/LoaderSettings.h"
#include "core/loader/PersistentCache.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {
const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.core.loader.QueuedURLLoader");
}
}  // namespace

QueuedURLLoader::QueuedURLLoader(std::shared_ptr<IQueue> queue, HttpClient* client)
    : URLLoader(client ? *client : HttpClient::of(Runtime::current())),
      queue_(std::move(queue)),
      queueStartTime_(std::nan("")) {}

void QueuedURLLoader::load(const URLRequest* request) {
    // Tested before the null check, so a null request on a used loader reports the duplicate.
    // request_ is not reset by close() or at the end, so one loader serves one request.
    if (request_) throw Error(Text("adding duplicate"));
    if (!request) throw Error(Text("passing null urlrequest"));
    request_ = *request;
    if (!queue_) queue_ = LoaderSettings::get().sharedQueue();
    // Set before add(), so that the loader is ready should its turn come at once.
    listening_ = true;
    queue_->add(std::static_pointer_cast<QueuedURLLoader>(shared_from_this()));
}

void QueuedURLLoader::doQueueTask(const std::shared_ptr<IQueue>& queue) {
    try {
        LoaderSettings& settings = LoaderSettings::get();
        // The check is optional. If it throws, the download does not start and the handler below
        // frees the slot.
        if (settings.checkURLPolicy) settings.checkURLPolicy(request_->url);
        requestTime_ = EventLoop::current().getTimer();
        PersistentCache::cache(PersistentCache::getStoreIDBy(request_->url), *request_, *this);
        URLLoader::load(*request_);
    } catch (const std::exception& e) {
        // The owner hears nothing of a download that could not start; its slot is freed.
        logger().warn("QueuedURLLoader could not start " + urlWithoutQuery(request_->url) + ": " + e.what());
        if (queue) queue->finishQueueItem(*this);
    }
}

// The random id is drawn once and kept, so the answer stays the same until load() sets a request.
Text QueuedURLLoader::getQueueId() {
    if (request_) return Text(request_->url);
    if (randomId_.isNull()) randomId_ = drawRandomQueueId();
    return randomId_;
}

void QueuedURLLoader::dispatchHttpStatus(int status) {
    // Later statuses do not replace the first: 302 followed by 200 leaves 302.
    if (listening_ && !firstStatus_) firstStatus_ = status;
    URLLoader::dispatchHttpStatus(status);
}

// Moving queue_ out leaves it null, so the item is finished once even if close() follows.
void QueuedURLLoader::leaveQueue() {
    listening_ = false;
    if (auto q = std::move(queue_)) q->finishQueueItem(*this);
}

void QueuedURLLoader::dispatchComplete() {
    // Held for the call: the queue may hold the last reference.
    auto self = shared_from_this();
    // Leaving first means that the slot is already free when the owner's callbacks run.
    if (listening_) leaveQueue();
    URLLoader::dispatchComplete();
}

void QueuedURLLoader::dispatchIoError(const URLLoaderError& error) {
    auto self = shared_from_this();
    if (listening_) {
        leaveQueue();
        LoaderSettings& s = LoaderSettings::get();
        const auto& browser = s.browserTexts();
        // Milliseconds since doQueueTask started the download, without the wait in the queue: a
        // start at 1200 and a failure at 1950 give 750.
        int32_t elapsed = EventLoop::current().getTimer() - requestTime_;
        logger().debug("QueuedURLLoader failed, profileId: " + std::to_string(s.currentProfileId()) +
                       ", url: " + urlWithoutQuery(request_->url) + ", event: [IOErrorEvent type=\"ioError\" text=\"" +
                       error.text + "\"], loaderUrl: " + urlWithoutQuery(s.clientUrl) +
                       ", time: " + std::to_string(elapsed) + "ms, httpStatus: " + std::to_string(firstHttpStatus()) +
                       ", os: " + s.operatingSystem + ", playerType: " + s.playerType +
                       ", playerVersion: " + s.playerVersion + ", browser: " + browser.name +
                       ", browserVersion: " + browser.version + ", userAgent: " + browser.userAgent);
    }
    URLLoader::dispatchIoError(error);
}

void QueuedURLLoader::close() {
    auto self = weak_from_this().lock();
    // Cleared before the base class closes, so a dispatch during that call would neither leave the
    // queue nor log.
    listening_ = false;
    // A closed loader reports nothing more, whether or not bytes had arrived.
    URLLoader::close();
    // An active item gives its slot back, a waiting one is removed. After a normal end queue_ is
    // already null and this is skipped.
    if (auto q = std::move(queue_)) {
        if (q->isActive(*this))
            q->finishQueueItem(*this);
        else
            q->remove(*this);
    }
}

}  // namespace kalvo

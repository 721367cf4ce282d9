/*
 * Loads content in two steps. load() prepares the context and enqueues; when the queue calls
 * doQueueTask, a separate URLLoader downloads the bytes and bytesArrived passes them to
 * Loader::loadBytes. The slot stays taken until contentLoaderInfo() reports completion or an I/O
 * error, which both lead to ended(). If the byte download fails, bytesFailed frees the slot and
 * loads the request directly through the base class.
 */
#include "core/loader/QueuedSandboxLoader.h"

#include <cmath>
#include <exception>

#include "core/loader/ApplicationDomainHelper.h"
#include "core/loader/LoaderSettings.h"
#include "core/loader/PersistentCache.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLLoader.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {
const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.core.loader.QueuedSandboxLoader");
}
// Runs before the owner's ordinary listeners, so the queue hears of the end first.
constexpr int kQueueListenerPriority = 5000;
}  // namespace

// client_ and loop_ stay null here, so doQueueTask and retireBytes use the current runtime's
// client and the current loop. The start time is NaN until it is set; NaN is unequal even to
// itself, so test it with std::isnan.
QueuedSandboxLoader::QueuedSandboxLoader(std::shared_ptr<IQueue> queue)
    : queue_(std::move(queue)), queueStartTime_(std::nan("")) {}

QueuedSandboxLoader::QueuedSandboxLoader(std::shared_ptr<IQueue> queue, HttpClient& client, EventLoop& loop)
    : Loader(client, loop), client_(&client), loop_(&loop), queue_(std::move(queue)), queueStartTime_(std::nan("")) {}

// bytesEvents_ is declared after bytes_ and so destroyed first: the handlers that capture this go
// before the loader does.
QueuedSandboxLoader::~QueuedSandboxLoader() {
    if (bytes_) bytes_->close();
}

void QueuedSandboxLoader::load(const URLRequest& request, LoaderContextPtr context) {
    PersistentCache::cache(PersistentCache::getStoreIDBy(request.url), request, *contentLoaderInfo());
    LoaderSettings& settings = LoaderSettings::get();
    // A context from the caller is used as it is. Otherwise the Application and LocalTrusted types
    // load into contentDomain itself, and other types get a new domain created from it.
    if (!context) {
        if (settings.sandboxType == SandboxType::Application || settings.sandboxType == SandboxType::LocalTrusted)
            context = std::make_shared<LoaderContext>(false, settings.contentDomain);
        else
            context = std::make_shared<LoaderContext>(
                false, ApplicationDomainHelper::instance().createNewApplicationDomain(settings.contentDomain),
                SecurityDomain::currentDomain());
    }
    context_ = std::move(context);
    request_ = request;
    if (!queue_) queue_ = settings.sharedQueue();

    // Drops the subscriptions of an earlier load(), or one end event would call ended() twice.
    listening_.clear();
    auto onEnd = weakly(this, &QueuedSandboxLoader::ended);
    const auto& info = contentLoaderInfo();
    listening_.push_back(info->addEventListener(Text(Event::COMPLETE), onEnd, false, kQueueListenerPriority));
    listening_.push_back(info->addEventListener(Text(IOErrorEvent::IO_ERROR), onEnd));
    // Comes last because getQueueId and doQueueTask both read request_.
    queue_->add(std::static_pointer_cast<QueuedSandboxLoader>(shared_from_this()));
}

void QueuedSandboxLoader::doQueueTask(const std::shared_ptr<IQueue>& queue) {
    try {
        bytes_ = std::make_unique<URLLoader>(client_ ? *client_ : HttpClient::of(Runtime::current()));
        bytes_->dataFormat = URLLoaderDataFormat::Binary;
        // Owned here and retired (its listeners dropped) before this goes, so they never outlive this.
        bytesEvents_.push_back(bytes_->addEventListener(Text(Event::COMPLETE), [this](Event&) { bytesArrived(); }));
        bytesEvents_.push_back(
            bytes_->addEventListener(Text(IOErrorEvent::IO_ERROR), [this](Event&) { bytesFailed(); }));
        PersistentCache::cache(PersistentCache::getStoreIDBy(request_->url), *request_, *bytes_);
        bytes_->load(*request_);
    } catch (const std::exception& e) {
        logger().warn("QueuedSandboxLoader could not start " + urlWithoutQuery(request_->url) + ": " + e.what());
        retireBytes();
        listening_.clear();
        if (queue) queue->finishQueueItem(*this);
    }
}

// Does nothing more when no download exists. This also runs inside the loader's own event
// handlers, so the loader must not be destroyed at once: the empty task holds it until the loop
// gets to it.
void QueuedSandboxLoader::retireBytes() {
    bytesEvents_.clear();
    if (!bytes_) return;
    bytes_->close();
    std::shared_ptr<URLLoader> retired(std::move(bytes_));
    (loop_ ? *loop_ : EventLoop::current()).later([retired] {});
}

void QueuedSandboxLoader::bytesArrived() {
    // Copied first, since retireBytes takes bytes_ away.
    std::string body = bytes_->bytes();
    retireBytes();
    if (LoaderSettings::get().sandboxType == SandboxType::Application && context_) {
        // Recorded only: code inside loaded bytes is never run by this client.
        context_->allowCodeImport = true;
        context_->checkPolicyFile = false;
    }
    if (body.empty()) {
        ended();  // the owner hears nothing of an empty file
        return;
    }
    // The listeners from load() are still attached, so the outcome of this load gives the slot
    // back.
    Loader::loadBytes(std::vector<uint8_t>(body.begin(), body.end()), context_);
}

void QueuedSandboxLoader::bytesFailed() {
    auto self = shared_from_this();
    retireBytes();
    // Dropped before the direct load below, so that its outcome does not reach ended().
    listening_.clear();
    if (auto q = std::move(queue_)) q->finishQueueItem(*this);
    PersistentCache::cache(PersistentCache::getStoreIDBy(request_->url), *request_, *contentLoaderInfo());
    // Outside the queue, with the default context; the owner hears the outcome of this load.
    Loader::load(*request_, nullptr);
}

void QueuedSandboxLoader::ended() {
    auto self = shared_from_this();  // the queue may hold the last reference
    listening_.clear();
    // Moving queue_ out leaves it null, so a second call finishes nothing.
    if (auto q = std::move(queue_)) q->finishQueueItem(*this);
}

void QueuedSandboxLoader::unload() {
    // lock() gives null where shared_from_this() would throw, so this also works when no
    // shared_ptr owns the object.
    auto self = weak_from_this().lock();
    retireBytes();
    try {
        Loader::unload();
    } catch (const std::exception& e) {
        logger().debug(std::string("unload failed: ") + e.what());
    }
    listening_.clear();
    // An active item gives its slot back; a waiting one is just removed. queue_ is kept, so a
    // later load() uses the same queue.
    if (queue_) {
        if (queue_->isActive(*this))
            queue_->finishQueueItem(*this);
        else
            queue_->remove(*this);
    }
}

// Before a request is set, one random id is drawn and kept, so repeated calls agree; afterwards
// the URL is the id.
Text QueuedSandboxLoader::getQueueId() {
    if (request_) return Text(request_->url);
    if (randomId_.isNull()) randomId_ = drawRandomQueueId();
    return randomId_;
}

}  // namespace kalvo

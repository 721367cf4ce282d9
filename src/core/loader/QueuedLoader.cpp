/*
 * Makes a loader wait for a slot in a queue before it downloads. load only prepares the request
 * and context and joins the queue; the queue later calls doQueueTask, which starts the real
 * download. Completion, an I/O error or a security error leads to ended, which gives the slot
 * back, and unload does the same for a load that is given up. Each way out has to release the
 * queue entry, or waiting loaders could be held up.
 */
#include "core/loader/QueuedLoader.h"

#include <cmath>
#include <exception>

#include "core/loader/ApplicationDomainHelper.h"
#include "core/loader/LoaderSettings.h"
#include "core/loader/PersistentCache.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/SecurityErrorEvent.h"
#include "platform/log/Log.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

namespace {
const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.core.loader.QueuedLoader");
}
}  // namespace

QueuedLoader::QueuedLoader(std::shared_ptr<IQueue> queue) : queue_(std::move(queue)), queueStartTime_(std::nan("")) {}

QueuedLoader::QueuedLoader(std::shared_ptr<IQueue> queue, HttpClient& client, EventLoop& loop)
    : Loader(client, loop), queue_(std::move(queue)), queueStartTime_(std::nan("")) {}

// The loader must already be owned by a shared pointer, since it passes itself to the queue at the
// end.
void QueuedLoader::load(const URLRequest& request, LoaderContextPtr context) {
    PersistentCache::cache(PersistentCache::getStoreIDBy(request.url), request, *contentLoaderInfo());
    request_ = request;
    LoaderSettings& settings = LoaderSettings::get();
    if (context) {
        context->checkPolicyFile = true;  // the caller's context object is changed, as callers expect
    } else {
        context = std::make_shared<LoaderContext>(
            true, ApplicationDomainHelper::instance().createNewApplicationDomain(settings.contentDomain));
    }
    switch (settings.sandboxType) {
        case SandboxType::Application:
            break;
        case SandboxType::Remote:
            if (settings.isOperatorHost(request.url)) context->securityDomain = SecurityDomain::currentDomain();
            break;
        case SandboxType::LocalTrusted:
        case SandboxType::LocalWithFile:
        case SandboxType::LocalWithNetwork:
            // These local sandboxes load with no context at all, so even one given by the caller
            // is left out.
            context = nullptr;
            break;
    }
    context_ = std::move(context);
    // queue_ is empty when none was given, or when an earlier download ended and released it.
    if (!queue_) queue_ = settings.sharedQueue();

    // Old subscriptions go first, so that loading again does not leave two sets of handlers
    // calling ended. The new ones are in place before the loader joins the queue, so an early end
    // is not missed.
    listening_.clear();
    auto onEnd = weakly(this, &QueuedLoader::ended);
    const auto& info = contentLoaderInfo();
    listening_.push_back(info->addEventListener(Text(Event::COMPLETE), onEnd));
    listening_.push_back(info->addEventListener(Text(IOErrorEvent::IO_ERROR), onEnd));
    listening_.push_back(info->addEventListener(Text(SecurityErrorEvent::SECURITY_ERROR), onEnd));
    queue_->add(std::static_pointer_cast<QueuedLoader>(shared_from_this()));
}

void QueuedLoader::doQueueTask(const std::shared_ptr<IQueue>& queue) {
    try {
        PersistentCache::cache(PersistentCache::getStoreIDBy(request_->url), *request_, *contentLoaderInfo());
        Loader::load(*request_, context_);
    } catch (const std::exception& e) {
        // The owner hears nothing of a download that could not start; its slot is freed.
        logger().warn("QueuedLoader could not start " + urlWithoutQuery(request_->url) + ": " + e.what());
        listening_.clear();
        if (queue) queue->finishQueueItem(*this);
    }
}

void QueuedLoader::ended() {
    auto self = shared_from_this();  // the queue may hold the last reference
    listening_.clear();
    // queue_ is emptied before the call, so an unload that follows from it finds no queue and
    // cannot release the slot twice.
    if (auto q = std::move(queue_)) q->finishQueueItem(*this);
}

void QueuedLoader::unload() {
    // Locking a weak pointer gives null when no shared pointer owns the loader, where
    // shared_from_this would throw. When there is an owner, this keeps the loader alive while the
    // queue lets go of it.
    auto self = weak_from_this().lock();
    try {
        Loader::unloadAndStop(true);
    } catch (const std::exception& e) {
        logger().debug(std::string("unload failed: ") + e.what());
    }
    listening_.clear();
    // A loader that already finished has forgotten its queue.
    if (queue_) {
        // An active loader holds a slot that must be finished; one still waiting has none and is
        // just taken out of the line.
        if (queue_->isActive(*this))
            queue_->finishQueueItem(*this);
        else
            queue_->remove(*this);
    }
}

// The argument is ignored: unload passes true to the base loader in either case.
void QueuedLoader::unloadAndStop(bool) {
    unload();
}

// The id is the URL once load has been called, so two loaders of one URL share it. Before that, a
// random id is drawn once and kept, so repeated calls agree.
Text QueuedLoader::getQueueId() {
    if (request_) return Text(request_->url);
    if (randomId_.isNull()) randomId_ = drawRandomQueueId();
    return randomId_;
}

}  // namespace kalvo

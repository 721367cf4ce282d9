/*
 * Downloads the bytes of a file that a resource reference is about to upload, and holds them as
 * the attachment's data. loadData starts a binary download whose listeners either store the bytes
 * and notify the complete listeners, or go through failed, which warns, detaches from the
 * reference and notifies the failed listeners. loader_ is set while a download runs, so it both
 * answers isLoading and tells the complete listener whether its event still counts.
 */
#include "core/or/ResourceAttachmentImpl.h"

#include "core/loader/QueuedURLLoader.h"
#include "core/or/ResourceRefImpl.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Runtime.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/ErrorManagerText.h"

namespace kalvo {

namespace {

// A refused certificate or an address the client may not load is the security failure of a
// download; every other failure is an input/output error.
bool isSecurityFailure(const URLLoaderError& error) {
    return error.transport == HttpErrorKind::Tls || error.transport == HttpErrorKind::BadUrl;
}

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.core.or.ResourceAttachmentImpl");
}

}  // namespace

ResourceAttachmentImpl::ResourceAttachmentImpl() = default;

ResourceAttachmentImpl::~ResourceAttachmentImpl() {
    // Listeners go before close, so nothing that closing reports can reach them.
    if (loader_) {
        loader_->removeAllEventListeners();
        loader_->close();
    }
}

void ResourceAttachmentImpl::loadData(const Text& address) {
    auto loader = std::make_shared<QueuedURLLoader>();
    loader->dataFormat = URLLoaderDataFormat::Binary;
    // The listeners hold the attachment weakly: it owns the loader and the loader owns them, so a
    // strong pointer would close a cycle.
    auto weak = weakOf(this);
    auto self = [weak] { return weak.lock(); };
    // The warnings name the address loaded: the reference's public URL as it was read.
    const std::string url = address.str();
    // The loader is this attachment's alone: its listeners go with it.
    loader
        ->addEventListener(
            Text(Event::COMPLETE),
            [self, url](Event&) {
                auto me = self();
                if (!me || !me->loader_) return;
                // The loader may not be destroyed inside its own callback.
                std::shared_ptr<QueuedURLLoader> loader = std::move(me->loader_);
                EventLoop::current().later([loader] {});
                std::shared_ptr<ByteArray> bytes;
                try {
                    const std::string& body = loader->bytes();
                    bytes = std::make_shared<ByteArray>(std::vector<uint8_t>(body.begin(), body.end()));
                } catch (const std::exception& e) {
                    logger().warn("reading the loaded data of {0} failed: {1}",
                                  {Value(Text(url)), Value(Text(e.what()))});
                    return me->failed("read bytes from loaded data failed for: " + url + " - fix that content!");
                }
                // The data is set before listeners are told, and isLoading is already false, since
                // loader_ was moved out above.
                me->setData(std::move(bytes));
                me->completeListeners_.notify();
            })
        .detach();
    // A strong pointer here would let the loader own itself through its own listener.
    std::weak_ptr<QueuedURLLoader> weakLoader = loader;
    loader
        ->addEventListener(
            Text(IOErrorEvent::IO_ERROR),
            [self, url, weakLoader](Event&) {
                auto me = self();
                auto failing = weakLoader.lock();
                if (!me || !failing) return;
                me->failed((isSecurityFailure(failing->error()) ? "securityError ResourceUpdateAttachment "
                                                                : "ioError ResourceUpdateAttachment ") +
                           url + " fix then try to save again");
            })
        .detach();
    // Stored before load, because the complete listener ignores its event while loader_ is empty.
    loader_ = loader;
    try {
        loader->load(URLRequest(address.str()));
    } catch (const std::exception& e) {
        logger().warn("loading {0} could not start: {1}", {Value(Text(url)), Value(Text(e.what()))});
        // No loader callback is running here, so the loader can go at once and failed finds
        // nothing to defer.
        loader_.reset();
        failed("ioError ResourceUpdateAttachment " + url + " fix then try to save again");
    }
}

// Callers must hold a shared pointer to this attachment, as detachAttachment gives up the
// reference's share, which may be the last.
void ResourceAttachmentImpl::failed(const std::string& warning) {
    ErrorManagerText::show(ErrorLevel::WARNING, warning, "com.kalvo.core.or.ResourceAttachmentImpl");
    // The move empties loader_ at once, while the empty task keeps the loader alive until a later
    // turn.
    if (loader_) EventLoop::current().later([keep = std::move(loader_)] {});
    if (auto ref = resourceRef_.lock()) ref->detachAttachment();
    resourceRef_.reset();
    // Listeners learn of the failure through onFailed; "complete" never comes.
    failedListeners_.notify();
}

void ResourceAttachmentImpl::dispose() {
    resourceRef_.reset();
    setData(nullptr);
}

}  // namespace kalvo

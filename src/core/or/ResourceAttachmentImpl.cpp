#include "core/or/ResourceAttachmentImpl.h"

#include "core/loader/QueuedURLLoader.h"
#include "core/or/ResourceRefImpl.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {
Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.core.or.ResourceAttachmentImpl");
}
}  // namespace

ResourceAttachmentImpl::ResourceAttachmentImpl() = default;

ResourceAttachmentImpl::~ResourceAttachmentImpl() {
    if (loader_) {
        loader_->onComplete = nullptr;
        loader_->onIoError = nullptr;
        loader_->close();
    }
}

const ClassInfo& ResourceAttachmentImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.core.or::ResourceAttachmentImpl",
        .alias = ResourceAttachment::ALIAS,
        .base = &ResourceAttachment::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<ResourceAttachmentImpl>()); },
    });
    return info;
}

void ResourceAttachmentImpl::loadData(const Text& address) {
    auto loader = std::make_shared<QueuedURLLoader>();
    loader->dataFormat = URLLoaderDataFormat::Binary;
    std::weak_ptr<Object> weakSelf = weak_from_this();
    auto self = [weakSelf] { return std::static_pointer_cast<ResourceAttachmentImpl>(weakSelf.lock()); };
    loader->onComplete = [self] {
        auto me = self();
        if (!me || !me->loader_) return;
        const std::string& body = me->loader_->bytes();
        me->setData(std::make_shared<ByteArray>(std::vector<uint8_t>(body.begin(), body.end())));
        // The loader may not be destroyed inside its own callback.
        EventLoop::of(Runtime::current()).later([keep = std::move(me->loader_)] {});
        if (me->onComplete) me->onComplete();
    };
    loader->onIoError = [self, address](const URLLoaderError&) {
        if (auto me = self())
            me->failed("ioError ResourceUpdateAttachment " + address.str() + " fix then try to save again");
    };
    loader_ = loader;
    try {
        loader->load(URLRequest(address.str()));
    } catch (const std::exception&) {
        loader_.reset();
        failed("ioError ResourceUpdateAttachment " + address.str() + " fix then try to save again");
    }
}

void ResourceAttachmentImpl::failed(const std::string& warning) {
    logger().warn(warning);
    if (loader_) EventLoop::of(Runtime::current()).later([keep = std::move(loader_)] {});
    if (auto ref = resourceRef_.lock()) ref->detachAttachment();
    resourceRef_.reset();
    // Listeners learn of the failure through onFailed; "complete" never comes.
    if (onFailed) onFailed();
}

void ResourceAttachmentImpl::dispose() {
    resourceRef_.reset();
    setData(nullptr);
}

}  // namespace kalvo

#include "core/or/ResourceRefImpl.h"

#include <algorithm>

#include "core/or/ResourceAttachmentImpl.h"
#include "core/versioning/Versions.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

struct ResourceRefSettings {
    bool disablePrefix = false;
};

ResourceRefSettings& settings() {
    return Runtime::current().lazy<ResourceRefSettings>([] { return std::make_shared<ResourceRefSettings>(); });
}

bool startsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

}  // namespace

ResourceRefImpl::ResourceRefImpl(Text uri) {
    setUri(uri.empty() ? Text(CREATIONURI) : std::move(uri));
}

ResourceRefImpl::~ResourceRefImpl() = default;

const ClassInfo& ResourceRefImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.core.or::ResourceRefImpl",
        .alias = ResourceRef::ALIAS,
        .base = &ResourceRef::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<ResourceRefImpl>()); },
    });
    return info;
}

bool ResourceRefImpl::disablePrefix() {
    return settings().disablePrefix;
}
void ResourceRefImpl::setDisablePrefix(bool v) {
    settings().disablePrefix = v;
}

const Text& ResourceRefImpl::publicUrl() const {
    const Text& held = ResourceRef::publicUrl();
    if (held.empty() || isAbsolute_ || disablePrefix()) return held;
    versioned_ = Text(Versions::getVersionedResourcePath(held.view()));
    return versioned_;
}

void ResourceRefImpl::setPublicUrl(Text value) {
    if (uploadPending_) throw Error("trying to set publicUrl on ResourceRef that it is currently pending for upload");
    if (!value.empty()) {
        std::string v = value.str();
        std::replace(v.begin(), v.end(), '\\', '/');
        if (startsWith(v, "http://") || startsWith(v, "https://")) {
            isAbsolute_ = true;
        } else if (startsWith(v, "file:/") || startsWith(v, "app:/")) {
            // Held as an address, never taken as content to upload.
            isAbsolute_ = true;
        } else {
            isAbsolute_ = false;
            hasChanges_ = true;
        }
        value = Text(v);
    }
    ResourceRef::setPublicUrl(std::move(value));
}

bool ResourceRefImpl::checkUrl() {
    if (!injectedClass_.empty()) return true;
    if (uri() == CREATIONURI) return !publicUrl().empty();
    return !uri().empty() || !publicUrl().empty();
}

void ResourceRefImpl::setAttachmentData(std::shared_ptr<ByteArray> bytes) {
    attachmentData_ = std::move(bytes);
    if (attachmentData_) hasChanges_ = true;
}

std::shared_ptr<ResourceAttachmentImpl> ResourceRefImpl::createResourceAttachment(const Text& path, bool randomize,
                                                                                  const Text& name) {
    if (attachment_) {
        if (startsWith(attachment_->uri().view(), "resource:" + path.str())) return attachment_;
        throw Error("trying to reuse resourceRefImpl with different uri");
    }
    auto attachment = std::make_shared<ResourceAttachmentImpl>();
    attachment->setAllowUpdate(uri() != CREATIONURI);
    const Text url = publicUrl();
    if (attachmentData_) attachment->setData(attachmentData_);

    Text fileName;
    if (ignoreNameAtUpload_) {
        fileName = Text{};
    } else if (!name.empty()) {
        fileName = name;
    } else {
        const std::string_view held = heldUrl().view();
        const auto slash = held.rfind('/');
        fileName = Text(slash == std::string_view::npos ? held : held.substr(slash + 1));
    }
    attachment->setName(fileName);

    std::string newUri = "resource:" + path.str();
    if (!fileName.empty()) {
        newUri += "/" + fileName.str();
        if (randomize) newUri += "_" + numberToString(EventLoop::of(Runtime::current()).random().next());
    }
    setUri(Text(newUri));
    attachment->setUri(Text(newUri));
    attachment_ = attachment;
    uploadPending_ = true;
    attachment->setResourceRef(std::static_pointer_cast<ResourceRefImpl>(shared_from_this()));
    if (!attachmentData_) attachment->loadData(url);
    return attachment;
}

void ResourceRefImpl::commitUpload() {
    attachmentData_.reset();
    attachment_.reset();
    hasChanges_ = false;
    uploadPending_ = false;
}

void ResourceRefImpl::rollbackUpload() {
    attachment_.reset();
    hasChanges_ = false;
    uploadPending_ = false;
}

void ResourceRefImpl::detachAttachment() {
    attachment_.reset();
}

}  // namespace kalvo

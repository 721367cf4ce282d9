#pragma once

#include <memory>
#include <string_view>

#include "core/proxy/IResourceReference.h"
#include "domain/content/References.gen.h"
#include "platform/value/ByteArray.h"

namespace kalvo {

class ResourceAttachmentImpl;

// The client's reference to a repository file. A reference made without a name stands for
// content that has not been stored yet ("resource:/NEW"); `injectedClass` names a built-in
// picture that a view shows instead of a loaded file.
//
// Local content is uploaded only when the client hands it over as bytes (setAttachmentData):
// a "file:" or "app:" address, which a decoded reference may carry, is held as an address and
// never marked for upload.
class ResourceRefImpl : public ResourceRef, public IResourceReference {
public:
    static constexpr std::string_view CREATIONURI = "resource:/NEW";

    // A null or empty name gives CREATIONURI.
    explicit ResourceRefImpl(Text uri = {});
    ~ResourceRefImpl() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const ClassInfo& resourceReferenceClass() const override { return classInfoStatic(); }
    void setReferenceParent(const Value& parent) override { parent_ = parent; }
    const Value& parent() const { return parent_; }

    const Text& injectedClass() const { return injectedClass_; }
    void setInjectedClass(Text name) { injectedClass_ = std::move(name); }
    bool ignoreNameAtUpload() const { return ignoreNameAtUpload_; }
    void setIgnoreNameAtUpload(bool v) { ignoreNameAtUpload_ = v; }

    // Class-wide (per runtime): read held addresses instead of versioned resource paths.
    static bool disablePrefix();
    static void setDisablePrefix(bool v);

    // Absolute addresses and any address under disablePrefix as held; relative paths as the
    // versioned resource path.
    const Text& publicUrl() const override;
    // Throws Error while an upload is pending.
    void setPublicUrl(Text value) override;
    void setUrl(Text value) { setPublicUrl(std::move(value)); }
    // The address as held.
    const Text& heldUrl() const { return ResourceRef::publicUrl(); }

    bool checkUrl() override;

    bool hasChanges() const { return hasChanges_; }
    bool isUploadPending() const { return uploadPending_; }
    const std::shared_ptr<ByteArray>& attachmentData() const { return attachmentData_; }
    bool hasAttachmentData() const { return attachmentData_ != nullptr; }
    // Content made on the client (a snapshot, a rendered picture): marks the reference changed.
    void setAttachmentData(std::shared_ptr<ByteArray> bytes);
    const std::shared_ptr<ResourceAttachmentImpl>& attachment() const { return attachment_; }

    // Prepares the upload to path (beginning with "/"), renaming the reference.
    std::shared_ptr<ResourceAttachmentImpl> createResourceAttachment(const Text& path, bool randomize = true,
                                                                     const Text& name = {});
    void commitUpload();
    void rollbackUpload();
    void detachAttachment();

    Text toString() const { return uri(); }

private:
    Text injectedClass_;
    Value parent_;
    bool ignoreNameAtUpload_ = false;
    bool isAbsolute_ = false;
    bool hasChanges_ = false;
    bool uploadPending_ = false;
    std::shared_ptr<ByteArray> attachmentData_;
    std::shared_ptr<ResourceAttachmentImpl> attachment_;
    mutable Text versioned_;
};

}  // namespace kalvo

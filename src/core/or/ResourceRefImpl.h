#pragma once

#include <map>
#include <memory>
#include <string_view>

#include "core/proxy/IResourceReference.h"
#include "domain/content/References.gen.h"
#include "platform/media/Loader.h"
#include "platform/util/Subscription.h"
#include "platform/value/ByteArray.h"

namespace kalvo {

class IReferenceResolver;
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

    // Class-wide (per runtime), set at start-up.
    static void setResolver(std::shared_ptr<IReferenceResolver> resolver);
    static std::shared_ptr<IReferenceResolver> resolver();
    // Where display loaders are pointed when a name cannot be resolved ("?" and the escaped
    // name are appended).
    static void setPlaceholderUrl(Text url);
    static const Text& placeholderUrl();

    // Asks the resolver for the public URL; a resolve already running is not asked again.
    // Each answer starts the loaders registered at that moment.
    void resolve();
    bool isResolving() const { return resolving_; }

    // The display loader of owner: given again while it has content or is still loading and
    // is not placed in the display tree. Null when injectedClass is set (callers show that
    // class instead). Without a public URL the loader waits for the resolve.
    LoaderPtr getLoader(const std::shared_ptr<Object>& owner, int32_t priority = 0, LoaderContextPtr context = nullptr);
    // Unloads and stops the owner's loader and forgets it.
    void disassociateObjectAndLoader(const std::shared_ptr<Object>& owner);
    // Framework-private: lets go of every owner's loader, then has the resolver forget the name.
    void invalidate();
    // Framework-private: only has the resolver forget the name.
    void invalidateUrl();

private:
    struct OwnedLoader {
        std::weak_ptr<Object> owner;
        LoaderPtr loader;
        LoaderContextPtr pendingContext;  // used once, by the load after the resolve
        Subscription onUnload;
        Subscription onIoError;
    };
    void dropExpiredOwners();
    void startRegisteredLoaders();
    void failRegisteredLoaders();

    std::map<const Object*, OwnedLoader> loaders_;
    bool resolving_ = false;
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

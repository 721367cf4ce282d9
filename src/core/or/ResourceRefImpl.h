#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/loader/QueuedLoader.h"
#include "core/queue/IQueue.h"
#include "domain/content/References.gen.h"
#include "platform/media/Loader.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLLoader.h"
#include "platform/util/Subscription.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Runtime.h"
#include "runtime/proxy/IResourceReference.h"

namespace kalvo {

class IReferenceResolver;
class ResourceAttachmentImpl;

// What getLoader can make for an owner: a display loader (Loader and its queued kinds), a URL
// loader for raw files (URLLoader and QueuedURLLoader), or a caller's class with a load
// operation taking a request, or one taking bytes (a material of the 3D renderer).
template <class L>
concept ResourceLoaderClass = std::is_base_of_v<Loader, L> || std::is_base_of_v<URLLoader, L> ||
    requires(L& l, const URLRequest& r) {
    l.load(r);
} || requires(L& l, std::vector<uint8_t> b) {
    l.loadBytes(std::move(b));
};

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
    // The store failed: the reference is as before the upload (uri and unsaved mark); the
    // attachment bytes stay for the next store.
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

    // Class-wide (per runtime), set at start-up: the queue that queued loaders made here wait
    // in. Null: each queued loader takes the shared loading queue when it loads.
    static void setLoadingQueue(std::shared_ptr<IQueue> queue);
    static std::shared_ptr<IQueue> loadingQueue();

    // The loader of owner, of class L (by default the queued display loader), made by factory
    // when one is given. The owner's loader is given again while it is of class L and, for a
    // display loader, is not placed in the display tree and has not loaded empty content.
    // Null when injectedClass is set (callers show that class instead).
    //
    // With a public URL the loader loads it at once; with attachment bytes, a display loader (or
    // an object taking bytes) loads those; otherwise the reference resolves, and the loader
    // loads the answer. Loaders outside the queue go to the persistent cache first. Without a
    // context, a display loader gets one asking for the host's policy file (except in the
    // installed application) and naming a new code domain under the one for outside content.
    template <ResourceLoaderClass L = QueuedLoader>
    std::shared_ptr<L> getLoader(const std::shared_ptr<Object>& owner, int32_t priority = 0,
                                 LoaderContextPtr context = nullptr,
                                 const std::function<std::shared_ptr<L>()>& factory = {}) {
        if (!injectedClass_.empty() || !owner) return nullptr;
        if (auto held = reusableLoader(owner.get(), typeid(L))) return std::static_pointer_cast<L>(held);
        std::shared_ptr<L> loader = factory ? factory() : makeLoader<L>();
        if (!loader) return nullptr;
        OwnedLoader entry;
        entry.loader = loader;
        entry.type = typeid(L);
        entry.queued = std::is_base_of_v<IQueueItem, L>;
        if constexpr (std::is_base_of_v<IQueueItem, L>) loader->setQueuePriority(priority);
        if constexpr (std::is_base_of_v<Loader, L>) {
            entry.display = loader.get();
        } else if constexpr (std::is_base_of_v<URLLoader, L>) {
            entry.url = loader.get();
        } else {
            if constexpr (requires(L & l, const URLRequest& r) { l.load(r); })
                entry.load = [raw = loader.get()](const URLRequest& r) { raw->load(r); };
            if constexpr (requires(L & l, std::vector<uint8_t> b) { l.loadBytes(std::move(b)); })
                entry.loadBytes = [raw = loader.get()](std::vector<uint8_t> b) { raw->loadBytes(std::move(b)); };
        }
        attachLoader(owner, std::move(entry), std::move(context));
        return loader;
    }
    // Unloads and stops the owner's loader and forgets it.
    void disassociateObjectAndLoader(const std::shared_ptr<Object>& owner);
    // Framework-private: lets go of every owner's loader, then has the resolver forget the name.
    void invalidate();
    // Framework-private: only has the resolver forget the name.
    void invalidateUrl();

private:
    struct OwnedLoader {
        std::weak_ptr<Object> owner;
        std::shared_ptr<void> loader;  // keeps the loader; one of the views below names it
        std::type_index type = typeid(void);
        Loader* display = nullptr;
        URLLoader* url = nullptr;
        std::function<void(const URLRequest&)> load;
        std::function<void(std::vector<uint8_t>)> loadBytes;
        bool queued = false;
        bool started = false;             // has been given an address to load
        LoaderContextPtr pendingContext;  // used once, by the load after the resolve
        Subscription onUnload;
        Subscription onIoError;
    };

    // Queue-aware classes get the class-wide loading queue; URL loaders the runtime's client.
    template <class L>
    static std::shared_ptr<L> makeLoader() {
        if constexpr (std::is_constructible_v<L, std::shared_ptr<IQueue>>)
            return std::make_shared<L>(loadingQueue());
        else if constexpr (std::is_constructible_v<L, HttpClient&>)
            return std::make_shared<L>(HttpClient::of(Runtime::current()));
        else
            return std::make_shared<L>();
    }
    std::shared_ptr<void> reusableLoader(const Object* owner, std::type_index type);
    void attachLoader(const std::shared_ptr<Object>& owner, OwnedLoader entry, LoaderContextPtr context);
    void startLoader(OwnedLoader& entry, const Text& url, LoaderContextPtr context);
    static void releaseLoader(OwnedLoader& entry);
    void dropExpiredOwners();
    std::vector<const Object*> registeredOwners();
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
    Text uriBeforeUpload_;
    bool changesBeforeUpload_ = false;
    std::shared_ptr<ByteArray> attachmentData_;
    std::shared_ptr<ResourceAttachmentImpl> attachment_;
    mutable Text versioned_;
};

}  // namespace kalvo

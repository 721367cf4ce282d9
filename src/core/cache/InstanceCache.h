#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "core/cache/LRUCache.h"
#include "platform/util/Listeners.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Text.h"
#include "platform/value/Value.h"

namespace kalvo::platform {
class Event;
}  // namespace kalvo::platform

namespace kalvo {

class IKalvoRPCManager;
class IReferenceResolver;
class ObjectByUriLoader;
class ObjectRef;

// What the repository-object cache offers its readers. While data is on its way the getters
// throw a pending-data error; readers add a responder and ask again when it answers.
class IInstanceCache {
public:
    virtual ~IInstanceCache() = default;
    virtual Value getObject(const Text& url, int32_t priority = 0) = 0;
    virtual Value getObjectByRef(const std::shared_ptr<ObjectRef>& ref, int32_t priority = 0) = 0;
    virtual void invalidate(const std::shared_ptr<ObjectRef>& ref) = 0;
    virtual int32_t httpStatus() const = 0;
};

// Downloads repository objects (one AMF3 object per file) by public URL, decodes them and keeps
// the 200 most recently used; serves object references known only by name by having the name
// resolved first.
class InstanceCache : public IInstanceCache, public std::enable_shared_from_this<InstanceCache> {
public:
    static constexpr std::size_t capacity = 200;

    // One running download. Dropping the handle cancels it.
    struct Download {
        virtual ~Download() = default;
    };
    struct DownloadCallbacks {
        std::function<void(std::string bytes)> complete;
        std::function<void(std::string text)> ioError;
        std::function<void(int status)> httpStatus;
    };
    using Downloader =
        std::function<std::unique_ptr<Download>(const Text& url, int32_t priority, DownloadCallbacks callbacks)>;

    // The manager goes on to each name's ObjectByUriLoader. Without a downloader, files load as
    // bytes through the shared loading queue.
    explicit InstanceCache(std::weak_ptr<IKalvoRPCManager> manager = {}, Downloader downloader = {});

    // Class-wide (per runtime), set at start-up: the resolver that forgets the names of objects
    // the cache invalidates or finds unavailable.
    static void setResolver(std::shared_ptr<IReferenceResolver> resolver);
    static std::shared_ptr<IReferenceResolver> resolver();
    InstanceCache(const InstanceCache&) = delete;
    InstanceCache& operator=(const InstanceCache&) = delete;

    Value getObject(const Text& url, int32_t priority = 0) override;
    Value getObjectByRef(const std::shared_ptr<ObjectRef>& ref, int32_t priority = 0) override;
    void invalidate(const std::shared_ptr<ObjectRef>& ref) override;
    int32_t httpStatus() const override { return httpStatus_; }
    // Built-in objects by name: each holds the AMF3 bytes of one object.
    void addEmbeddedObjects(const std::unordered_map<Text, std::string>& objects);

    // Observes changes of httpStatus.
    [[nodiscard]] Subscription onHttpStatusChanged(std::function<void(int32_t)> listener) {
        return httpStatusListeners_.add(std::move(listener));
    }

    bool isCached(const Text& url) const { return objects_.contains(url); }
    bool isDownloading(const Text& url) const { return itemPendings_.count(url) != 0; }

    static Value loadFromEmbeddedBytes(const std::string& bytes);

private:
    struct UrlPending {
        ItemPendingError error;
        uint64_t id;
        std::unique_ptr<Download> download;
    };
    struct UriPending {
        ItemPendingError error;
        std::shared_ptr<ObjectByUriLoader> loader;
        Subscription onAvailable;
        Subscription onUnavailable;
    };

    void onComplete(const Text& url, uint64_t id, const std::string& bytes);
    void onIoError(const Text& url, uint64_t id, const std::string& text);
    void setHttpStatus(int32_t status);
    void objectAvailable(const Text& uri, const ObjectByUriLoader* loader, const std::shared_ptr<ObjectRef>& ref,
                         int32_t status);
    void objectUnavailable(const Text& uri, const ObjectByUriLoader* loader, const std::shared_ptr<ObjectRef>& ref);
    // A loader's report, as its event carries it.
    void loaderAvailable(const Text& uri, const ObjectByUriLoader* loader, platform::Event& event);
    void loaderUnavailable(const Text& uri, const ObjectByUriLoader* loader, platform::Event& event);
    // Takes the pending state of a name when it is still the one of that loader.
    std::optional<ItemPendingError> takeUriPending(const Text& uri, const ObjectByUriLoader* loader);
    void dropUrlPending(const Text& url);
    std::unique_ptr<Download> defaultDownload(const Text& url, int32_t priority, DownloadCallbacks callbacks);

    std::weak_ptr<IKalvoRPCManager> manager_;
    Downloader downloader_;
    LRUCache objects_{capacity};
    std::unordered_map<Text, UrlPending> itemPendings_;
    std::unordered_map<Text, UriPending> pendingObjectUris_;
    std::unordered_map<Text, Text> uriToUrlMapping_;
    std::unordered_map<Text, std::string> uriToEmbeddedMapping_;
    int32_t httpStatus_ = 0;
    Listeners<int32_t> httpStatusListeners_;
    uint64_t nextId_ = 1;
};

}  // namespace kalvo

/*
 * Turns urls and references into decoded objects. A miss throws an ItemPendingError at the caller
 * while a download or a name lookup runs; when that ends, answer tells the error's responders.
 * getObjectByRef tries embedded bytes, then a known url, and else starts an ObjectByUriLoader
 * whose report fills uriToUrlMapping_. itemPendings_ and pendingObjectUris_ hold one entry per url
 * or name, so repeated requests share the running work. An entry leaves its map before its
 * responders are called, because they may call straight back into the cache.
 */
#include "core/cache/InstanceCache.h"

#include <span>

#include "core/loader/QueuedURLLoader.h"
#include "core/or/IReferenceResolver.h"
#include "core/or/ObjectByUriLoader.h"
#include "core/or/ObjectRefImpl.h"
#include "domain/content/References.gen.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Runtime.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/proxy/ObjectPoolManager.h"

namespace kalvo {

namespace {

struct InstanceCacheSettings {
    std::shared_ptr<IReferenceResolver> resolver;
};

InstanceCacheSettings& settings() {
    return platform::perRuntime<InstanceCacheSettings>();
}

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.core.cache.InstanceCache");
}

// The reference and status that an ObjectByUriLoader's event carries.
struct LoaderReport {
    std::shared_ptr<ObjectRef> ref;
    int32_t httpStatus = 0;
};

// An event of another type, or one whose data is no object, gives an empty report with a null
// reference. A status that is not a number stays 0.
LoaderReport reportOf(const Event& event) {
    LoaderReport report;
    const auto* data = dynamic_cast<const KalvoVMDataEvent*>(&event);
    if (!data || !data->data.isObject()) return report;
    const auto& record = data->data.asObject();
    report.ref = record->get("object").as<ObjectRef>();
    const Value status = record->get("httpStatus");
    if (status.isNumber()) report.httpStatus = static_cast<int32_t>(status.asNumber());
    return report;
}

// Copies the status that ended a fetch by name to the reference, which announces it.
void passHttpStatus(const std::shared_ptr<ObjectRef>& ref, int32_t status) {
    if (auto impl = std::dynamic_pointer_cast<ObjectRefImpl>(ref)) impl->setHttpStatus(status);
}

// Reads a single value from the front of the bytes, which are viewed and not copied, so they must
// outlive the call. A read error passes to the caller as an exception; onComplete catches it,
// while the embedded paths let it through.
Value decode(const std::string& bytes) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    platform::Amf3Reader reader(std::span<const uint8_t>(p, bytes.size()), Runtime::current().classes());
    return reader.readValue();
}

Value resultEvent(const Value& object) {
    return Value(std::static_pointer_cast<Object>(std::make_shared<ResultEvent>(object, nullptr, nullptr)));
}

// A null code gives a fault without code or text, whatever text was passed. A body travels inside
// a message; without one the message stays null.
Value faultEvent(Text code, Text text, Value body = Value::null()) {
    auto fault = code.isNull() ? std::make_shared<platform::Fault>(Text{}, Text{})
                               : std::make_shared<platform::Fault>(std::move(code), std::move(text));
    platform::AbstractMessagePtr message;
    if (!body.isNull()) {
        auto m = std::make_shared<platform::AsyncMessage>();
        m->body = std::move(body);
        message = m;
    }
    return Value(std::static_pointer_cast<Object>(std::make_shared<FaultEvent>(fault, nullptr, message)));
}

// Answers every responder of a pending error once; the error goes back to the pool first, so a
// responder that reads again starts clean.
void answer(const ItemPendingError& error, bool ok, const Value& payload) {
    // Copied, so the loop does not depend on the error after its release, nor on responders added
    // meanwhile.
    const std::vector<std::shared_ptr<IResponder>> responders = error.responders();
    ObjectPoolManager::releaseItemPendingError(error);
    for (const auto& r : responders) {
        if (ok)
            r->result(payload);
        else
            r->fault(payload);
    }
}

// A queued byte download; dropped handles stop the loader and keep it alive until the loop's
// next turn, since the drop may happen inside the loader's own callback.
class QueuedDownload final : public InstanceCache::Download {
public:
    explicit QueuedDownload(std::shared_ptr<QueuedURLLoader> loader) : loader_(std::move(loader)) {}
    ~QueuedDownload() override {
        // The listeners go before close, so that nothing close triggers can reach the cache's
        // callbacks.
        loader_->removeAllEventListeners();
        loader_->close();
        EventLoop::current().later([keep = loader_] {});
    }

private:
    std::shared_ptr<QueuedURLLoader> loader_;
};

}  // namespace

InstanceCache::InstanceCache(std::weak_ptr<IKalvoRPCManager> manager, Downloader downloader)
    : manager_(std::move(manager)), downloader_(std::move(downloader)) {}

void InstanceCache::setResolver(std::shared_ptr<IReferenceResolver> resolver) {
    settings().resolver = std::move(resolver);
}

std::shared_ptr<IReferenceResolver> InstanceCache::resolver() {
    return settings().resolver;
}

std::unique_ptr<InstanceCache::Download> InstanceCache::defaultDownload(const Text& url, int32_t priority,
                                                                        DownloadCallbacks callbacks) {
    auto loader = std::make_shared<QueuedURLLoader>();
    loader->dataFormat = URLLoaderDataFormat::Binary;
    loader->setQueuePriority(priority);
    // The complete handler belongs to the loader itself; a shared pointer in it would form a cycle
    // and the loader would never be freed.
    std::weak_ptr<QueuedURLLoader> weak = loader;
    // The download owns the loader and removes these when it goes.
    loader
        ->addEventListener(Text(Event::COMPLETE),
                           weakly(weak, [done = callbacks.complete](QueuedURLLoader* l, Event&) { done(l->bytes()); }))
        .detach();
    // The static casts here and below rely on each event name being sent with its own event class.
    loader
        ->addEventListener(Text(IOErrorEvent::IO_ERROR),
                           [fail = callbacks.ioError](Event& e) { fail(static_cast<IOErrorEvent&>(e).text.str()); })
        .detach();
    loader
        ->addEventListener(
            Text(HTTPStatusEvent::HTTP_STATUS),
            [status = callbacks.httpStatus](Event& e) { status(static_cast<HTTPStatusEvent&>(e).status); })
        .detach();
    // Started after the listeners are in place, so an early event is not missed.
    loader->load(URLRequest(url.str()));
    return std::make_unique<QueuedDownload>(std::move(loader));
}

Value InstanceCache::getObject(const Text& url, int32_t priority) {
    if (url.empty()) return Value();
    // A second request joins the running download: it gets the stored error and starts nothing.
    if (auto it = itemPendings_.find(url); it != itemPendings_.end()) throw it->second.error;
    if (auto cached = objects_.getEntry(url)) return *cached;

    ItemPendingError error = ObjectPoolManager::getItemPendingError("data " + url + " pending");
    // Tells apart downloads of the same url. If download 1 is invalidated and the url is requested
    // again as 2, a late callback of 1 finds id 2 in the entry and returns.
    const uint64_t id = nextId_++;
    // Entered before the downloader runs, because one that calls back at once must find its entry.
    itemPendings_.emplace(url, UrlPending{error, id, nullptr});
    DownloadCallbacks callbacks{
        weakly(this, &InstanceCache::onComplete, url, id),
        weakly(this, &InstanceCache::onIoError, url, id),
        weakly(this, &InstanceCache::setHttpStatus),
    };
    try {
        auto download = downloader_ ? downloader_(url, priority, std::move(callbacks))
                                    : defaultDownload(url, priority, std::move(callbacks));
        // Looked up again, since the downloader may already have finished and removed the entry.
        // The handle is then dropped at the end of this block.
        if (auto it = itemPendings_.find(url); it != itemPendings_.end() && it->second.id == id)
            it->second.download = std::move(download);
    } catch (...) {
        // An entry left behind would make later requests wait for a download that never started.
        itemPendings_.erase(url);
        ObjectPoolManager::releaseItemPendingError(error);
        throw;
    }
    throw error;
}

void InstanceCache::onComplete(const Text& url, uint64_t id, const std::string& bytes) {
    auto it = itemPendings_.find(url);
    // A download that invalidate overtook neither fills the cache nor answers a newer request.
    if (it == itemPendings_.end() || it->second.id != id) return;
    // Moving the entry out frees the url for a new request from a responder, while pending keeps
    // the download handle until the method returns.
    UrlPending pending = std::move(it->second);
    itemPendings_.erase(it);
    Value object;
    try {
        object = decode(bytes);
    } catch (const std::exception& e) {
        logger().warn("the object of {0} cannot be read: {1}", {Value(Text(url)), Value(Text(e.what()))});
        // Nothing was cached, so the next request downloads the file again.
        answer(pending.error, false, faultEvent("Server.Processing", "InstanceCache deserialization error"));
        return;
    }
    // Cached before answering, so a responder that asks again gets the object instead of a second
    // download.
    objects_.addEntry(url, object);
    answer(pending.error, true, resultEvent(object));
}

void InstanceCache::onIoError(const Text& url, uint64_t id, const std::string& text) {
    auto it = itemPendings_.find(url);
    if (it == itemPendings_.end() || it->second.id != id) return;
    UrlPending pending = std::move(it->second);
    itemPendings_.erase(it);
    // Also removes a copy cached earlier under this url, so a failed url is not served from old
    // data.
    objects_.removeEntry(url);
    answer(pending.error, false, faultEvent("Server.Processing", Text("InstanceCache ioError " + text)));
}

// Bound without url or id, so the status of any download counts, even an overtaken one. Starting
// from 0, the reports 200, 200, 404 notify twice.
void InstanceCache::setHttpStatus(int32_t status) {
    if (status == httpStatus_) return;
    // Stored first, so a listener that reads httpStatus() sees the new value.
    httpStatus_ = status;
    httpStatusListeners_.notify(status);
}

Value InstanceCache::loadFromEmbeddedBytes(const std::string& bytes) {
    return decode(bytes);
}

Value InstanceCache::getObjectByRef(const std::shared_ptr<ObjectRef>& ref, int32_t priority) {
    const Text uri = ref->uri();
    // Embedded bytes win over a known url and are decoded anew on each call, so two calls do not
    // go through objects_ or share its entry.
    if (auto it = uriToEmbeddedMapping_.find(uri); it != uriToEmbeddedMapping_.end()) return decode(it->second);
    if (auto it = uriToUrlMapping_.find(uri); it != uriToUrlMapping_.end()) {
        // The reference learns its url here, which lets invalidate find the cached object through
        // it.
        ref->setPublicUrl(it->second);
        return getObject(it->second, priority);
    }
    if (auto it = pendingObjectUris_.find(uri); it != pendingObjectUris_.end()) throw it->second.error;

    ItemPendingError error = ObjectPoolManager::getItemPendingError("data uri " + uri + " pending");
    auto loader = ObjectByUriLoader::create(ref, manager_, weakOf(this), priority);
    // A reference to an unordered_map element stays valid when others are inserted, so pending can
    // be filled in below.
    UriPending& pending = pendingObjectUris_.emplace(uri, UriPending{error, loader, {}, {}}).first->second;
    auto weak = weakOf(this);
    // Used just as an identity: takeUriPending compares the address and does not follow it.
    const ObjectByUriLoader* key = loader.get();
    pending.onAvailable = loader->addEventListener(Text(ObjectByUriLoader::OBJECT_AVAILABLE),
                                                   weakly(weak, &InstanceCache::loaderAvailable, uri, key));
    pending.onUnavailable = loader->addEventListener(Text(ObjectByUriLoader::OBJECT_UNAVAILABLE),
                                                     weakly(weak, &InstanceCache::loaderUnavailable, uri, key));
    throw error;
}

// Returns nullopt for a name no longer pending or now served by another loader, so an outdated
// report changes nothing.
std::optional<ItemPendingError> InstanceCache::takeUriPending(const Text& uri, const ObjectByUriLoader* loader) {
    auto it = pendingObjectUris_.find(uri);
    if (it == pendingObjectUris_.end() || it->second.loader.get() != loader) return std::nullopt;
    // Held by a shared_ptr so that the deferred callback can own the loader and both subscriptions
    // after the map entry is gone.
    auto pending = std::make_shared<UriPending>(std::move(it->second));
    pendingObjectUris_.erase(it);
    ItemPendingError error = pending->error;
    // The loader is reporting right now: it and the listeners go in a later turn.
    EventLoop::current().later([pending] {});
    return error;
}

void InstanceCache::loaderAvailable(const Text& uri, const ObjectByUriLoader* loader, Event& event) {
    const LoaderReport report = reportOf(event);
    objectAvailable(uri, loader, report.ref, report.httpStatus);
}

void InstanceCache::loaderUnavailable(const Text& uri, const ObjectByUriLoader* loader, Event& event) {
    objectUnavailable(uri, loader, reportOf(event).ref);
}

void InstanceCache::objectAvailable(const Text& uri, const ObjectByUriLoader* loader,
                                    const std::shared_ptr<ObjectRef>& ref, int32_t status) {
    auto error = takeUriPending(uri, loader);
    if (!error || !ref) return;
    passHttpStatus(ref, status);
    const Text url = ref->publicUrl();
    // A name resolved without a url cannot be fetched, so the responders get a fault without code
    // or text.
    if (url.empty()) {
        answer(*error, false, faultEvent(Text{}, Text{}));
        return;
    }
    // From now on getObjectByRef takes this name straight to getObject.
    uriToUrlMapping_[uri] = url;
    const auto object = objects_.getEntry(url);
    // The object may be missing from objects_, for instance when newer ones pushed it out. The
    // result then carries an empty Value, and asking again loads it by url.
    answer(*error, true, resultEvent(object ? *object : Value()));
}

void InstanceCache::objectUnavailable(const Text& uri, const ObjectByUriLoader* loader,
                                      const std::shared_ptr<ObjectRef>& ref) {
    auto error = takeUriPending(uri, loader);
    if (!error || !ref) return;
    // Takes the cache's latest status, as loaderUnavailable passes on just the reference.
    passHttpStatus(ref, httpStatus_);
    const Text url = ref->publicUrl();
    if (!url.empty()) {
        dropUrlPending(url);
        objects_.removeEntry(url);
    }
    // Both the mapping and the resolver forget the name, so the next request resolves it afresh.
    uriToUrlMapping_.erase(uri);
    if (auto res = resolver()) res->invalidate(uri);
    // A null url is spelled out as "null", so the text reads "unavailable publicUrl null" followed
    // by the name.
    const Text body = "unavailable publicUrl " + (url.isNull() ? Text("null") : url) + " " + uri;
    answer(*error, false, faultEvent(Text{}, Text{}, Value(body)));
}

// Calls no responder. The local pending takes the download handle with it on return, which cancels
// the transfer.
void InstanceCache::dropUrlPending(const Text& url) {
    auto it = itemPendings_.find(url);
    if (it == itemPendings_.end()) return;
    UrlPending pending = std::move(it->second);
    itemPendings_.erase(it);
    ObjectPoolManager::releaseItemPendingError(pending.error);
}

void InstanceCache::invalidate(const std::shared_ptr<ObjectRef>& ref) {
    if (!ref) return;
    const Text url = ref->publicUrl();
    if (!url.empty()) {
        dropUrlPending(url);
        objects_.removeEntry(url);
        // url is a copy taken above, so clearing the reference does not affect the steps that used
        // it.
        ref->setPublicUrl(Text{});
    }
    const Text uri = ref->uri();
    if (uri.empty()) return;
    // The mapped url is handled separately because it can differ from the one the reference
    // carried. The mapping is erased last, since both calls before it still read it->second. A
    // name lookup already running in pendingObjectUris_ is left to finish.
    if (auto it = uriToUrlMapping_.find(uri); it != uriToUrlMapping_.end()) {
        dropUrlPending(it->second);
        objects_.removeEntry(it->second);
        uriToUrlMapping_.erase(it);
    }
    if (auto res = resolver()) res->invalidate(uri);
}

void InstanceCache::addEmbeddedObjects(const std::unordered_map<Text, std::string>& objects) {
    // A name added again replaces its earlier bytes; embedded objects are not affected by
    // invalidate.
    for (const auto& [uri, bytes] : objects) uriToEmbeddedMapping_[uri] = bytes;
}

}  // namespace kalvo

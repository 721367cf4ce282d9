/*
 * Manages a reference to one repository file: its uri, the address it is read from, one loader per
 * owner object and the state of an upload. attachLoader loads the known address or the held bytes,
 * or else calls resolve, whose answer starts the waiting loaders and whose failure sends them to
 * the placeholder or an error. createResourceAttachment renames the reference and opens an upload;
 * commitUpload or rollbackUpload closes it, and until then setPublicUrl throws. Loading and
 * unloading can run callbacks that change loaders_, so the code walks copied keys or takes entries
 * out first.
 */
#include "core/or/ResourceRefImpl.h"

#include <algorithm>

#include "core/loader/ApplicationDomainHelper.h"
#include "core/loader/LoaderSettings.h"
#include "core/loader/PersistentCache.h"
#include "core/or/IReferenceResolver.h"
#include "core/or/ResourceAttachmentImpl.h"
#include "core/versioning/Versions.h"
#include "platform/events/Event.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

// Shared by the references of one runtime, so each runtime has its own resolver, queue and
// placeholder.
struct ResourceRefSettings {
    bool disablePrefix = false;
    std::shared_ptr<IReferenceResolver> resolver;
    std::shared_ptr<IQueue> loadingQueue;
    Text placeholderUrl = Text("/favicon.ico");
};

ResourceRefSettings& settings() {
    return platform::perRuntime<ResourceRefSettings>();
}

bool startsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

// Keeps letters, digits and "-_.~" and writes other bytes as "%" and two hex digits, so a uri can
// stand in a query: "resource:/NEW" becomes "resource%3A%2FNEW". Reading bytes as unsigned keeps
// the index into hex within 0 to 15 for bytes above 127.
std::string percentEscape(std::string_view s) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A display loader's context when the caller gives none: the host's policy file is asked for
// except in the installed application, and the content gets a new code domain under the one
// for outside content (recorded only: loaded code never runs).
LoaderContextPtr defaultContext() {
    const LoaderSettings& s = LoaderSettings::get();
    return std::make_shared<LoaderContext>(
        s.sandboxType != SandboxType::Application,
        ApplicationDomainHelper::instance().createNewApplicationDomain(s.contentDomain));
}

// Bytes made on the client: the installed application loads them into a new code domain
// under the one for outside content; elsewhere without a context. Code import stays off.
LoaderContextPtr bytesContext() {
    const LoaderSettings& s = LoaderSettings::get();
    if (s.sandboxType != SandboxType::Application) return nullptr;
    return std::make_shared<LoaderContext>(
        false, ApplicationDomainHelper::instance().createNewApplicationDomain(s.contentDomain));
}

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.core.or.ResourceRefImpl");
}

}  // namespace

ResourceRefImpl::ResourceRefImpl(Text uri) {
    setUri(uri.empty() ? Text(CREATIONURI) : std::move(uri));
}

ResourceRefImpl::~ResourceRefImpl() = default;

bool ResourceRefImpl::disablePrefix() {
    return settings().disablePrefix;
}
void ResourceRefImpl::setDisablePrefix(bool v) {
    settings().disablePrefix = v;
}

// For a relative address the result refers to versioned_, which the next call overwrites; copy it
// to keep it across calls.
const Text& ResourceRefImpl::publicUrl() const {
    const Text& held = ResourceRef::publicUrl();
    if (held.empty() || isAbsolute_ || disablePrefix()) return held;
    versioned_ = Text(Versions::getVersionedResourcePath(held.view()));
    return versioned_;
}

// Records in isAbsolute_ whether publicUrl must version the address. A relative address also marks
// the reference as changed. An empty value clears the address but leaves both flags as they were.
void ResourceRefImpl::setPublicUrl(Text value) {
    if (uploadPending_) throw Error("trying to set publicUrl on ResourceRef that it is currently pending for upload");
    if (!value.empty()) {
        std::string v = value.str();
        // Done before the prefix tests, so that "file:\pic.png" is recognised as "file:/pic.png".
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
    // The creation uri names no stored file, so only an address makes such a reference usable.
    if (uri() == CREATIONURI) return !publicUrl().empty();
    return !uri().empty() || !publicUrl().empty();
}

// Passing null drops the bytes but does not take back an earlier changed mark.
void ResourceRefImpl::setAttachmentData(std::shared_ptr<ByteArray> bytes) {
    attachmentData_ = std::move(bytes);
    if (attachmentData_) hasChanges_ = true;
}

std::shared_ptr<ResourceAttachmentImpl> ResourceRefImpl::createResourceAttachment(const Text& path, bool randomize,
                                                                                  const Text& name) {
    if (attachment_) {
        // Compared as a prefix, because the attachment's uri may go on with a file name and a
        // random number after the path. Asking again for the same upload thus returns the same
        // attachment.
        if (startsWith(attachment_->uri().view(), "resource:" + path.str())) return attachment_;
        throw Error("trying to reuse resourceRefImpl with different uri");
    }
    auto attachment = std::make_shared<ResourceAttachmentImpl>();
    // Must be read before setUri below: afterwards even a reference that was never stored has a
    // proper name.
    attachment->setAllowUpdate(uri() != CREATIONURI);
    const Text url = publicUrl();
    if (attachmentData_) attachment->setData(attachmentData_);

    Text fileName;
    if (ignoreNameAtUpload_) {
        fileName = Text{};
    } else if (!name.empty()) {
        fileName = name;
    } else {
        // Taken from the held address, so that versioning cannot get into the stored name.
        // "img/pic.png" gives "pic.png", and an address without a slash is used whole.
        const std::string_view held = heldUrl().view();
        const auto slash = held.rfind('/');
        fileName = Text(slash == std::string_view::npos ? held : held.substr(slash + 1));
    }
    attachment->setName(fileName);

    // What the reference was before this upload: a failed store puts it back.
    uriBeforeUpload_ = uri();
    changesBeforeUpload_ = hasChanges_;
    // Path "/rooms/7" and name "pic.png" give "resource:/rooms/7/pic.png", followed by "_" and a
    // random number if randomize is set. Without a name the uri is just "resource:/rooms/7" and
    // randomize has no effect.
    std::string newUri = "resource:" + path.str();
    if (!fileName.empty()) {
        newUri += "/" + fileName.str();
        if (randomize) newUri += "_" + numberToString(EventLoop::current().random().next());
    }
    setUri(Text(newUri));
    attachment->setUri(Text(newUri));
    attachment_ = attachment;
    uploadPending_ = true;
    attachment->setResourceRef(std::static_pointer_cast<ResourceRefImpl>(shared_from_this()));
    // Comes last because loadData can fail before it returns: failed then needs the link to this
    // reference, and its detachAttachment must find attachment_ already set. The local pointer
    // keeps the attachment alive through that.
    if (!attachmentData_) attachment->loadData(url);
    return attachment;
}

// The reference keeps the uri given by createResourceAttachment, which now names the stored file;
// the local bytes are no longer needed.
void ResourceRefImpl::commitUpload() {
    attachmentData_.reset();
    attachment_.reset();
    hasChanges_ = false;
    uploadPending_ = false;
}

void ResourceRefImpl::rollbackUpload() {
    attachment_.reset();
    // Nothing was stored: the reference keeps the uri and the unsaved mark it had before, so the
    // next store uploads its content again rather than naming a file the repository never got.
    if (uploadPending_) {
        setUri(uriBeforeUpload_);
        hasChanges_ = changesBeforeUpload_;
    }
    uploadPending_ = false;
}

// Lets go of the attachment only. The new uri and uploadPending_ stay until commitUpload or
// rollbackUpload settles them.
void ResourceRefImpl::detachAttachment() {
    attachment_.reset();
}

void ResourceRefImpl::setResolver(std::shared_ptr<IReferenceResolver> resolver) {
    settings().resolver = std::move(resolver);
}
std::shared_ptr<IReferenceResolver> ResourceRefImpl::resolver() {
    return settings().resolver;
}
void ResourceRefImpl::setPlaceholderUrl(Text url) {
    settings().placeholderUrl = std::move(url);
}
const Text& ResourceRefImpl::placeholderUrl() {
    return settings().placeholderUrl;
}

// Without a resolver this returns silently and neither event is dispatched, so a caller that waits
// for one must check resolver() first.
void ResourceRefImpl::resolve() {
    auto res = resolver();
    if (!res || resolving_) return;
    resolving_ = true;
    auto weak = weakOf(this);
    res->resolve(uri(), makeResponder(weakly(weak,
                                             [](ResourceRefImpl* self, const Value& answer) {
                                                 // Cleared before the event, so a listener may call
                                                 // resolve again. The address is set before the event
                                                 // too, so listeners can read it. A null answer gives
                                                 // an empty address, with which no loader starts.
                                                 self->resolving_ = false;
                                                 const Text address = answer.isNullish() ? Text{} : coerceText(answer);
                                                 // An upload prepared meanwhile keeps its address; the loads
                                                 // still start with it.
                                                 if (!self->uploadPending_) self->setPublicUrl(address);
                                                 self->dispatchEvent(std::make_shared<Event>(Text("publicUrlChanged")));
                                                 self->startRegisteredLoaders();
                                             }),
                                      weakly(weak, [](ResourceRefImpl* self, const Value&) {
                                          self->resolving_ = false;
                                          self->failRegisteredLoaders();
                                          self->dispatchEvent(std::make_shared<Event>(Text("resolveFailed")));
                                      })));
}

void ResourceRefImpl::setLoadingQueue(std::shared_ptr<IQueue> queue) {
    settings().loadingQueue = std::move(queue);
}
std::shared_ptr<IQueue> ResourceRefImpl::loadingQueue() {
    return settings().loadingQueue;
}

// loaders_ is keyed by raw address, and a new object can get the address of a dead one. Dropping
// expired entries before a lookup keeps it from being handed the dead owner's loader.
void ResourceRefImpl::dropExpiredOwners() {
    std::erase_if(loaders_, [](const auto& entry) { return entry.second.owner.expired(); });
}

void ResourceRefImpl::startLoader(OwnedLoader& entry, const Text& url, LoaderContextPtr context) {
    const URLRequest request(url.str());
    const Text store = PersistentCache::getStoreIDBy(request.url);
    // Set before loading, so that a callback reaching startRegisteredLoaders does not start this
    // loader twice. The context was passed by value and outlives the clearing of pendingContext.
    entry.started = true;
    entry.pendingContext = nullptr;
    // Queued loaders hand themselves to the persistent cache when their turn comes.
    if (entry.display) {
        if (!entry.queued) PersistentCache::cache(store, request, *entry.display->contentLoaderInfo());
        entry.display->load(request, std::move(context));
    } else if (entry.url) {
        if (!entry.queued) PersistentCache::cache(store, request, *entry.url);
        entry.url->load(request);
    } else if (entry.load) {
        entry.load(request);
    }
}

// Returns a copy of the keys, so callers can loop while callbacks add or erase entries. The
// pointers serve only for lookup; an owner may be gone by the time its key is reached.
std::vector<const Object*> ResourceRefImpl::registeredOwners() {
    dropExpiredOwners();
    std::vector<const Object*> keys;
    keys.reserve(loaders_.size());
    for (const auto& [key, entry] : loaders_) keys.push_back(key);
    return keys;
}

void ResourceRefImpl::startRegisteredLoaders() {
    const Text url = publicUrl();
    if (url.empty()) return;
    // Each loader is started once: a second load of a queued URL loader is refused, and a
    // finished display loader would download again. A loader's owner may let go of any loader
    // meanwhile, so each is looked up again.
    for (const Object* key : registeredOwners()) {
        auto it = loaders_.find(key);
        if (it == loaders_.end() || it->second.started) continue;
        // The entry names its loader by raw pointers, so this share keeps the loader alive if the
        // entry is erased during the load.
        const std::shared_ptr<void> keep = it->second.loader;
        startLoader(it->second, url, it->second.pendingContext);
    }
}

// With the default placeholder, "resource:/NEW" leads to "/favicon.ico?resource%3A%2FNEW". The
// started flag stays false, so a later successful resolve can still start these loaders.
void ResourceRefImpl::failRegisteredLoaders() {
    const std::string address = placeholderUrl().str() + "?" + percentEscape(uri().view());
    for (const Object* key : registeredOwners()) {
        auto it = loaders_.find(key);
        if (it == loaders_.end() || it->second.started) continue;
        OwnedLoader& entry = it->second;
        entry.pendingContext = nullptr;
        const std::shared_ptr<void> keep = entry.loader;
        if (entry.display) {
            entry.display->load(URLRequest(address));
        } else if (URLLoader* url = entry.url; url && url->hasEventListener(IOErrorEvent::IO_ERROR)) {
            url->reportIoError(URLLoaderError{"Stream error, URL: " + uri().str(), 0, std::nullopt});
        } else if (entry.load) {
            // A material is pointed at the placeholder, as a display loader is, so it ends too.
            entry.load(URLRequest(address));
        }
    }
}

std::shared_ptr<void> ResourceRefImpl::reusableLoader(const Object* owner, std::type_index type) {
    dropExpiredOwners();
    auto it = loaders_.find(owner);
    if (it == loaders_.end()) return nullptr;
    const OwnedLoader& entry = it->second;
    bool reusable = entry.type == type;
    if (reusable && entry.display) {
        const auto& info = entry.display->contentLoaderInfo();
        // Content that is present with zero bytes counts as empty; a loader without content yet
        // may still be loading and stays reusable.
        const bool empty = info && info->content() && info->bytesTotal() == 0;
        reusable = !empty && !entry.display->parent();
    }
    if (reusable) return entry.loader;
    // The loader is forgotten but not unloaded, so one placed in the display tree goes on showing
    // its content.
    loaders_.erase(it);
    return nullptr;
}

void ResourceRefImpl::attachLoader(const std::shared_ptr<Object>& owner, OwnedLoader made, LoaderContextPtr context) {
    OwnedLoader& entry = loaders_[owner.get()] = std::move(made);
    entry.owner = owner;
    if (entry.display) {
        if (!context) context = defaultContext();
        // Unloaded content frees the owner's place, so the next request makes a fresh loader.
        auto weak = weakOf(this);
        const Object* key = owner.get();
        const Loader* display = entry.display;
        entry.onUnload = entry.display->contentLoaderInfo()->addEventListener(
            Text("unload"), weakly(weak, [key, display](ResourceRefImpl* self, Event&) {
                auto it = self->loaders_.find(key);
                // The slot may by now hold a newer loader for the same owner, which an older
                // loader's event must not remove. The key is only looked up, never dereferenced.
                if (it == self->loaders_.end() || it->second.display != display) return;
                // The loader and this listener are running: they are let go of in a later turn.
                auto gone = std::make_shared<OwnedLoader>(std::move(it->second));
                self->loaders_.erase(it);
                EventLoop::current().later([gone] {});
            }));
        // The loader's own listeners handle the failure; here it is only noted.
        entry.onIoError = entry.display->contentLoaderInfo()->addEventListener(
            Text("ioError"), [](Event&) { logger().debug("IOError in ResourceRefImpl"); });
    }
    // A known address wins over held bytes. A URL loader cannot take bytes, so with no address it
    // waits for the resolve even when bytes are held.
    const Text url = publicUrl();
    if (!url.empty()) {
        startLoader(entry, url, std::move(context));
    } else if (attachmentData_ && entry.display) {
        entry.display->loadBytes(attachmentData_->bytes(), bytesContext());
    } else if (attachmentData_ && entry.loadBytes) {
        entry.loadBytes(attachmentData_->bytes());
    } else {
        entry.pendingContext = std::move(context);
        resolve();
    }
}

// Callers take the entry out of loaders_ first, so an "unload" event fired from here finds no
// entry to remove. Objects with only a load operation have nothing to stop and are just let go.
void ResourceRefImpl::releaseLoader(OwnedLoader& entry) {
    if (entry.display)
        entry.display->unloadAndStop();
    else if (entry.url)
        entry.url->close();
}

void ResourceRefImpl::invalidate() {
    // Starts again from the first entry each time, since releasing a loader may change the map and
    // make a kept iterator invalid.
    while (!loaders_.empty()) {
        OwnedLoader entry = std::move(loaders_.begin()->second);
        loaders_.erase(loaders_.begin());
        releaseLoader(entry);
    }
    invalidateUrl();
}

void ResourceRefImpl::invalidateUrl() {
    if (auto res = resolver()) res->invalidate(uri());
}

void ResourceRefImpl::disassociateObjectAndLoader(const std::shared_ptr<Object>& owner) {
    if (!owner) return;
    auto it = loaders_.find(owner.get());
    if (it == loaders_.end()) return;
    OwnedLoader entry = std::move(it->second);
    loaders_.erase(it);
    releaseLoader(entry);
}

}  // namespace kalvo

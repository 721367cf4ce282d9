/*
 * Finds the COLLADA text of one animation, builds a model from it and reports the outcome by
 * event. load asks the cache first, then takes one source: an archive fetched by path, a product's
 * mesh resource, or the built-in archive. Whatever the source, the text ends in build, which
 * stores the model and sends the completion event; trouble with a download goes through fallback
 * to the built-in archive, and fail is the last stop. The cache and the owners of shared downloads
 * live in per-runtime state. Listeners have to be attached before load is called, since it may
 * finish before it returns.
 */
#include "framework/creatorAvatar/threeDee/AnimationLoader.h"

#include <vector>

#include "core/or/ResourceRefImpl.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/AppearanceRules.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "platform/amf/Zlib.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/log/Swallow.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLLoader.h"
#include "platform/threed/ColladaDocument.h"
#include "platform/threed/ZipArchive.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

using platform::threed::ColladaDocument;
using platform::threed::ColladaError;
using platform::threed::Model;
using platform::threed::ZipArchive;

namespace {

const std::shared_ptr<IKalvoLogger>& logger() {
    static const auto log = LogUtil::getLogger("com.kalvo.module.avatarCreator.threeDee::AnimationLoader");
    return log;
}

// A product's animation resource as text is compressed at most this large once inflated.
constexpr std::size_t kMaxInflated = 64u * 1024 * 1024;

// Empty without a configuration or a sex, so a key built from it then starts with the underscore:
// "F" and sku "X1" give "F_X1", no sex gives "_X1".
std::string sexText(const IRenderConfig* config) {
    if (!config || !config->sex()) return {};
    return config->sex()->val().str();
}

bool given(const Text& text) {
    return !text.isNull() && !text.empty();
}

// A view, not a copy: it is valid as long as the string lives unchanged.
std::span<const uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

// A product's animation resource, fetched once for every loader of the same mesh and sex: the
// reference keeps one loader per owner, and each loader that asks while it runs waits on it.
class AnimationDownload : public platform::URLLoader {
public:
    using Waiter = std::weak_ptr<AnimationLoader>;
    explicit AnimationDownload(platform::HttpClient& client) : URLLoader(client) {
        // The payload is two marker bytes and a deflated stream, which must reach resourceArrived
        // as raw bytes.
        dataFormat = platform::URLLoaderDataFormat::Binary;
    }

    bool done() const { return done_; }
    bool failed() const { return failed_; }
    // To be called while neither done() nor failed() holds. The waiters are called from finish, so
    // one added after it would wait for nothing. The reference is weak: a loader released in the
    // meantime is skipped.
    void wait(Waiter waiter) { waiters_.push_back(std::move(waiter)); }

    // Hands the outcome to every loader still waiting, once.
    void finish(bool ok) {
        // The outcome is set before the waiters are called, so a loader started from within one of
        // those calls sees it at once and does not queue up.
        done_ = ok;
        failed_ = !ok;
        // The list is taken out first, so that nothing a waiter does can change the vector this
        // loop walks.
        auto waiters = std::move(waiters_);
        waiters_.clear();
        for (const auto& weak : waiters)
            if (auto loader = weak.lock()) ok ? loader->resourceArrived(bytes()) : loader->resourceFailed();
    }

private:
    std::vector<Waiter> waiters_;
    bool done_ = false;
    bool failed_ = false;
};

namespace {

// What the runtime keeps for every loader: the built models and the owners of the shared
// downloads, by the mesh's id and key.
struct AnimationLoaderState {
    AnimationLoader::Cache cache;
    // Held strongly and not removed here: a later load of the same mesh and sex has to find the
    // same owner object again.
    std::map<std::string, std::shared_ptr<Object>> downloadOwners;
};

AnimationLoaderState& loaderState() {
    return platform::perRuntime<AnimationLoaderState>();
}

}  // namespace

AnimationLoader::AnimationLoader(std::shared_ptr<IRenderConfig> renderConfig, uint32_t changeId)
    : renderConfig_(std::move(renderConfig)), changeId_(changeId) {}

AnimationLoader::~AnimationLoader() = default;

AnimationLoader::Cache& AnimationLoader::DAE_CACHE() {
    return loaderState().cache;
}

std::string AnimationLoader::cacheKey(const IRenderConfig* renderConfig, const Text& animationName,
                                      const std::shared_ptr<ILineItem>& lineItem, const Text& archivePath,
                                      EmbeddedArchive builtin) {
    // A line item settles the key alone: without a sku it is empty, even when an archive path is
    // given too.
    if (lineItem) {
        // An item without a product names nothing to share a model with.
        const auto& product = lineItem->product();
        if (!product || !given(product->sku())) return {};
        return sexText(renderConfig) + "_" + product->sku().str();
    }
    // The path stands without the sex: two configurations that name the same path share one model.
    if (given(archivePath)) return archivePath.str();
    if (!builtin.empty()) return sexText(renderConfig) + "_" + animationName.str();
    return {};
}

void AnimationLoader::load(Text animationName, Text testPath, std::shared_ptr<ILineItem> lineItem, Text archivePath,
                           EmbeddedArchive builtin) {
    // One loader serves one load. A second call is ignored, even after a failure, so a retry needs
    // a new loader.
    if (started_ || disposed_) return;
    started_ = true;
    animationName_ = std::move(animationName);
    lineItem_ = std::move(lineItem);
    archivePath_ = std::move(archivePath);
    builtin_ = builtin;
    key_ = cacheKey(renderConfig_.get(), animationName_, lineItem_, archivePath_, builtin_);
    if (!key_.empty()) {
        const auto& cache = DAE_CACHE();
        // A hit ends the load before a source is looked at, the test path included, and
        // isTestAnimation_ then stays false.
        if (auto it = cache.find(key_); it != cache.end()) {
            dae_ = it->second;
            complete();
            return;
        }
    }
    if (given(testPath)) {
        isTestAnimation_ = true;
        fetchArchive(testPath);
    } else if (lineItem_) {
        loadFromLineItem();
    } else if (given(archivePath_)) {
        fetchArchive(archivePath_);
    } else if (!builtin_.empty()) {
        // No fallback on failure here, because this archive is itself what fallback would read.
        readArchive(builtin_, "the built-in animation archive cannot be read", false);
    } else {
        const std::string text = "Could not load an animation, due to missing arguments!";
        logger()->error(text);
        fail(text);
    }
}

// The outcome comes in a later event: the bytes go to archiveArrived, an I/O error goes to
// fallback.
void AnimationLoader::fetchArchive(const Text& path) {
    // A plain request of its own, outside the shared loading queue.
    fetch_ = std::make_shared<platform::URLLoader>(platform::HttpClient::of(Runtime::current()));
    fetch_->dataFormat = platform::URLLoaderDataFormat::Binary;
    // fetch_ is owned by this loader, so handlers holding it strongly would form a cycle that
    // keeps both alive.
    auto weak = weakOf(this);
    // Registered for the fetch's whole life: they reach this loader only weakly.
    fetch_
        ->addEventListener(Text(platform::Event::COMPLETE),
                           platform::weaklyGuarded(
                               weak, [](AnimationLoader& s) { return !s.disposed_ && s.fetch_; },
                               [path](AnimationLoader* self) {
                                   // A copy, because build sends the completion event while the
                                   // bytes' caller is still running, and a listener that disposes
                                   // this loader there releases fetch_ and its buffer.
                                   const std::string bytes = self->fetch_->bytes();
                                   self->archiveArrived(path, bytes);
                               }))
        .detach();
    fetch_
        ->addEventListener(
            Text(platform::IOErrorEvent::IO_ERROR),
            platform::weaklyGuarded(
                weak, [](AnimationLoader& s) { return !s.disposed_; },
                [path](AnimationLoader* self) { self->fallback("external animation is missing at: " + path.str()); }))
        .detach();
    // Started last, when both outcomes have a listener.
    fetch_->load(platform::URLRequest(path.str()));
}

void AnimationLoader::archiveArrived(const Text& path, const std::string& bytes) {
    // A download that is no archive, or holds no readable animation, is as good as missing.
    readArchive(bytesOf(bytes), "external animation is malformed at: " + path.str(), true);
}

// Walks from the line item to its product, component, mesh and resource, and joins or starts the
// download. It may run several times for one load: if the data on the way is still pending, it
// returns and is called again from the top, so nothing before the download may leave a lasting
// effect.
void AnimationLoader::loadFromLineItem() {
    // A repeated call can arrive after dispose, which has dropped the line item.
    if (disposed_ || !lineItem_) return;
    const auto& product = lineItem_->product();
    const std::string sku = product ? product->sku().str() : std::string();
    std::shared_ptr<AvatarComponent> component;
    std::shared_ptr<AvatarMesh> mesh;
    try {
        if (product && product->productImpl())
            component = AppearanceRules::referencedObject(*product->productImpl()).as<AvatarComponent>();
        if (component && component->mesh())
            mesh = AppearanceRules::referencedObject(*component->mesh()).as<AvatarMesh>();
    } catch (ItemPendingError& pending) {
        // Asked again with the same item once the data is there.
        auto weak = weakOf(this);
        auto again = weakly(this, &AnimationLoader::loadFromLineItem);
        // The same function answers success and failure of the pending fetch, so the walk is
        // repeated in either case.
        pending.addResponder(makeResponder(again, again));
        return;
    }
    // With sex "F" the member looked up is "F_ANIMATION".
    const std::string meshKey = sexText(renderConfig_.get()) + "_ANIMATION";
    if (!mesh) {
        fallback("lineItem animation is misconfigured at item " + sku);
        return;
    }
    std::shared_ptr<ResourceRefImpl> resource;
    if (const auto& resources = mesh->meshResources())
        if (const Value* v = resources->members().find(meshKey)) resource = v->as<ResourceRefImpl>();
    if (!resource) {
        fallback("DAE is missing mesh key: " + meshKey + " at item: " + sku);
        return;
    }
    // Every load of the same mesh and sex shares one owner, so the reference gives them one loader.
    auto& owner = loaderState().downloadOwners[mesh->id().str() + meshKey];
    if (!owner) owner = makeObject();
    auto factory = [] {
        auto made = std::make_shared<AnimationDownload>(platform::HttpClient::of(Runtime::current()));
        // The listeners are stored on the download itself; a strong reference in them would keep
        // it alive for good.
        std::weak_ptr<AnimationDownload> weak = made;
        made->addEventListener(Text(platform::Event::COMPLETE), weakly(weak, &AnimationDownload::finish, true))
            .detach();
        made->addEventListener(Text(platform::IOErrorEvent::IO_ERROR), weakly(weak, &AnimationDownload::finish, false))
            .detach();
        return made;
    };
    download_ = resource->getLoader<AnimationDownload>(owner, 0, nullptr, factory);
    if (!download_) {
        fallback("lineItem animation is missing at item " + sku);
        return;
    }
    // The shared download may have ended for an earlier loader. Its event will not come again, so
    // a finished outcome is taken here directly and waiting is left for one still under way.
    if (download_->done()) {
        resourceArrived(download_->bytes());
    } else if (download_->failed()) {
        resourceFailed();
    } else {
        // The download knows this loader weakly, while download_ holds the download strongly until
        // dispose.
        download_->wait(std::static_pointer_cast<AnimationLoader>(shared_from_this()));
    }
}

// Expects the characters C and H followed by a zlib stream of the COLLADA text. Anything else,
// such as a file of one byte, a broken stream or text that does not parse, leads to the fallback.
void AnimationLoader::resourceArrived(const std::string& bytes) {
    if (disposed_) return;
    const std::string sku = lineItem_ && lineItem_->product() ? lineItem_->product()->sku().str() : std::string();
    const std::string misconfigured = "lineItem animation is misconfigured at item " + sku;
    // The length is tested first, so that the two indexes exist; a file of exactly two bytes
    // passes and is left to the inflater.
    if (bytes.size() < 2 || bytes[0] != 'C' || bytes[1] != 'H') {
        fallback(misconfigured);
        return;
    }
    std::vector<uint8_t> text;
    try {
        text = platform::zlibInflate(bytesOf(bytes).subspan(2), kMaxInflated);
    } catch (const std::exception&) {
        swallow(*logger(), "the animation file does not inflate: the fallback animation plays", LogEventLevel::WARN);
        fallback(misconfigured);
        return;
    }
    std::string failure;
    // On success build has already sent the completion event, so nothing is left to do here.
    if (!build(std::string(text.begin(), text.end()), failure)) fallback(misconfigured + ": " + failure);
}

void AnimationLoader::resourceFailed() {
    if (disposed_) return;
    const std::string sku = lineItem_ && lineItem_->product() ? lineItem_->product()->sku().str() : std::string();
    fallback("lineItem animation is missing at item " + sku);
}

// Takes the animation from the first entry and ignores the others. The tests form a chain that
// either returns after a successful build or leaves the cause in failure, which is put in brackets
// behind the given reason.
void AnimationLoader::readArchive(std::span<const uint8_t> bytes, const std::string& reasonIfMalformed,
                                  bool fallbackOnFailure) {
    std::string failure;
    const auto archive = ZipArchive::open(bytes);
    if (!archive) {
        failure = "no ZIP archive";
    } else if (archive->names().empty()) {
        failure = "an archive without entries";
    } else if (auto entry = archive->read(archive->names().front()); !entry) {
        failure = "its first entry cannot be read";
    } else if (build(std::string(entry->begin(), entry->end()), failure)) {
        return;
    }
    const std::string reason = reasonIfMalformed + " (" + failure + ")";
    if (fallbackOnFailure) {
        fallback(reason);
        return;
    }
    // Only the built-in archive is read without a fallback: the client's own asset is broken.
    logger()->error("{0}", {Value(Text(reason))});
    fail(reason);
}

// Returns false with the cause in failure, and without any event, when the text does not parse;
// the caller then picks between fallback and failing. True means that completion has been
// announced.
bool AnimationLoader::build(const std::string& xml, std::string& failure) {
    std::shared_ptr<ColladaDocument> document;
    try {
        document = ColladaDocument::parse(xml);
    } catch (const ColladaError& e) {
        failure = e.what();
        return false;
    }
    dae_ = std::make_shared<Model>(document);
    // Stored before complete(), so a listener that at once starts another load with this key finds
    // the model.
    if (!key_.empty()) DAE_CACHE()[key_] = dae_;
    complete();
    return true;
}

// Ends the search: the built-in archive is read with the fallback switched off, so a broken one
// leads to fail and not back here.
void AnimationLoader::fallback(const std::string& reason) {
    if (disposed_) return;
    logger()->warn("fallback to internal animations due to {0}", {Value(Text(reason))});
    if (!builtin_.empty()) {
        readArchive(builtin_, "the built-in animation archive cannot be read after: " + reason, false);
        return;
    }
    logger()->error("Missing internal animation class at fallback to internal animations due to '{0}'",
                    {Value(Text(reason))});
    fail(reason);
}

void AnimationLoader::complete() {
    if (disposed_) return;
    dispatchEvent(std::make_shared<platform::Event>(Text(platform::Event::COMPLETE)));
}

void AnimationLoader::fail(const std::string& reason) {
    if (disposed_) return;
    // Set before the event, so that listeners can read the reason while they handle it.
    failureReason_ = reason;
    dispatchEvent(std::make_shared<platform::Event>(Text(LOAD_FAILED)));
}

void AnimationLoader::dispose() {
    if (disposed_) return;
    // Set first: the handlers test it, so whatever arrives during or after the clean-up is
    // ignored.
    disposed_ = true;
    if (fetch_) fetch_->close();
    fetch_.reset();
    // Released but not closed, because other loaders may be waiting on the same download.
    download_.reset();
    // Drops this loader's reference; a model that was cached lives on in the cache.
    dae_.reset();
    renderConfig_.reset();
    archivePath_ = Text();
    lineItem_.reset();
    builtin_ = {};
}

}  // namespace kalvo

/*
 * Fetches pictures and reports them as events. GroupImageLoader downloads one URL at a time and
 * hands over the raw bytes, while ChallengeImageLoader picks the source by objective type: the
 * shop for a product, the profile service for a badge, or a built-in icon class. Icons are
 * reported inside the call and service answers later, so listeners must be attached before
 * determineLoadingUrl. Both loaders must be owned by a shared_ptr, since they take a pointer to
 * themselves for their callbacks.
 */
#include "module/groups/model/GroupImageLoader.h"

#include <utility>

#include "core/loader/PersistentCache.h"
#include "domain/Groups.gen.h"
#include "domain/catalogue/Catalogue.api.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/groups/events/GroupsViewEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/SecurityErrorEvent.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLLoader.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ByteArray.h"
#include "platform/value/ClassInfo.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Runtime.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/RemoteService.h"
#include "uikit/view/images/GroupArt.h"
#include "uikit/view/images/KitArt.h"

namespace kalvo::groups {

GroupImageLoader::GroupImageLoader() = default;

GroupImageLoader::~GroupImageLoader() {
    // Stops a download still under way. Once an outcome has been handled loader_ is null and
    // nothing is left to close.
    if (loader_) loader_->close();
}

void GroupImageLoader::load(const Text& url) {
    // A missing URL is ignored without an event, and a download already running carries on.
    if (url.isNull() || url.empty()) return;
    // A second picture replaces the first: its late outcome would show the wrong picture.
    if (loader_) {
        // Listeners go first, so that closing the old download is not taken for a failure of the
        // new one.
        listening_.clear();
        loader_->close();
        loader_.reset();
    }
    auto loader = std::make_shared<platform::URLLoader>(platform::HttpClient::of(Runtime::current()));
    loader->dataFormat = platform::URLLoaderDataFormat::Binary;
    // Identifies this download in its callbacks. It is only compared, never dereferenced, so it
    // does no harm if the loader is gone by then.
    const platform::URLLoader* key = loader.get();
    // Weak, so a slow download does not keep this object alive.
    auto weak = std::weak_ptr<GroupImageLoader>(std::static_pointer_cast<GroupImageLoader>(shared_from_this()));
    const auto done = [weak, key](bool ok) { return weakly(weak, &GroupImageLoader::finished, key, ok); };
    listening_.push_back(loader->addEventListener(Text(platform::Event::COMPLETE), done(true)));
    listening_.push_back(loader->addEventListener(Text(platform::IOErrorEvent::IO_ERROR), done(false)));
    listening_.push_back(loader->addEventListener(Text(platform::SecurityErrorEvent::SECURITY_ERROR), done(false)));
    // Has to be set before load() starts: finished drops any outcome whose loader is not loader_,
    // and an immediate one would be lost.
    loader_ = loader;
    const platform::URLRequest request(url.str());
    PersistentCache::cache(Text(PersistentCache::IMAGE_STORE), request, *loader);
    loader->load(request);
}

void GroupImageLoader::finished(const platform::URLLoader* loader, bool ok) {
    // Only the current download reports.
    if (!loader_ || loader_.get() != loader) return;
    // Emptying loader_ before the event lets a listener call load() again without closing
    // anything, while the local pointer keeps the downloaded bytes alive until they are copied.
    auto done = std::exchange(loader_, nullptr);
    listening_.clear();
    if (!ok) {
        dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(ERROR_LOADING), Value::null(), true));
        return;
    }
    const std::string& bytes = done->bytes();
    auto data = std::make_shared<ByteArray>();
    data->writeBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // Writing leaves the position behind the last byte, so it is rewound for the listener to read
    // from the start.
    data->setPosition(0);
    dispatchEvent(
        std::make_shared<KalvoVMDataEvent>(Text(IMAGE_LOADED), Value(std::static_pointer_cast<Object>(data)), true));
}

// --- ChallengeImageLoader

const ClassInfo* ChallengeImageLoader::iconOf(std::string_view type) {
    using T = GroupChallengeObjectiveType;
    // Maps objective types to bundled art. Product and badge objectives never get this far, and an
    // unknown type yields nullptr, which is reported as a null image.
    if (type == T::FAMEPOINTS_VALUE) return groupArtClass("TasksFameIcon");
    if (type == T::DIMES_VALUE) return groupArtClass("DimesGreyIcon40x34");
    if (type == T::BOOST_VALUE) return groupArtClass("EnergyIconStandard");
    if (type == T::HOMEVALUE_VALUE) return groupArtClass("HomeValueIcon");
    if (type == T::SOCIALPOINTS_VALUE || type == T::PRESTIGE_VALUE) return &PrestigeLevel::classInfoStatic();
    if (type == T::HELP_VALUE) return groupArtClass("HelpBuoy");
    return nullptr;
}

void ChallengeImageLoader::report(const Text& type, const char* key, Value value) {
    // The payload has the objective type plus one entry named "image", "product" or "badge", and a
    // listener tells the kind by which key is present.
    auto data = makeObject();
    data->set(Text("challengeType"), Value(type));
    data->set(Text(key), std::move(value));
    // A badge's report reaches only the loader's own listeners.
    const bool bubbles = std::string_view(key) != "badge";
    dispatchEvent(std::make_shared<GroupsViewEvent>(Text(GroupsViewEvent::CHALLENGE_IMAGE_LOADED),
                                                    Value(std::static_pointer_cast<Object>(data)), bubbles));
}

void ChallengeImageLoader::determineLoadingUrl(const std::shared_ptr<GroupChallengeObjectiveType>& type,
                                               const Text& id) {
    // Without a type nothing is reported at all, not even a null picture.
    if (!type) return;
    const Text value = type->val();
    // The loader lives until the server answers: the answer holds it.
    auto self = std::static_pointer_cast<ChallengeImageLoader>(shared_from_this());
    if (value.view() == GroupChallengeObjectiveType::FI_VALUE) {
        auto shop = remoteService<ShopService>(ShopService::NAME);
        if (!shop) return;
        // The service takes a list of SKUs, so the single id is wrapped; accordingly only the
        // first product of the answer is used.
        auto skus = std::make_shared<Array>();
        skus->push(Value(id));
        shop->getProductsBySku(makeResponder(platform::withResult([self, value](const Value& result) {
                                                 ValueList items;
                                                 // The answer may be an array or a collection. Any
                                                 // other answer leaves the list empty, and a null
                                                 // product is still reported; a failed call reports
                                                 // nothing.
                                                 if (auto a = result.as<Array>()) items = a->items();
                                                 if (auto c = result.as<platform::ArrayCollection>())
                                                     items = ValueList(c->items());
                                                 Value product = Value::null();
                                                 if (!items.empty() && items.front().isObject() &&
                                                     std::dynamic_pointer_cast<IProduct>(items.front().asObject()))
                                                     product = items.front();
                                                 self->report(value, "product", product);
                                             }),
                                             [self](const Value&) {}),
                               skus);
        return;
    }
    if (value.view() == GroupChallengeObjectiveType::BADGE_VALUE) {
        auto profiles = remoteService<ProfileService>(ProfileService::NAME);
        if (!profiles) return;
        profiles->getBadge(makeResponder(platform::withResult([self, value](const Value& result) {
                                             // Stricter than the product case: an answer that is
                                             // not an object produces no report, so listeners
                                             // cannot count on one per request.
                                             if (result.isObject()) self->report(value, "badge", result);
                                         }),
                                         [self](const Value&) {}),
                           id);
        return;
    }
    const ClassInfo* icon = iconOf(value.view());
    // Dispatched before this method returns, which is why a model can have its icon by the time it
    // is created.
    report(value, "image", icon ? classValue(*icon) : Value::null());
}

}  // namespace kalvo::groups

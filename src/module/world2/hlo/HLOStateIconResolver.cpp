/*
 * Makes the icon of a state on the first ask and remembers the outcome per state, including "no
 * icon". If the picture is not in the shared image cache, a loader starts and getHLOStateIcon
 * throws the entry's pending error until loaded or failed settles it. loaded fills the cache and
 * answers the waiting readers with the icon; failed drops the icon and answers them with a fault.
 */
#include "module/world2/hlo/HLOStateIconResolver.h"

#include <array>

#include "core/hlo/HLOStateIconImpl.h"
#include "core/hlo/HLOStateIconSprite.h"
#include "core/profile/PendingTable.h"
#include "core/versioning/Versions.h"
#include "domain/content/References.gen.h"
#include "platform/display/Bitmap.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/controls/CachedImage.h"
#include "platform/util/WeakSelf.h"
#include "runtime/proxy/ObjectPoolManager.h"

namespace kalvo {

namespace {

constexpr std::array<std::string_view, 6> kStatesWithIcons = {"DISABLED", "FLOOR",          "INTERMEDIATE",
                                                              "CEILING",  "REWARD_EXPIRED", "FINAL"};

}  // namespace

HLOStateIconResolver::~HLOStateIconResolver() {
    dispose();
}

// The match is exact: "FLOOR" gives the versioned path of "hlo/stateIcons/FLOOR.png", while
// "floor" gives an empty string.
std::string HLOStateIconResolver::pictureUrl(std::string_view state) {
    for (std::string_view s : kStatesWithIcons)
        if (s == state)
            return Versions::getVersionedResourcePath(std::string(PICTURE_FOLDER) + std::string(state) + ".png");
    return {};
}

platform::DisplayObjectPtr HLOStateIconResolver::getHLOStateIcon(const Text& state) {
    const std::string key = state.isNull() ? std::string() : state.str();
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        // The entry is made before the address is checked, so a state without a picture is
        // remembered with a null icon and later asks skip this branch. A null state shares the
        // empty key and ends up the same way.
        Entry& entry = entries_[key];
        const std::string url = pictureUrl(key);
        if (url.empty()) return nullptr;
        entry.icon = std::make_shared<HLOStateIconImpl>();
        entry.icon->initDefaults();
        entry.icon->setId(Text(key));
        auto picture = std::make_shared<ExternalResourceRef>();
        picture->setPublicUrl(Text(url));
        entry.icon->setResource(picture);
        if (!platform::ImageContentCache::getInstance().get(Text(HLOStateIconSprite::PICTURE_GROUP), url))
            load(key, entry, url);
        it = entries_.find(key);
    }
    Entry& entry = it->second;
    // Every ask during the load throws a copy of the same stored error, so no second load starts.
    if (entry.pending) throw ItemPendingError(*entry.pending);
    return entry.icon ? entry.icon->createDisplay() : nullptr;
}

// Only looks: it starts no load and never throws the pending error, so the icon it returns may
// still be waiting for its picture.
std::shared_ptr<HLOStateIconImpl> HLOStateIconResolver::iconOf(const Text& state) const {
    auto it = entries_.find(state.isNull() ? std::string() : state.str());
    return it == entries_.end() ? nullptr : it->second.icon;
}

void HLOStateIconResolver::load(const std::string& state, Entry& entry, const std::string& url) {
    entry.pending = ObjectPoolManager::getItemPendingError(Text(PENDING_MESSAGE));
    entry.loader = std::make_shared<platform::Loader>();
    const auto& info = entry.loader->contentLoaderInfo();
    entry.onComplete = info->addEventListener(Text(platform::Event::COMPLETE),
                                              platform::weakly(this, &HLOStateIconResolver::loaded, state));
    entry.onError = info->addEventListener(Text(platform::IOErrorEvent::IO_ERROR),
                                           platform::weakly(this, &HLOStateIconResolver::failed, state));
    // Started last, so both listeners and the pending error are in place before any result can
    // arrive.
    entry.loader->load(platform::URLRequest(url));
}

void HLOStateIconResolver::loaded(const std::string& state) {
    auto it = entries_.find(state);
    if (it == entries_.end()) return;
    Entry& entry = it->second;
    auto bitmap = std::dynamic_pointer_cast<platform::Bitmap>(entry.loader ? entry.loader->content() : nullptr);
    // Content that arrives but is not a bitmap with data counts as a failed load.
    if (!bitmap || !bitmap->bitmapData()) {
        failed(state);
        return;
    }
    // The picture goes into the cache before the readers are answered, so a reader that asks again
    // at once can find it there.
    platform::ImageContentCache::getInstance().put(Text(HLOStateIconSprite::PICTURE_GROUP), entry.icon->pictureUrl(),
                                                   bitmap->bitmapData());
    entry.onComplete.reset();
    entry.onError.reset();
    entry.loader.reset();
    // The error is taken out and the entry cleared before answering, because a reader may call
    // getHLOStateIcon from its answer and must not meet the old error. The reset is needed since a
    // moved-from optional still holds a value.
    std::optional<ItemPendingError> pending = std::move(entry.pending);
    entry.pending.reset();
    if (pending) pending::answerResult(*pending, Value(std::static_pointer_cast<Object>(entry.icon)));
}

void HLOStateIconResolver::failed(const std::string& state) {
    auto it = entries_.find(state);
    if (it == entries_.end()) return;
    Entry& entry = it->second;
    // Read before the icon is dropped, as the fault carries this address.
    const std::string url = entry.icon ? entry.icon->pictureUrl() : std::string();
    // The entry itself stays, so later asks return null and the picture is not fetched again.
    entry.icon.reset();
    entry.onComplete.reset();
    entry.onError.reset();
    entry.loader.reset();
    std::optional<ItemPendingError> pending = std::move(entry.pending);
    entry.pending.reset();
    if (pending) pending::answerFault(*pending, pending::faultEvent(Text(LOAD_ERROR), Text(url)));
}

void HLOStateIconResolver::dispose() {
    for (auto& [state, entry] : entries_) {
        // The listeners go before the loader is closed, so closing cannot lead back into loaded or
        // failed.
        entry.onComplete.reset();
        entry.onError.reset();
        if (entry.loader) entry.loader->close();
        entry.loader.reset();
        if (entry.pending) ObjectPoolManager::releaseItemPendingError(*entry.pending);
        entry.pending.reset();
    }
}

}  // namespace kalvo

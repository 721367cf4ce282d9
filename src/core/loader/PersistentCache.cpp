/*
 * Holds one optional cache per runtime and tells it of downloads about to start. Each static cache
 * overload looks up the installed instance and calls the cacheLoad for its kind of dispatcher.
 * Until setInstance supplies a cache, the calls return without effect.
 */
#include "core/loader/PersistentCache.h"

#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {
struct InstalledCache {
    std::shared_ptr<PersistentCache> cache;
};
InstalledCache& installed() {
    return platform::perRuntime<InstalledCache>();
}
}  // namespace

std::shared_ptr<PersistentCache> PersistentCache::instance() {
    return installed().cache;
}
void PersistentCache::setInstance(std::shared_ptr<PersistentCache> cache) {
    installed().cache = std::move(cache);
}

void PersistentCache::cache(const Text& storeId, const URLRequest& request, LoaderInfo& dispatcher, const Text& extra) {
    // The local shared pointer keeps the cache alive through the call, even if setInstance
    // replaces it meanwhile.
    if (auto c = instance()) c->cacheLoad(storeId, request, dispatcher, extra);
}

void PersistentCache::cache(const Text& storeId, const URLRequest& request, URLLoader& dispatcher, const Text& extra) {
    if (auto c = instance()) c->cacheLoad(storeId, request, dispatcher, extra);
}

Text PersistentCache::getStoreIDBy(std::string_view) {
    return Text(DEFAULT_STORE);
}

// Empty bodies rather than pure virtuals let a cache override just the kind of download it
// handles.
void PersistentCache::cacheLoad(const Text&, const URLRequest&, LoaderInfo&, const Text&) {}
void PersistentCache::cacheLoad(const Text&, const URLRequest&, URLLoader&, const Text&) {}

}  // namespace kalvo

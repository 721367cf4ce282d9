#pragma once

#include <memory>
#include <string_view>

#include "platform/events/EventDispatcher.h"
#include "platform/media/LoaderInfo.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"

namespace kalvo {

// The hook for a persistent download cache. Every loader of the client calls cache() just
// before a download with the store for its URL, the request and what will report the
// download's events. The client installs no cache: without one the hook does nothing.
class PersistentCache : public platform::EventDispatcher {
public:
    static constexpr const char* DEFAULT_STORE = "default";
    static constexpr const char* IMAGE_STORE = DEFAULT_STORE;
    static constexpr const char* MOVIE_STORE = DEFAULT_STORE;
    static constexpr const char* INIT_COMPLETE = "persistentCacheInitComplete";

    // kalvo_internal: the installed cache of the current runtime, or null.
    static std::shared_ptr<PersistentCache> instance();
    static void setInstance(std::shared_ptr<PersistentCache> cache);

    static void cache(const Text& storeId, const URLRequest& request, LoaderInfo& dispatcher,
                      const Text& extra = Text());
    static void cache(const Text& storeId, const URLRequest& request, URLLoader& dispatcher,
                      const Text& extra = Text());
    // Pictures, movies and other files all map to the one store.
    static Text getStoreIDBy(std::string_view url);

protected:
    // What an installed cache does with a download; the base does nothing.
    virtual void cacheLoad(const Text& storeId, const URLRequest& request, LoaderInfo& dispatcher, const Text& extra);
    virtual void cacheLoad(const Text& storeId, const URLRequest& request, URLLoader& dispatcher, const Text& extra);
};

}  // namespace kalvo

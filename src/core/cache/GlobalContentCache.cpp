/*
 * Keeps one cache pointer per runtime: setup replaces it, a null pointer clears it, and instance
 * returns null until setup has run.
 */
#include "core/cache/GlobalContentCache.h"

#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {
struct Installed {
    std::shared_ptr<Object> cache;
};
Installed& installed() {
    return platform::perRuntime<Installed>();
}
}  // namespace

std::shared_ptr<Object> GlobalContentCache::instance() {
    return installed().cache;
}
void GlobalContentCache::setup(std::shared_ptr<Object> cache) {
    installed().cache = std::move(cache);
}

}  // namespace kalvo

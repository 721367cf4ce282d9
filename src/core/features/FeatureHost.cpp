/*
 * Stores just the names that are switched off, so a name nobody has disabled, even an unknown one,
 * counts as on. Both switching methods change the list before they dispatch, so a listener that
 * asks haveFeature already gets the new state.
 */
#include "core/features/FeatureHost.h"

#include <algorithm>

#include "platform/value/Runtime.h"

namespace kalvo {

FeatureHost& FeatureHost::of(platform::Runtime& runtime) {
    return runtime.lazy<FeatureHost>([] { return std::make_shared<FeatureHost>(); });
}

FeatureHost& features::host() {
    return FeatureHost::of(platform::Runtime::current());
}

bool FeatureHost::haveFeature(std::string_view name) const {
    return std::find(disabled_.begin(), disabled_.end(), name) == disabled_.end();
}

void FeatureHost::disableFeature(std::string_view name) {
    // Keeps each name in the list at most once, which lets enableFeature switch it on by erasing a
    // single entry.
    if (!haveFeature(name)) return;
    disabled_.emplace_back(name);
    dispatchEvent(std::make_shared<Event>(Text(std::string(name) + "Changed")));
}

void FeatureHost::enableFeature(std::string_view name) {
    auto it = std::find(disabled_.begin(), disabled_.end(), name);
    if (it == disabled_.end()) return;
    disabled_.erase(it);
    dispatchEvent(std::make_shared<Event>(Text(std::string(name) + "Changed")));
}

}  // namespace kalvo

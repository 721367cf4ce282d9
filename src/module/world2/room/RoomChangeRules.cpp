/*
 * Two independent lookups that may replace a requested room id before it is entered; a null id
 * comes back null from both.
 */
#include "module/world2/room/RoomChangeRules.h"

#include <array>
#include <string_view>
#include <utility>

namespace kalvo::roomchange {

Text fixedRedirect(const Text& target) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> redirects = {{
        {"0-600778-0", "1-600778-0"},
        {"0-623675-0", "1-623675-0"},
        {"0-652529-0", "1-652529-0"},
        {"0-655904-0", "1-655904-0"},
        {"0-834417-0", "1-834417-0"},
    }};
    if (target.isNull()) return target;
    for (const auto& [from, to] : redirects)
        if (target.view() == from) return Text(to);
    return target;
}

Text reuseCloneInstance(CloneMappings& mappings, const Text& target, bool ignoreCachedInstance, int64_t now) {
    if (ignoreCachedInstance || target.isNull()) return target;
    auto it = mappings.find(target.str());
    if (it == mappings.end()) return target;
    // With lastLeft 1000 the instance is reused up to now = 300999; at 301000 the entry is erased
    // and the target itself returned.
    if (it->second.lastLeft + CLONE_REUSE_MS > now) return it->second.instance;
    mappings.erase(it);
    return target;
}

}  // namespace kalvo::roomchange

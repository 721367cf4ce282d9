#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/value/Value.h"

namespace kalvo::roomchange {

// How long a clone instance stays the one a template id leads to after it was last entered or left.
inline constexpr int64_t CLONE_REUSE_MS = 300000;

// The room entered instead of a retired room id; any other id is entered as named.
Text fixedRedirect(const Text& target);

// The clone instance last entered or left for a template id, and when (ms since client start).
struct CloneMapping {
    Text instance;
    int64_t lastLeft = 0;
};
using CloneMappings = std::map<std::string, CloneMapping>;

// The room a request for target enters: the template's remembered clone instance while it is
// fresh (lastLeft + CLONE_REUSE_MS later than now); a stale entry is forgotten. With
// ignoreCachedInstance the target is entered as named and the entry stays.
Text reuseCloneInstance(CloneMappings& mappings, const Text& target, bool ignoreCachedInstance, int64_t now);

}  // namespace kalvo::roomchange

#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/value/Text.h"

namespace kalvo {

// What an adopted clip may reach beyond its own context. A clip is content from the
// repository, so it gets nothing by default: its own context is always open to it, every other
// context only for the operations (and event types) allowed for its clip type. The type is the
// declaration name that the clip announces, which selects one of the behaviours built into the
// client; "*" as a name allows every operation and event type of that context.
class ClipAccessPolicy {
public:
    void allow(std::string_view clipType, std::string_view context, std::string_view name);
    void clear() { rules_.clear(); }

    // An operation or event type of a context.
    bool allows(std::string_view clipType, std::string_view context, std::string_view name) const;
    // Any rule at all for that context (loading it, watching it).
    bool allowsContext(std::string_view clipType, std::string_view context) const;

private:
    // clip type -> context -> names
    std::unordered_map<std::string, std::unordered_map<std::string, std::unordered_set<std::string>>> rules_;
};

}  // namespace kalvo

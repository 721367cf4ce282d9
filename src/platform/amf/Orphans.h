#pragma once

#include <span>
#include <unordered_set>
#include <vector>

#include "platform/value/Object.h"

namespace kalvo::platform {

// A value the input replaced (a repeated member name or dictionary key, a setter that coerced it
// away) is no longer reachable from what was read, but it may sit in a cycle that keeps it
// alive. This breaks the references of every object in table that result does not reach.
inline Object* tableObject(const Value& v) noexcept {
    return v.asObject().get();
}
inline Object* tableObject(const ObjectPtr& o) noexcept {
    return o.get();
}

template <class Entry>
void releaseUnreachable(const Value& result, std::span<Entry> table) noexcept {
    std::unordered_set<const Object*> reached;
    std::vector<const Object*> stack;
    if (const Object* root = result.identity()) stack.push_back(root);
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        if (!reached.insert(o).second) continue;
        forEachChild(*o, [&](const Value& v) {
            if (const Object* c = v.identity(); c && !reached.count(c)) stack.push_back(c);
        });
    }
    for (auto& entry : table)
        if (Object* o = tableObject(entry); o && !reached.count(o)) o->unlink();
}

}  // namespace kalvo::platform

#pragma once

#include <memory>
#include <vector>

#include "platform/value/Object.h"

namespace kalvo {

// What one state of a declaration needs: the contexts to set on the facade (key -> context name).
struct ContextStateRecord {
    std::vector<std::pair<Text, Text>> dependencies = {};  // facade key -> context name
    std::vector<Text> bundles = {};                        // locale resource bundles
    std::vector<Text> propBundles = {};                    // property bundles
    std::vector<std::pair<Text, Value>> handlers = {};     // event name -> script tree

    const Value* handler(std::string_view event) const {
        for (const auto& [n, s] : handlers)
            if (n.view() == event) return &s;
        return nullptr;
    }
};

// A context's declaration. Code-made declarations carry only a name and the name they extend;
// the declaration file adds modules and per-state records.
struct ContextDeclaration {
    Text name;
    Text extendedName;
    std::vector<Text> modules;
    std::vector<std::pair<Text, ContextStateRecord>> states;

    const ContextStateRecord* state(std::string_view stateName) const {
        for (const auto& [n, r] : states)
            if (n.view() == stateName) return &r;
        return nullptr;
    }
};

}  // namespace kalvo

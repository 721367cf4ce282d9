#pragma once

#include <memory>
#include <vector>

#include "platform/value/Object.h"

namespace kalvo {

// What one state of a declaration needs: the contexts to set on the facade (key -> context name).
struct ContextStateRecord {
    std::vector<std::pair<Text, Text>> dependencies;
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

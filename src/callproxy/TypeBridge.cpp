/*
 * Keeps a map of type bridges per runtime and looks them up by qualified name for the conversion
 * templates. Registration goes through of(), which creates the registry, while lookups go through
 * current(), which never does.
 */
#include "callproxy/TypeBridge.h"

namespace kalvo {

TypeBridges& TypeBridges::of(Runtime& rt) {
    return rt.lazy<TypeBridges>([] { return std::make_shared<TypeBridges>(); });
}

const TypeBridges* TypeBridges::current() noexcept {
    Runtime* rt = Runtime::currentOrNull();
    return rt ? rt->instance<TypeBridges>() : nullptr;
}

void TypeBridges::add(std::string_view qualifiedName, const TypeBridge& bridge) {
    // Registering a name again replaces its earlier bridge.
    bridges_.insert_or_assign(std::string(qualifiedName), bridge);
}

const TypeBridge* TypeBridges::find(std::string_view qualifiedName) const {
    auto it = bridges_.find(qualifiedName);
    return it == bridges_.end() ? nullptr : &it->second;
}

const TypeBridge& requireBridge(std::string_view qualifiedName) {
    const TypeBridges* bridges = TypeBridges::current();
    // A missing registry and an unregistered name end in the same error.
    const TypeBridge* b = bridges ? bridges->find(qualifiedName) : nullptr;
    if (!b) throw Error("type " + std::string(qualifiedName) + " is not built into this client");
    return *b;
}

}  // namespace kalvo

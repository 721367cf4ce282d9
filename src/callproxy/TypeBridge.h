#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Object.h"
#include "platform/value/Runtime.h"

namespace kalvo {

// Converts between a class type and Value where the class is only forward-declared: call
// interfaces name types of later layers (wire classes, client classes of other subsystems),
// and the class's own code registers its bridge where the class is complete.
struct TypeBridge {
    std::shared_ptr<Object> (*toObject)(const std::shared_ptr<void>& p) = nullptr;
    // Null when the object is not of the type.
    std::shared_ptr<void> (*fromObject)(const std::shared_ptr<Object>& o) = nullptr;
};

// The bridges of one runtime, by C++ qualified name. Filled by explicit registration calls at
// start-up (registerClientTypeBridges and the functions of each layer that it calls), never by
// namespace-scope initialisers, which a static link drops from files nothing references.
class TypeBridges {
public:
    // The registry of rt, made empty on first use.
    static TypeBridges& of(Runtime& rt);
    // The registry of the current runtime; null when no runtime is current or it has none yet.
    static const TypeBridges* current() noexcept;

    void add(std::string_view qualifiedName, const TypeBridge& bridge);
    const TypeBridge* find(std::string_view qualifiedName) const;

    // Registers the bridge of a complete class T under its C++ qualified name ("kalvo::LogMessage").
    template <class T>
    void registerType(std::string_view qualifiedName) {
        add(qualifiedName, TypeBridge{[](const std::shared_ptr<void>& p) -> std::shared_ptr<Object> {
                                          auto typed = std::static_pointer_cast<T>(p);
                                          if constexpr (std::is_base_of_v<Object, T>) {
                                              return std::static_pointer_cast<Object>(typed);
                                          } else {
                                              return std::dynamic_pointer_cast<Object>(typed);
                                          }
                                      },
                                      [](const std::shared_ptr<Object>& o) -> std::shared_ptr<void> {
                                          return std::static_pointer_cast<void>(std::dynamic_pointer_cast<T>(o));
                                      }});
    }

private:
    // Looked up by string_view, so a call that converts an object allocates nothing.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, TypeBridge, NameHash, std::equal_to<>> bridges_;
};

// The bridge of qualifiedName in the current runtime; throws when the class was not registered.
const TypeBridge& requireBridge(std::string_view qualifiedName);

// Marshalling of a possibly incomplete class type T through its registered bridge.
template <class T>
Value bridgedToValue(std::string_view qualifiedName, const std::shared_ptr<T>& p) {
    if (!p) return Value(nullptr);
    return Value(requireBridge(qualifiedName).toObject(std::static_pointer_cast<void>(p)));
}

template <class T>
std::shared_ptr<T> bridgedFromValue(std::string_view qualifiedName, const Value& v) {
    if (v.isNullish()) return nullptr;
    auto p = requireBridge(qualifiedName).fromObject(v.asObject());
    if (!p)
        throw Error("Type Coercion failed: cannot convert " + toDisplayText(v) + " to " + std::string(qualifiedName));
    return std::static_pointer_cast<T>(p);
}

}  // namespace kalvo

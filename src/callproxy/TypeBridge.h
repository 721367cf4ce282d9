#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Object.h"

namespace kalvo {

// Converts between a class type and Value where the class is only forward-declared: call
// interfaces name types of later layers (wire classes, client classes of other subsystems),
// and the class's own code registers its bridge where the class is complete.
struct TypeBridge {
    std::shared_ptr<Object> (*toObject)(const std::shared_ptr<void>& p) = nullptr;
    // Null when the object is not of the type.
    std::shared_ptr<void> (*fromObject)(const std::shared_ptr<Object>& o) = nullptr;
};

class TypeBridges {
public:
    // Process-wide: bridges are static facts about classes, like their descriptors.
    static void add(std::string_view qualifiedName, const TypeBridge& bridge);
    static const TypeBridge* find(std::string_view qualifiedName);

    // Registers the bridge of a complete class T under its C++ qualified name ("kalvo::LogMessage").
    template <class T>
    static bool registerType(std::string_view qualifiedName) {
        add(qualifiedName, TypeBridge{
                               [](const std::shared_ptr<void>& p) -> std::shared_ptr<Object> {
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
        return true;
    }
};

// Marshalling of a possibly incomplete class type T through its registered bridge.
template <class T>
Value bridgedToValue(std::string_view qualifiedName, const std::shared_ptr<T>& p) {
    if (!p) return Value(nullptr);
    const TypeBridge* b = TypeBridges::find(qualifiedName);
    if (!b) throw Error("type " + std::string(qualifiedName) + " is not built into this client");
    return Value(b->toObject(std::static_pointer_cast<void>(p)));
}

template <class T>
std::shared_ptr<T> bridgedFromValue(std::string_view qualifiedName, const Value& v) {
    if (v.isNullish()) return nullptr;
    const TypeBridge* b = TypeBridges::find(qualifiedName);
    if (!b) throw Error("type " + std::string(qualifiedName) + " is not built into this client");
    auto p = b->fromObject(v.asObject());
    if (!p) throw Error("Type Coercion failed: cannot convert " + toDisplayText(v) + " to " + std::string(qualifiedName));
    return std::static_pointer_cast<T>(p);
}

}  // namespace kalvo

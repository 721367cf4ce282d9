#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/value/Runtime.h"
#include "platform/value/Text.h"

namespace kalvo::platform {

// The registry of singleton implementations of a runtime: the framework finds its pop-up and
// tooltip managers by interface name here. Each name has a built-in implementation; one
// registered with registerClass before the name's first getInstance replaces it (the start-up
// code installs the client's own managers this way). The instance is made on the first
// getInstance and lives as long as the runtime.
//
// Errors (Error): a second registration of a name, a registration after the name's instance
// was made, an empty factory, a name nobody registered, and asking for a name as another type
// than it was registered with.
class Singleton {
public:
    static constexpr const char* POP_UP_MANAGER = "IPopUpManager";
    static constexpr const char* TOOL_TIP_MANAGER = "IToolTipManager";

    template <class T>
    using Factory = std::function<std::shared_ptr<T>()>;

    template <class T>
    static void registerClass(Runtime& runtime, const Text& interfaceName, Factory<T> factory) {
        if (!factory) rejectEmptyFactory(interfaceName);
        put(
            runtime, interfaceName, std::type_index(typeid(T)),
            [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); }, false);
    }
    template <class T>
    static void registerClass(const Text& interfaceName, Factory<T> factory) {
        registerClass<T>(Runtime::current(), interfaceName, std::move(factory));
    }

    template <class T>
    static T& getInstance(Runtime& runtime, const Text& interfaceName) {
        return *static_cast<T*>(instance(runtime, interfaceName, std::type_index(typeid(T))));
    }
    template <class T>
    static T& getInstance(const Text& interfaceName) {
        return getInstance<T>(Runtime::current(), interfaceName);
    }

    // Whether the name's instance has been made.
    static bool hasInstance(Runtime& runtime, const Text& interfaceName);

private:
    using Make = std::function<std::shared_ptr<void>()>;
    struct Entry {
        std::type_index type = std::type_index(typeid(void));
        Make make;
        // Owned by the runtime (made after what its factory made, so it dies first).
        void* instance = nullptr;
        bool builtIn = false;
    };
    class Registry;

    static Registry& registry(Runtime& runtime);
    static void put(Runtime& runtime, const Text& name, std::type_index type, Make make, bool builtIn);
    static void* instance(Runtime& runtime, const Text& name, std::type_index type);
    [[noreturn]] static void rejectEmptyFactory(const Text& name);
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Singleton;
}  // namespace kalvo

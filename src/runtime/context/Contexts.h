#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

class CallProxy;
class ContextManager;

// The one place where code finds a context by name: whether it is there, its call proxy,
// loading it, and calling back when one or more contexts are ready.
class Contexts {
public:
    explicit Contexts(ContextManager& manager);
    ~Contexts();
    Contexts(const Contexts&) = delete;
    Contexts& operator=(const Contexts&) = delete;

    static Contexts& getInstance();

    // The proxy of a context in the map, initialized or not; otherwise "context X does not exist".
    static std::shared_ptr<CallProxy> get(std::string_view name);
    // The proxy of an initialized context, or null.
    static std::shared_ptr<CallProxy> available(std::string_view name);
    // The typed stub of an initialized context; empty when it is not there.
    template <class I>
    static std::optional<typename I::Stub> available(std::string_view name) {
        auto proxy = available(name);
        if (!proxy) return std::nullopt;
        return typename I::Stub(std::move(proxy));
    }
    static bool has(std::string_view name);
    static bool load(std::string_view name);
    static void watch(std::string_view name, ContextCallback success, ContextCallback fault = nullptr);
    // The callback gets the proxies in the order of the names, at once when all are ready,
    // else once the last one completes. When one of them fails to load, the callback is never
    // called: the fault gets the names that failed, once every name has answered. A caller that
    // waits on the contexts (a flag, a queue, a window in its loading state) passes a fault.
    using ResolveCallback = std::function<void(const std::vector<Value>& proxies)>;
    using ResolveFault = std::function<void(const std::vector<Text>& failed)>;
    static void resolve(const std::vector<Text>& names, ResolveCallback callback, ResolveFault fault = nullptr);

    std::shared_ptr<CallProxy> getContext(std::string_view name);
    std::shared_ptr<CallProxy> availableContext(std::string_view name);
    bool hasContext(std::string_view name);
    bool loadContext(std::string_view name);
    void watchContext(std::string_view name, ContextCallback success, ContextCallback fault);
    void resolveContexts(const std::vector<Text>& names, ResolveCallback callback, ResolveFault fault = nullptr);

    ContextManager& manager() const { return manager_; }

private:
    ContextManager& manager_;
};

// Holds a target and extra arguments for one callback of resolve.
class ContextResolveWrapper {
public:
    using Target = std::function<void(const std::vector<Value>& arguments)>;
    ContextResolveWrapper(Target target, std::vector<Value> extras);
    // Calls the target with the proxies followed by the extras, then forgets both.
    void contextsAvailable(const std::vector<Value>& proxies);
    // Calls the target with the extras only, then forgets both.
    void contextsAvailableClean(const std::vector<Value>& proxies);
    // As a callback of resolve.
    static Contexts::ResolveCallback callback(const std::shared_ptr<ContextResolveWrapper>& wrapper);

private:
    Target target_;
    std::vector<Value> extras_;
};

}  // namespace kalvo

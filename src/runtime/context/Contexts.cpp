#include "runtime/context/Contexts.h"

#include "callproxy/CallProxy.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/ContextResolver.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {

Contexts::Contexts(ContextManager& manager) : manager_(manager) {
    Runtime::current().claim<Contexts>(this, "trying to re instantiate singleton Contexts");
}

Contexts::~Contexts() {
    Runtime::current().release<Contexts>(this);
}

Contexts& Contexts::getInstance() {
    auto* c = Runtime::current().instance<Contexts>();
    if (!c) throw Error("Contexts is not created yet");
    return *c;
}

std::shared_ptr<CallProxy> Contexts::get(std::string_view name) {
    return getInstance().getContext(name);
}
std::shared_ptr<CallProxy> Contexts::available(std::string_view name) {
    auto* c = Runtime::currentOrNull() ? Runtime::current().instance<Contexts>() : nullptr;
    return c ? c->availableContext(name) : nullptr;
}
bool Contexts::has(std::string_view name) {
    return getInstance().hasContext(name);
}
bool Contexts::load(std::string_view name) {
    return getInstance().loadContext(name);
}
void Contexts::watch(std::string_view name, ContextCallback success, ContextCallback fault) {
    getInstance().watchContext(name, std::move(success), std::move(fault));
}
void Contexts::resolve(const std::vector<Text>& names, ResolveCallback callback, ResolveFault fault) {
    getInstance().resolveContexts(names, std::move(callback), std::move(fault));
}

std::shared_ptr<CallProxy> Contexts::getContext(std::string_view name) {
    auto c = manager_.findLive(name);
    if (!c) throw Error("context " + std::string(name) + " does not exist");
    return c->callProxy();
}

std::shared_ptr<CallProxy> Contexts::availableContext(std::string_view name) {
    auto c = manager_.findLive(name);
    if (!c || !c->isInitialized()) return nullptr;
    return c->callProxy();
}

bool Contexts::hasContext(std::string_view name) {
    auto c = manager_.findLive(name);
    return c && c->isInitialized();
}

bool Contexts::loadContext(std::string_view name) {
    if (hasContext(name)) return true;
    return manager_.loadAndInstantiateContext(Text(name));
}

void Contexts::watchContext(std::string_view name, ContextCallback success, ContextCallback fault) {
    if (hasContext(name)) {
        if (success) success(std::make_shared<KalvoVMEvent>(KalvoVMEvent::CONTEXT_COMPLETE, Text(name)));
        return;
    }
    if (!fault) fault = [](const EventPtr&) {};
    manager_.watchContextInitialization(Text(name), std::move(success), std::move(fault));
}

void Contexts::resolveContexts(const std::vector<Text>& names, ResolveCallback callback, ResolveFault fault) {
    std::vector<Value> arguments;
    arguments.reserve(names.size());
    std::vector<std::shared_ptr<ContextLoader>> loaders;
    std::vector<Text> failed;
    for (const auto& name : names) {
        if (auto p = availableContext(name.view())) {
            arguments.emplace_back(p);
            continue;
        }
        if (manager_.loadAndInstantiateContext(name)) {
            arguments.emplace_back(availableContext(name.view()));
            continue;
        }
        arguments.emplace_back(name);
        auto loader = manager_.loadContext(name);
        // A load that failed while it was asked for has nothing more to say.
        if (loader->hasFailed())
            failed.push_back(name);
        else
            loaders.push_back(std::move(loader));
    }
    if (loaders.empty()) {
        if (failed.empty())
            callback(arguments);
        else if (fault)
            fault(failed);
        return;
    }
    auto resolver = std::make_shared<ContextResolver>(std::move(callback), std::move(arguments), std::move(fault),
                                                      std::move(failed));
    for (const auto& loader : loaders) resolver->listenTo(loader);
}

ContextResolveWrapper::ContextResolveWrapper(Target target, std::vector<Value> extras)
    : target_(std::move(target)), extras_(std::move(extras)) {}

void ContextResolveWrapper::contextsAvailable(const std::vector<Value>& proxies) {
    if (!target_) return;
    std::vector<Value> all = proxies;
    all.insert(all.end(), extras_.begin(), extras_.end());
    target_(all);  // an error keeps target and extras, so a second attempt reaches them
    target_ = nullptr;
    extras_.clear();
}

void ContextResolveWrapper::contextsAvailableClean(const std::vector<Value>&) {
    if (!target_) return;
    target_(extras_);
    target_ = nullptr;
    extras_.clear();
}

Contexts::ResolveCallback ContextResolveWrapper::callback(const std::shared_ptr<ContextResolveWrapper>& wrapper) {
    return [wrapper](const std::vector<Value>& proxies) { wrapper->contextsAvailable(proxies); };
}

}  // namespace kalvo

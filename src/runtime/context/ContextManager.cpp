#include "runtime/context/ContextManager.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextDeclarationFile.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/TimeLog.h"
#include "runtime/mvc/ContextFacade.h"
#include "runtime/mvc/IFacade.h"
#include "runtime/mvc/KalvoFacade.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.core.context.ContextManager");
}

}  // namespace

ContextManager::ContextManager(IFacade& clientFacade, Value stage, uint32_t defaultLogLevel)
    : clientFacade_(clientFacade), stage_(std::move(stage)), defaultLogLevel_(defaultLogLevel) {}

ContextManager::~ContextManager() = default;

std::shared_ptr<Context> ContextManager::definitionContext(std::string_view name) const {
    auto it = definitions_.find(name);
    if (it == definitions_.end()) return nullptr;
    auto* c = std::get_if<std::shared_ptr<Context>>(&it->second);
    return c ? *c : nullptr;
}

std::shared_ptr<ContextLoader> ContextManager::definitionLoader(std::string_view name) const {
    auto it = definitions_.find(name);
    if (it == definitions_.end()) return nullptr;
    auto* l = std::get_if<std::shared_ptr<ContextLoader>>(&it->second);
    return l ? *l : nullptr;
}

std::shared_ptr<Context> ContextManager::findLive(std::string_view name) const {
    auto it = contextMap_.find(name);
    return it == contextMap_.end() ? nullptr : it->second;
}

std::vector<Text> ContextManager::liveNames() const {
    std::vector<Text> out;
    for (const auto& n : mapOrder_)
        if (contextMap_.count(n)) out.emplace_back(n);
    return out;
}

int32_t ContextManager::firstRequestTime(std::string_view name) const {
    auto it = timerByContextName_.find(name);
    return it == timerByContextName_.end() ? -1 : it->second;
}

void ContextManager::logLoadingTime(std::string_view label, const Text& name) const {
    const int32_t started = firstRequestTime(name.view());
    if (started < 0) return;
    const double seconds = (platform::EventLoop::current().getTimer() - started) / 1000.0;
    if (seconds <= 0.1) return;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", seconds);
    TimeLog::log(std::string(label) + name.str() + " | " + buffer);
}

bool ContextManager::loadAndInstantiateContext(const Text& name) {
    if (!timerByContextName_.count(name.view()))
        timerByContextName_[name.str()] = platform::EventLoop::current().getTimer();
    if (auto c = definitionContext(name.view())) {
        c->inactive = false;
        return instantiateContext(name);
    }
    auto loader = loadContext(name);
    if (loader->loaderFinishedSyncronous()) return instantiateContext(name);
    loader->whenDefinitionArrives(weakly(self_.get(), &ContextManager::instantiateContext, name));
    return false;
}

std::shared_ptr<ContextLoader> ContextManager::loadContext(const Text& name) {
    if (auto loader = definitionLoader(name.view())) {
        if (loader->contextName().empty()) {
            loader->setContextName(name);
            loader->setContextManager(self_.get());
        }
        loader->loadContext();
        return loader;
    }
    if (auto c = definitionContext(name.view())) {
        if (c->isInitialized()) throw Error("calling loadContext on a loaded context");
        if (!c->contextLoader)
            c->contextLoader = std::make_shared<ContextLoader>(std::weak_ptr<ContextManager>(), name);
        return c->contextLoader;
    }
    auto loader = std::make_shared<ContextLoader>(self_.get(), name);
    definitions_[name.str()] = loader;
    loader->loadContext();
    auto it = watchers_.find(name.view());
    if (it != watchers_.end()) {
        auto moved = std::move(it->second);
        watchers_.erase(it);
        for (auto& w : moved) {
            if (w.success) {
                loader
                    ->addEventListener(
                        Text(KalvoVMEvent::CONTEXT_COMPLETE),
                        [fn = w.success](Event& e) { fn(std::static_pointer_cast<Event>(e.shared_from_this())); })
                    .detach();
            }
            if (w.fault) {
                loader
                    ->addEventListener(
                        Text(KalvoVMEvent::CONTEXT_FAILED),
                        [fn = w.fault](Event& e) { fn(std::static_pointer_cast<Event>(e.shared_from_this())); })
                    .detach();
            }
        }
    }
    return loader;
}

void ContextManager::attachContextDeclarationCache(std::span<const uint8_t> bytes) {
    auto& classes = Runtime::current().classes();
    registerDeclarationClasses(classes);
    DeclarationFile file = readDeclarationFile(bytes, classes);
    for (const auto& d : file.declarations) {
        declared_.insert(d->name.str());
        if (definitions_.count(d->name.view())) continue;
        auto c = std::make_shared<Context>(d->name, d->extendedName, d);
        c->contextManager = self_.get();
        definitions_[d->name.str()] = c;
    }
    scriptsVersion_ = file.scriptsVersion;
}

void ContextManager::produceDefinition(ContextLoader& loader) {
    if (definitionSource_) {
        definitionSource_(loader);
        return;
    }
    // No declaration has the name. The loader fails on a later turn, once whoever asked for it
    // listens; a definition made meanwhile (createContext) stands instead.
    std::weak_ptr<ContextLoader> asked = std::static_pointer_cast<ContextLoader>(loader.shared_from_this());
    platform::EventLoop::current().later(self_.weakly(&ContextManager::failUndeclared, std::move(asked)));
}

void ContextManager::failUndeclared(const std::weak_ptr<ContextLoader>& asked) {
    auto loader = asked.lock();
    if (!loader) return;
    const Text name = loader->contextName();
    if (definitionLoader(name.view()) != loader) return;
    // The name is free again: a later request asks anew and fails anew.
    definitions_.erase(name.str());
    logger().error("no declaration for context " + name.str());
    loader->fail();
}

void ContextManager::addContextDefinition(const std::shared_ptr<Context>& context) {
    const std::string name = context->contextName().str();
    auto it = definitions_.find(name);
    if (it != definitions_.end() && std::holds_alternative<std::shared_ptr<Context>>(it->second)) return;
    std::shared_ptr<ContextLoader> loader;
    if (it != definitions_.end()) loader = std::get<std::shared_ptr<ContextLoader>>(it->second);
    if (loader) context->contextLoader = loader;
    context->contextManager = self_.get();
    definitions_[name] = context;
    if (loader) loader->definitionHandedOver();
}

std::vector<std::shared_ptr<Context>> ContextManager::getContextsChain(const Text& name) {
    std::vector<std::shared_ptr<Context>> chain;
    Text next = name;
    while (!next.empty()) {
        auto c = definitionContext(next.view());
        if (!c) {
            loadContext(next);
            c = definitionContext(next.view());
            if (!c) break;
        }
        // A declaration chain that leads back to a name already in it would never end.
        if (std::any_of(chain.begin(), chain.end(), [&](const auto& x) { return x == c; })) {
            logger().error("declaration chain of " + name.str() + " leads back to " + next.str());
            break;
        }
        chain.push_back(c);
        next = c->baseContextName();
    }
    return chain;
}

void ContextManager::ensureFacade(Context& context) {
    if (context.facade()) return;
    auto* client = dynamic_cast<KalvoFacade*>(&clientFacade_);
    if (!client) throw Error("the client facade must be a KalvoFacade");
    auto facade = std::make_shared<ContextFacade>(context.weak_from_this(), *client, context.contextName(), httpHost_,
                                                  stage_, defaultLogLevel_);
    context.setFacade(std::move(facade));
}

bool ContextManager::instantiateContext(const Text& name) {
    auto c = definitionContext(name.view());
    if (!c || c->inactive) return false;
    // Needed again while it is being brought up: it depends on itself, through its own or its
    // bases' dependencies. It waits for its own initialization, which the cycle never gives.
    if (!c->isInitialized() && isBringingUp(name.view())) {
        reportCycle(name.view());
        return false;
    }
    if (!contextMap_.count(name.view())) mapOrder_.push_back(name.str());
    contextMap_[name.str()] = c;
    c->contextManager = self_.get();
    ensureFacade(*c);
    {
        BringingUp marked(bringingUp_, name.str());
        bootstrapContext(*c);
    }
    if (!c->isInitialized()) return false;
    if (auto loader = std::move(c->contextLoader)) {
        c->contextLoader.reset();
        logLoadingTime("Context loading time: ", name);
        loader->dispatchEvent(std::make_shared<KalvoVMEvent>(KalvoVMEvent::CONTEXT_COMPLETE, name));
    }
    notifyWatchers(name);
    return true;
}

bool ContextManager::isBringingUp(std::string_view name) const {
    return std::find(bringingUp_.begin(), bringingUp_.end(), name) != bringingUp_.end();
}

void ContextManager::reportCycle(std::string_view name) const {
    // Each context on the stack is being brought up for the one before it.
    auto first = std::find(bringingUp_.begin(), bringingUp_.end(), name);
    std::string cycle;
    for (auto it = first; it != bringingUp_.end(); ++it) cycle += *it + " -> ";
    cycle += name;
    logger().error("dependency cycle " + cycle + ": these contexts wait for each other and never come up");
}

void ContextManager::notifyWatchers(const Text& name) {
    auto it = watchers_.find(name.view());
    if (it == watchers_.end()) return;
    auto list = std::move(it->second);
    watchers_.erase(it);
    for (auto& w : list)
        if (w.success) w.success(std::make_shared<KalvoVMEvent>(KalvoVMEvent::CONTEXT_COMPLETE, name));
}

void ContextManager::bootstrapContext(Context& context) {
    auto waits = context.resolveDependencies("initialized");
    if (waits.empty()) {
        ensureFacade(context);
        if (!context.isInitialized()) {
            context.callProxy();
            context.bootstrap();
        }
        return;
    }
    Text name = context.contextName();
    whenAllDone(std::move(waits), weakly(self_.get(), &ContextManager::instantiateContext, name),
                weakly(self_.get(), &ContextManager::contextFailed, name));
}

void ContextManager::contextFailed(const Text& name) {
    auto c = definitionContext(name.view());
    if (!c || c->isInitialized()) return;
    logger().warn("context " + name.str() + " could not be brought up");
    if (auto it = watchers_.find(name.view()); it != watchers_.end()) {
        auto list = std::move(it->second);
        watchers_.erase(it);
        for (auto& w : list)
            if (w.fault) w.fault(std::make_shared<KalvoVMEvent>(KalvoVMEvent::CONTEXT_FAILED, name));
    }
    if (auto loader = std::move(c->contextLoader)) {
        c->contextLoader.reset();
        loader->fail();
    }
}

std::shared_ptr<Context> ContextManager::createContext(
    const Text& name, const Text& baseName, const std::vector<std::shared_ptr<IProxy>>& dataMembers,
    const std::vector<std::shared_ptr<IControllerMediator>>& mediators) {
    auto declaration = std::make_shared<ContextDeclaration>();
    declaration->name = name;
    declaration->extendedName = baseName;
    auto c = std::make_shared<Context>(name, baseName, declaration);
    c->derived = baseName.empty();
    c->contextManager = self_.get();
    definitions_[name.str()] = c;
    if (!contextMap_.count(name.view())) mapOrder_.push_back(name.str());
    contextMap_[name.str()] = c;
    ensureFacade(*c);
    for (const auto& p : dataMembers) clientFacade_.registerProxy(name, p);
    for (const auto& m : mediators) clientFacade_.registerMediator(name, m);
    return c;
}

void ContextManager::watchContextInitialization(const Text& name, ContextCallback success, ContextCallback fault) {
    if (auto loader = definitionLoader(name.view())) {
        if (success) {
            loader
                ->addEventListener(
                    Text(KalvoVMEvent::CONTEXT_COMPLETE),
                    [fn = std::move(success)](Event& e) { fn(std::static_pointer_cast<Event>(e.shared_from_this())); })
                .detach();
        }
        if (fault) {
            loader
                ->addEventListener(
                    Text(KalvoVMEvent::CONTEXT_FAILED),
                    [fn = std::move(fault)](Event& e) { fn(std::static_pointer_cast<Event>(e.shared_from_this())); })
                .detach();
        }
        return;
    }
    if (auto c = definitionContext(name.view()); c && c->isInitialized()) {
        throw Error("watchContextInitialization fails because context " + name +
                    " is already loaded (might not be instantiated?\?\?)");
    }
    watchers_[name.str()].push_back({std::move(success), std::move(fault)});
}

bool ContextManager::contextExists(std::string_view name) const {
    return definitionContext(name) != nullptr && contextMap_.count(name) > 0;
}

bool ContextManager::contextExistsInitialized(std::string_view name) const {
    auto c = findLive(name);
    return contextExists(name) && c && c->isInitialized();
}

void ContextManager::deleteContext(const Text& name) {
    clientFacade_.deleteContext(name);
}

void ContextManager::gcContext(const Text& name) {
    auto it = contextMap_.find(name.view());
    if (it == contextMap_.end()) return;
    auto c = it->second;
    if (auto facade = c->facade())
        facade->dispatchEvent(std::make_shared<KalvoVMEvent>(KalvoVMEvent::CONTEXT_DELETED, name));
    c->uninitalize();
    c->contextLoader.reset();
    if (c->derived) {
        c->contextManager.reset();
        definitions_.erase(name.str());
    } else {
        c->inactive = true;
    }
    contextMap_.erase(name.str());
    std::erase(mapOrder_, name.str());
}

void ContextManager::shutdown() {
    auto names = liveNames();
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!contextMap_.count(it->view())) continue;
        try {
            clientFacade_.deleteContext(*it);
        } catch (...) {
            // The client ends all the same: the context goes without its orderly deletion.
            logger().error("deleting context {0} at shutdown failed: {1}",
                           {Value(*it), Value(platform::errorMessage(std::current_exception()))});
            gcContext(*it);
        }
    }
    watchers_.clear();
    definitions_.clear();
}

}  // namespace kalvo

#include "runtime/context/Context.h"

#include <chrono>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/ProxyRepository.h"
#include "platform/log/Log.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ServerLog.h"
#include "runtime/mvc/ContextFacade.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.core.context.Context");
}

double wallMillis() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

Context::Context(Text name, Text baseName, std::shared_ptr<ContextDeclaration> declaration)
    : contextName_(std::move(name)), baseContextName_(std::move(baseName)), declaration_(std::move(declaration)) {}

Context::~Context() = default;

std::shared_ptr<Object> Context::member(std::string_view name) const {
    for (const auto& [n, m] : members_)
        if (n.view() == name) return m;
    return nullptr;
}

void Context::addMember(Text name, std::shared_ptr<Object> member) {
    members_.emplace_back(std::move(name), std::move(member));
}

bool Context::removeMember(std::string_view name) {
    for (auto it = members_.begin(); it != members_.end(); ++it) {
        if (it->first.view() == name) {
            members_.erase(it);
            return true;
        }
    }
    return false;
}

void Context::setFacade(std::shared_ptr<ContextFacade> facade) {
    relay_.reset();
    facade_ = std::move(facade);
    if (!facade_) return;
    auto weak = weakOf(this);
    relay_ = facade_->addEventListener(Text(KalvoVMEvent::RELAY), weakly(weak, [](Context* self, Event& e) {
                                           if (auto* relayed = dynamic_cast<KalvoVMEvent*>(&e))
                                               self->runScripts(relayed->trgName);
                                       }));
}

void Context::runScripts(const Text& event) {
    auto manager = contextManager.lock();
    if (!initialized_ || !declaration_ || !facade_ || !manager) return;
    const auto& runner = manager->scriptRunner();
    if (!runner) return;
    // The context's own script first, then its bases'.
    std::vector<Value> scripts;
    const Text state = facade_->currentState();
    for (const auto& c : chain_) {
        if (!c->declaration()) continue;
        if (const ContextStateRecord* record = c->declaration()->state(state.view()))
            if (const Value* script = record->handler(event.view())) scripts.push_back(*script);
    }
    if (scripts.empty()) return;
    auto facade = facade_;
    runner(std::static_pointer_cast<IContextFacade>(facade), scripts);
}

std::shared_ptr<CallProxy> Context::callProxy() {
    if (!callProxy_) {
        try {
            callProxy_ = ProxyRepository::getInstance().makeProxy(std::static_pointer_cast<IContextFacade>(facade_));
        } catch (...) {
            logger().error("Error getting callProxy: " + platform::errorStackTrace(std::current_exception()));
        }
    }
    return callProxy_;
}

std::vector<ContextWait> Context::resolveDependencies(std::string_view state) {
    std::vector<ContextWait> waits;
    auto manager = contextManager.lock();
    if (!declaration_ || !manager) return waits;
    auto chain = manager->getContextsChain(contextName_);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const auto& decl = (*it)->declaration();
        if (!decl) continue;
        const auto& modules = manager->moduleLoader();
        for (const auto& module : decl->modules) {
            const Text file = module + ContextManager::kModuleExtension;
            if (modules.ready && modules.ready(file)) continue;
            if (modules.load) waits.push_back(modules.load(file));
        }
        const ContextStateRecord* record = decl->state(state);
        if (!record) continue;
        for (const auto& [key, dependency] : record->dependencies) {
            if (Contexts::getInstance().hasContext(dependency.view())) continue;
            if (manager->loadAndInstantiateContext(dependency)) continue;
            Text name = dependency;
            waits.push_back(weakly(contextManager, [name](ContextManager* m, std::function<void(bool)> done) {
                m->watchContextInitialization(
                    name, [done](const EventPtr&) { done(true); }, [done](const EventPtr&) { done(false); });
            }));
        }
        // The state's locale bundles are asked for; the context comes up without waiting for them.
        if (const auto& loadBundle = manager->bundleLoader())
            for (const auto& bundle : record->bundles) loadBundle(bundle);
        // Property bundles still loading answer with a pending-data error: wait for it.
        if (auto properties = Contexts::available(contexts::PropertyManager)) {
            for (const auto& bundle : record->propBundles) {
                try {
                    properties->call("ensureBundle", {Value(bundle)});
                } catch (const ItemPendingError& pending) {
                    auto state = pending.state();
                    waits.push_back([state](std::function<void(bool)> done) {
                        // Once answered, the bundle is there or failed: either way the wait is over.
                        auto answered = std::make_shared<bool>(false);
                        auto finish = [done, answered](const Value&) {
                            if (!*answered) {
                                *answered = true;
                                done(true);
                            }
                        };
                        state->responders.push_back(makeResponder(finish, finish));
                    });
                }
            }
        }
    }
    return waits;
}

void Context::applyDependencies(std::string_view state) {
    if (!facade_) return;
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
        const auto& decl = (*it)->declaration();
        if (!decl) continue;
        const ContextStateRecord* record = decl->state(state);
        if (!record) continue;
        for (const auto& [key, dependency] : record->dependencies)
            facade_->setValue(key, Value(Contexts::get(dependency.view())));
    }
}

void Context::bootstrap() {
    if (initialized_) throw Error("bootstrap called on initialized Context " + contextName_);
    instantiationTime = wallMillis();
    auto manager = contextManager.lock();
    if (declaration_ && manager) {
        chain_ = manager->getContextsChain(contextName_);
        applyDependencies("initialized");
    }
    if (!facade_) {
        ServerLog::instance().send({Text("Missing facade while bootstrapping context"),
                                    Text("Missing facade while bootstrapping context\nContextName: " + contextName_),
                                    Text("Error.BootstrappingContext"), Text("Warning")});
        return;
    }
    facade_->markInitialized(true);
    initialized_ = true;
    if (manager) manager->logLoadingTime("context loading time: ", contextName_);
    facade_->applyState(Text("initialized"));
    auto facade = facade_;
    facade->dispatchEvent(std::make_shared<KalvoVMEvent>(KalvoVMEvent::CONTEXT_COMPLETE, contextName_));
    // Declaration scripts of the new context run now: they add its members.
    facade->dispatchEvent(std::make_shared<KalvoVMEvent>(KalvoVMEvent::RELAY, Text(KalvoVMEvent::CONTEXT_COMPLETE)));
}

bool Context::satisfyDependenciesAndChangeState(const Text& state) {
    if (!facade_ || facade_->currentState() == state) {
        logger().debug("state set to currentstate");
        return true;
    }
    if (state == "initialized") {
        facade_->applyState(state);
        return true;
    }
    auto waits = resolveDependencies(state.view());
    if (waits.empty()) {
        if (auto manager = contextManager.lock(); chain_.empty() && manager)
            chain_ = manager->getContextsChain(contextName_);
        applyDependencies(state.view());
        facade_->applyState(state);
        return true;
    }
    whenAllDone(std::move(waits), weakly(this, &Context::satisfyDependenciesAndChangeState, state));
    return false;
}

void Context::uninitalize() {
    relay_.reset();
    auto facade = std::move(facade_);
    facade_.reset();
    initialized_ = false;
    if (facade) {
        facade->markInitialized(false);
        facade->clearContext();
        facade->dispose();
    }
    callProxy_.reset();
    chain_.clear();
}

void whenAllDone(std::vector<ContextWait> waits, std::function<void()> target, std::function<void()> failed) {
    if (waits.empty()) {
        target();
        return;
    }
    struct Counter {
        std::size_t open;
        std::function<void()> target;
        std::function<void()> failed;
    };
    auto counter = std::make_shared<Counter>(Counter{waits.size(), std::move(target), std::move(failed)});
    for (auto& wait : waits) {
        wait([counter](bool loaded) {
            if (counter->open == 0) return;
            if (!loaded) {
                // One failure ends the whole wait: the target can never run.
                counter->open = 0;
                counter->target = nullptr;
                if (auto f = std::exchange(counter->failed, nullptr)) f();
                return;
            }
            if (--counter->open == 0) {
                auto t = std::move(counter->target);
                counter->target = nullptr;
                counter->failed = nullptr;
                if (t) t();
            }
        });
    }
}

}  // namespace kalvo

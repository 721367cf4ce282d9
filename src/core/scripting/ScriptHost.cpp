#include "core/scripting/ScriptHost.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/mvc/KalvoFacade.h"
#include "texts/Texts.gen.h"

namespace kalvo {

namespace {

constexpr int kMaxDepth = 64;
// The major version of this client's runtime, answered to scripts that ask for it.
constexpr int32_t kRuntimeMajorVersion = 1;

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.core.scripting.ScriptHost");
}

Value arg(Args args, std::size_t i) {
    return i < args.size() ? args[i] : Value();
}
Text textArg(Args args, std::size_t i) {
    return coerceText(arg(args, i));
}

std::shared_ptr<CallProxy> requireContext(std::string_view name) {
    auto proxy = Contexts::available(name);
    if (!proxy) throw Error("context " + std::string(name) + " is not available");
    return proxy;
}

// Registers an instance made by a script as the member it is; anything else stays unregistered.
void registerMember(const std::shared_ptr<IContextFacade>& facade, const Value& instance) {
    if (auto mediator = instance.as<IControllerMediator>()) {
        facade->registerMediator(mediator);
    } else if (auto proxy = instance.as<IProxy>()) {
        facade->registerProxy(proxy);
    }
}

// Creates a registered class by its qualified name: scripts come from a downloaded file, so
// only classes the client registered can be made.
Value createByName(const Text& className, Args args) {
    const ClassInfo* cls = Runtime::current().classes().findClass(className.view());
    if (!cls) throw Error("trying to create unknown type " + className);
    return Value(cls->create(args));
}

}  // namespace

ScriptHost::ScriptHost() {
    Runtime::current().claim<ScriptHost>(this, "trying to reinstantiate scripthost");
    registerBuiltinCommands();
}

ScriptHost::~ScriptHost() {
    Runtime::current().release<ScriptHost>(this);
}

ScriptHost& ScriptHost::getInstance() {
    return platform::perRuntime<ScriptHost>();
}

void ScriptHost::registerCommand(const Text& name, std::shared_ptr<ICommandHost> command) {
    if (findCommand(name.view())) throw Error("command " + name + " already registered in ScriptHost");
    commands_.emplace_back(name, std::move(command));
}

ICommandHost* ScriptHost::findCommand(std::string_view name) const {
    for (const auto& [n, c] : commands_)
        if (n.view() == name) return c.get();
    return nullptr;
}

std::vector<Text> ScriptHost::commandNames() const {
    std::vector<Text> out;
    for (const auto& [n, c] : commands_) out.push_back(n);
    return out;
}

const std::shared_ptr<IContextFacade>& ScriptHost::scope() const {
    if (scopes_.empty()) throw Error("no script is running");
    return scopes_.back();
}

Value ScriptHost::interpret(const std::shared_ptr<IContextFacade>& facade, const ScriptChain& chain) {
    scopes_.push_back(facade);
    Value result;
    try {
        for (const auto& script : chain)
            if (script) result = eval(script->tree(), 0);
    } catch (...) {
        auto error = std::current_exception();
        result = Value();
        std::string text = "interpreter catched " + platform::errorMessage(error).str() + " in " +
                           (facade ? facade->getContext().str() : std::string()) + "\n";
        for (std::size_t i = 0; i < chain.size(); ++i) {
            if (i) text += "\n";
            if (chain[i]) text += chain[i]->toString().str();
        }
        try {
            if (auto log = Contexts::available(contexts::DeveloperLogger)) {
                const Value args[] = {Value(Text(text)), platform::errorValue(error)};
                log->call("logException", Args(args));
            } else {
                logger().error(platform::errorStackTrace(error));
            }
        } catch (...) {
            logger().error(platform::errorStackTrace(std::current_exception()));
        }
    }
    scopes_.pop_back();
    return result;
}

Value ScriptHost::eval(const Value& node, int depth) {
    if (depth > kMaxDepth) throw Error("script nesting too deep");
    if (auto form = node.as<Array>()) return evalForm(*form, depth);
    return node;
}

Value ScriptHost::evalForm(const Array& form, int depth) {
    const auto& items = form.items();
    if (items.empty()) return Value();
    if (!items[0].isText()) {
        // A list without a name is a list of values.
        auto list = makeArray();
        for (const auto& item : items) list->push(eval(item, depth + 1));
        return Value(list);
    }
    const std::string_view head = items[0].asText().view();
    auto at = [&](std::size_t i) { return i < items.size() ? eval(items[i], depth + 1) : Value(); };
    if (head == "seq") {
        Value last;
        for (std::size_t i = 1; i < items.size(); ++i) last = eval(items[i], depth + 1);
        return last;
    }
    if (head == "if") {
        if (toBoolean(at(1))) return at(2);
        return at(3);
    }
    if (head == "and") {
        Value last(true);
        for (std::size_t i = 1; i < items.size(); ++i)
            if (!toBoolean(last = eval(items[i], depth + 1))) return last;
        return last;
    }
    if (head == "or") {
        Value last(false);
        for (std::size_t i = 1; i < items.size(); ++i)
            if (toBoolean(last = eval(items[i], depth + 1))) return last;
        return last;
    }
    if (head == "not") return Value(!toBoolean(at(1)));
    if (head == "eq") return Value(strictEquals(at(1), at(2)));
    if (head == "quote") return items.size() > 1 ? items[1] : Value();
    if (head == "get") return scope()->getValue(coerceText(at(1)).view());
    if (head == "set") {
        Value v = at(2);
        scope()->setValue(coerceText(at(1)), v);
        return v;
    }
    if (head == "prop") return resolveProperty(coerceText(at(1)), coerceText(at(2)));
    if (head == "res") return resolveResource(coerceText(at(1)), coerceText(at(2)));
    if (head == "log") {
        log(toDisplayText(at(1)));
        return Value();
    }
    if (head == "error") {
        error(toDisplayText(at(1)));
        return Value();
    }
    ValueList args;
    const bool add = head == "add";
    for (std::size_t i = 1; i < items.size(); ++i) args.push_back(eval(items[i], depth + 1));
    if (add) {
        const Text cls = args.empty() ? Text() : coerceText(args[0]);
        return addComponent(scope(), cls, args.size() > 1 ? Args(args).subspan(1) : Args());
    }
    ICommandHost* command = findCommand(head);
    if (!command) throw Error("unknown script command " + std::string(head));
    // Keep the scope alive across the command, which may run further scripts.
    auto facade = scope();
    return command->exec(facade, Args(args));
}

Value ScriptHost::addComponent(const std::shared_ptr<IContextFacade>& facade, const Text& className, Args) {
    // Members are made without constructor arguments.
    Value instance = createByName(className, Args());
    if (facade) registerMember(facade, instance);
    return instance;
}

Value ScriptHost::resolveProperty(const Text& bundle, const Text& key) {
    auto manager = Contexts::available(contexts::PropertyManager);
    if (!manager) return Value();
    return manager->call("getBundleProp", {Value(bundle), Value(key)});
}

Value ScriptHost::resolveResource(const Text& bundle, const Text& key) {
    return resourceResolver_ ? resourceResolver_(bundle, key) : Value();
}

void ScriptHost::log(const Text& text) {
    auto window = Contexts::available(contexts::LogManager);
    if (!window) return;
    constexpr int32_t kDebugLevel = 4;  // the DEBUG flag of the client's log levels
    window->call("log", {Value(kDebugLevel), Value(text)});
}

void ScriptHost::error(const Text& text) {
    if (text.view().find("VerifyError:") != std::string_view::npos)
        logger().error(text.str() + "${\"faultCode\":\"client.verify.error\"}");
    logger().error(text.view());
}

void ScriptHost::registerBuiltinCommands() {
    auto add = [this](const char* name, FunctionCommand::Fn fn) {
        registerCommand(Text(name), std::make_shared<FunctionCommand>(std::move(fn)));
    };
    // Runs a command by name and reports instead of raising what it throws.
    add("safeExecute", [this](const std::shared_ptr<IContextFacade>& f, Args a) -> Value {
        const Text name = textArg(a, 0);
        ICommandHost* command = findCommand(name.view());
        if (!command) throw Error("unknown script command " + name);
        try {
            return command->exec(f, a.size() > 1 ? a.subspan(1) : Args());
        } catch (...) {
            logger().warn("safeExecute " + name.str() + ": " + platform::errorMessage(std::current_exception()).str());
            return Value();
        }
    });
    // Notification agents register the scope's context with the world bus for a notification.
    add("addNotificationAgent", [](const std::shared_ptr<IContextFacade>& f, Args a) -> Value {
        return requireContext(contexts::WorldBus)
            ->call("registerInterest", {Value(textArg(a, 0)), Value(f->getContext()), arg(a, 1)});
    });
    add("removeNotificationAgent", [](const std::shared_ptr<IContextFacade>& f, Args a) -> Value {
        return requireContext(contexts::WorldBus)
            ->call("unregisterInterest", {Value(textArg(a, 0)), Value(f->getContext()), arg(a, 1)});
    });
    add("loadContext", [](const std::shared_ptr<IContextFacade>&, Args a) -> Value {
        return Value(Contexts::load(textArg(a, 0).view()));
    });
    // (callContext context operation args...): resolves another context, loading it when needed,
    // and calls the operation on it once it is ready; how a declaration leads one context's event
    // to another context's operation. The call runs in a later turn, so its failure is logged.
    add("callContext", [](const std::shared_ptr<IContextFacade>&, Args a) -> Value {
        const Text name = textArg(a, 0);
        const Text operation = textArg(a, 1);
        ValueList rest;
        for (std::size_t i = 2; i < a.size(); ++i) rest.push_back(a[i]);
        Contexts::resolve({name}, [name, operation, rest](const std::vector<Value>& proxies) {
            auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
            if (!proxy) return;
            try {
                proxy->call(operation.view(), Args(rest));
            } catch (...) {
                logger().error("callContext " + name.str() + " " + operation.str() + ": " +
                               platform::errorMessage(std::current_exception()).str());
            }
        });
        return Value();
    });
    // Relays a named event on the scope's context, so its scripts for that event run.
    add("dispatch", [](const std::shared_ptr<IContextFacade>& f, Args a) -> Value {
        return Value(f->dispatchEvent(std::make_shared<KalvoVMEvent>(KalvoVMEvent::RELAY, textArg(a, 0))));
    });
    // How the declaration file turns off what does not apply to a setting.
    add("disableFeature", [](const std::shared_ptr<IContextFacade>&, Args a) -> Value {
        features::host().disableFeature(textArg(a, 0).view());
        return Value();
    });
    add("enableFeature", [](const std::shared_ptr<IContextFacade>&, Args a) -> Value {
        features::host().enableFeature(textArg(a, 0).view());
        return Value();
    });
    add("hasFeature", [](const std::shared_ptr<IContextFacade>&, Args a) -> Value {
        return Value(features::host().haveFeature(textArg(a, 0).view()));
    });
    add("hasPrivilege", [](const std::shared_ptr<IContextFacade>&, Args a) -> Value {
        auto user = Contexts::available(contexts::User);
        return user ? Value(toBoolean(user->call("hasPrivilege", {Value(textArg(a, 0))}))) : Value(false);
    });
    add("isDesktopApplication", [](const std::shared_ptr<IContextFacade>& f, Args) -> Value {
        return Value(f->getParameter(Text("playerHash")) == KalvoFacade::kDesktopPlayerHash);
    });
    add("getRuntimeMajorVersion",
        [](const std::shared_ptr<IContextFacade>&, Args) -> Value { return Value(kRuntimeMajorVersion); });
    // Replaces every occurrence of a text by another.
    add("replace", [](const std::shared_ptr<IContextFacade>&, Args a) -> Value {
        std::string s = textArg(a, 0).str();
        const std::string from = textArg(a, 1).str(), to = textArg(a, 2).str();
        if (from.empty()) return Value(Text(s));
        for (std::size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
            s.replace(pos, from.size(), to);
        return Value(Text(s));
    });
    // (call operation args...): calls an operation on the scope's own context, as the event
    // scripts of a declaration do to set their members up.
    add("call", [](const std::shared_ptr<IContextFacade>& f, Args a) -> Value {
        return f->callProxy()->call(textArg(a, 0).view(), a.size() > 1 ? a.subspan(1) : Args());
    });
    // Hands a property update to the scope's context, whose members send it to the room.
    add("sendPropertyUpdateCommand", [](const std::shared_ptr<IContextFacade>& f, Args a) -> Value {
        return f->callProxy()->call("sendPropertyUpdate", a);
    });
    // Runs a script given as text in the current scope.
    add("evaluate", [this](const std::shared_ptr<IContextFacade>&, Args a) -> Value {
        return eval(Script::parse(textArg(a, 0).view())->tree(), 1);
    });
    add("hasNativeWebView", [](const std::shared_ptr<IContextFacade>&, Args) -> Value { return Value(false); });
    add("lockProperty", [](const std::shared_ptr<IContextFacade>& f, Args a) -> Value {
        return f->callProxy()->call("lockProperty", a);
    });
    add("unlockProperty", [](const std::shared_ptr<IContextFacade>& f, Args a) -> Value {
        return f->callProxy()->call("unlockProperty", a);
    });
    // (createTimer delayMs repeatCount eventName): relays eventName on the scope's context at each
    // tick; a repeat count of 0 repeats until the context is deleted.
    // The host owns the timers, so their callbacks may reach it.
    add("createTimer", [this](const std::shared_ptr<IContextFacade>& f, Args a) -> Value {
        const int32_t delay = toInt32(arg(a, 0));
        const int32_t repeat = toInt32(arg(a, 1));
        const Text event = textArg(a, 2);
        std::weak_ptr<Object> weakFacade = f;
        auto count = std::make_shared<int32_t>(0);
        const uint64_t key = nextScriptTimer_++;
        scriptTimers_[key] =
            platform::EventLoop::current().setInterval(delay, [this, weakFacade, event, repeat, count, key] {
                auto facade = std::static_pointer_cast<IContextFacade>(weakFacade.lock());
                if (!facade || (repeat > 0 && ++*count >= repeat)) scriptTimers_.erase(key);
                if (facade) facade->dispatchEvent(std::make_shared<KalvoVMEvent>(KalvoVMEvent::RELAY, event));
            });
        return Value();
    });
    add("getBadge", [](const std::shared_ptr<IContextFacade>&, Args a) -> Value {
        return requireContext(contexts::User)->call("getBadge", a);
    });
    // (getFunctionalItemCount sku) and (incrementFunctionalItemCount sku amount): the user's count
    // as the functional item inventory holds it; a negative amount takes items. While the counts
    // load, the read fails with the inventory's pending-data error (the watch commands wait).
    add("getFunctionalItemCount", [](const std::shared_ptr<IContextFacade>&, Args a) -> Value {
        auto inventory = requireContext(contexts::FunctionalItemInventory);
        return Value(static_cast<double>(
            inventory->as<IFunctionalItemInventoryController>().getFunctionalItemAmount(textArg(a, 0))));
    });
    add("incrementFunctionalItemCount", [](const std::shared_ptr<IContextFacade>&, Args a) -> Value {
        auto inventory = requireContext(contexts::FunctionalItemInventory)->as<IFunctionalItemInventoryController>();
        const double amount = toNumber(arg(a, 1));
        if (!(amount < 0)) {
            inventory.incrementFunctionalItemAmount(textArg(a, 0), toUint32(amount));
            return Value();
        }
        return Value(inventory.decrementFunctionalItemAmount(textArg(a, 0), toUint32(-amount)));
    });
    // (remoteCallOnRoom service method args...): the service bound to the scope's room.
    add("remoteCallOnRoom", [](const std::shared_ptr<IContextFacade>& f, Args a) -> Value {
        const Text room = coerceText(f->getValue("roomId"));
        ValueList call{Value(textArg(a, 0) + "(" + room + ")"), arg(a, 1), Value()};
        for (std::size_t i = 2; i < a.size(); ++i) call.push_back(a[i]);
        return requireContext(contexts::RPCManager)->call("callRemoteMethod", Args(call));
    });
    // (remoteCall service method args...), answered to nobody.
    add("remoteCall", [](const std::shared_ptr<IContextFacade>&, Args a) -> Value {
        ValueList call{arg(a, 0), arg(a, 1), Value()};
        for (std::size_t i = 2; i < a.size(); ++i) call.push_back(a[i]);
        return requireContext(contexts::RPCManager)->call("callRemoteMethod", Args(call));
    });
    add("createComponent", [](const std::shared_ptr<IContextFacade>&, Args a) -> Value {
        return createByName(textArg(a, 0), a.size() > 1 ? a.subspan(1) : Args());
    });
    add("registerComponent", [](const std::shared_ptr<IContextFacade>& f, Args a) -> Value {
        registerMember(f, arg(a, 0));
        return arg(a, 0);
    });
    // (getLogger) gives the logger of the scope's context; (getLogger level text) also writes the
    // text through it at that level ("debug", "info", "warn", "error" or "fatal").
    add("getLogger", [](const std::shared_ptr<IContextFacade>& f, Args a) -> Value {
        std::shared_ptr<IKalvoLogger> logger =
            f ? LogUtil::getLoggerForContext(*f) : LogUtil::getLoggerForCategory("com.kalvo.core.scripting.ScriptHost");
        if (!a.empty()) {
            const std::string level = textArg(a, 0).str();
            const Text text = textArg(a, 1);
            if (level == "debug")
                logger->debug(text.view());
            else if (level == "info")
                logger->info(text.view());
            else if (level == "warn")
                logger->warn(text.view());
            else if (level == "error")
                logger->error(text.view());
            else if (level == "fatal")
                logger->fatal(text.view());
            else
                throw Error("getLogger: unknown log level " + level);
        }
        return Value(std::static_pointer_cast<Object>(std::make_shared<ScriptLogger>(std::move(logger))));
    });
    add("enableBackgrounding", [](const std::shared_ptr<IContextFacade>&, Args) -> Value { return Value(); });
}

void installScriptHost(ContextManager& manager) {
    // (res bundle key): the text of the locale bundles along the current locale chain.
    ScriptHost::getInstance().setResourceResolver(
        [](const Text& bundle, const Text& key) { return texts::resources().getObject(bundle, key); });
    manager.setScriptRunner([](const std::shared_ptr<IContextFacade>& scope, const std::vector<Value>& trees) {
        ScriptChain chain;
        for (const auto& t : trees) chain.push_back(std::make_shared<Script>(t));
        return ScriptHost::getInstance().interpret(scope, chain);
    });
}

}  // namespace kalvo

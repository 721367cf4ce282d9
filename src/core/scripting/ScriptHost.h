#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/scripting/Script.h"
#include "platform/loop/EventLoop.h"
#include "runtime/logging/IKalvoLogger.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

// A named command that scripts call: it gets the current scope's facade and the values the
// script passes; its result is the value of the call in the script.
class ICommandHost {
public:
    virtual ~ICommandHost() = default;
    virtual Value exec(const std::shared_ptr<IContextFacade>& facade, Args args) = 0;
};

class FunctionCommand : public ICommandHost {
public:
    using Fn = std::function<Value(const std::shared_ptr<IContextFacade>&, Args)>;
    explicit FunctionCommand(Fn fn) : fn_(std::move(fn)) {}
    Value exec(const std::shared_ptr<IContextFacade>& facade, Args args) override { return fn_(facade, args); }

private:
    Fn fn_;
};

// The logger a script asks for with "getLogger", as a value the script can hand on.
class ScriptLogger : public Object {
public:
    explicit ScriptLogger(std::shared_ptr<IKalvoLogger> logger) : logger_(std::move(logger)) {}
    const IKalvoLogger& logger() const { return *logger_; }

private:
    std::shared_ptr<IKalvoLogger> logger_;
};

// Runs the scripts of context declarations against a context's facade, with a registry of
// named commands and a stack of scopes (a command may make another context run its scripts).
class ScriptHost {
public:
    ScriptHost();
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    // The host of the current runtime; the first call creates it.
    static ScriptHost& getInstance();

    void registerCommand(const Text& name, std::shared_ptr<ICommandHost> command);
    ICommandHost* findCommand(std::string_view name) const;
    // Names in the order of registration.
    std::vector<Text> commandNames() const;

    // Runs the chain in order with the facade as the current scope; the last script's value,
    // or nothing after a failure (which is reported, never raised).
    Value interpret(const std::shared_ptr<IContextFacade>& facade, const ScriptChain& chain);
    std::size_t scopeDepth() const { return scopes_.size(); }

    // The services the language offers.
    Value addComponent(const std::shared_ptr<IContextFacade>& facade, const Text& className, Args args);
    Value resolveProperty(const Text& bundle, const Text& key);
    Value resolveResource(const Text& bundle, const Text& key);
    void log(const Text& text);
    void error(const Text& text);

    // Where resource texts come from (the locale manager plugs in here).
    using ResourceResolver = std::function<Value(const Text& bundle, const Text& key)>;
    void setResourceResolver(ResourceResolver r) { resourceResolver_ = std::move(r); }

private:
    Value eval(const Value& node, int depth);
    Value evalForm(const Array& form, int depth);
    const std::shared_ptr<IContextFacade>& scope() const;
    void registerBuiltinCommands();

    std::vector<std::pair<Text, std::shared_ptr<ICommandHost>>> commands_;
    std::vector<std::shared_ptr<IContextFacade>> scopes_;
    ResourceResolver resourceResolver_;
    // The scripts' timers (createTimer), each stopped when its count is reached or its scope is gone.
    std::unordered_map<uint64_t, platform::PendingTimer> scriptTimers_;
    uint64_t nextScriptTimer_ = 1;
};

class ContextManager;

// Makes the script host run the scripts that the manager's contexts collect, with the locale
// texts of the client's resource bundles.
void installScriptHost(ContextManager& manager);

}  // namespace kalvo

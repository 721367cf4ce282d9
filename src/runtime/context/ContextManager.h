#pragma once

#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/util/WeakSelf.h"
#include "runtime/context/Context.h"
#include "runtime/context/ContextLoader.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

class IFacade;
class IProxy;
class IControllerMediator;

// All definitions and all live contexts by name: loading, instantiating, bootstrapping,
// creating, watching, deleting and garbage-collecting them.
class ContextManager {
public:
    ContextManager(IFacade& clientFacade, Value stage, uint32_t defaultLogLevel);
    ~ContextManager();
    ContextManager(const ContextManager&) = delete;
    ContextManager& operator=(const ContextManager&) = delete;

    bool loadAndInstantiateContext(const Text& name);
    std::shared_ptr<ContextLoader> loadContext(const Text& name);
    bool instantiateContext(const Text& name);
    void bootstrapContext(Context& context);
    std::shared_ptr<Context> createContext(const Text& name, const Text& baseName,
                                           const std::vector<std::shared_ptr<IProxy>>& dataMembers,
                                           const std::vector<std::shared_ptr<IControllerMediator>>& mediators);
    void addContextDefinition(const std::shared_ptr<Context>& context);
    std::vector<std::shared_ptr<Context>> getContextsChain(const Text& name);
    void watchContextInitialization(const Text& name, ContextCallback success, ContextCallback fault);
    bool contextExists(std::string_view name) const;
    bool contextExistsInitialized(std::string_view name) const;
    void deleteContext(const Text& name);
    void gcContext(const Text& name);

    // The live contexts, initialized or not.
    std::shared_ptr<Context> findLive(std::string_view name) const;
    std::vector<Text> liveNames() const;

    // Where a loader with a manager takes the definition of a name that has none. The source
    // hands the context over with addContextDefinition (at once or on a later turn) or calls
    // fail() on the loader. Without a source no declaration has the name, and its loader fails.
    using DefinitionSource = std::function<void(ContextLoader& loader)>;
    void setDefinitionSource(DefinitionSource source) { definitionSource_ = std::move(source); }
    void produceDefinition(ContextLoader& loader);

    // Reads the declaration file; the first definition of a name wins.
    void attachContextDeclarationCache(std::span<const uint8_t> bytes);
    const Text& scriptsVersion() const { return scriptsVersion_; }
    // Whether the declaration file declares the name (code-made definitions do not count).
    bool isDeclared(std::string_view name) const { return declared_.count(name) != 0; }

    // Runs the scripts a context collected for a relayed event (the script host plugs in here).
    using ScriptRunner =
        std::function<Value(const std::shared_ptr<IContextFacade>& scope, const std::vector<Value>& scripts)>;
    void setScriptRunner(ScriptRunner runner) { scriptRunner_ = std::move(runner); }
    const ScriptRunner& scriptRunner() const { return scriptRunner_; }

    // Modules that declarations list (the module manager plugs in here): whether one is ready,
    // and the wait for its load.
    struct ModuleLoader {
        std::function<bool(const Text& fileName)> ready;
        std::function<ContextWait(const Text& fileName)> load;
    };
    void setModuleLoader(ModuleLoader loader) { moduleLoader_ = std::move(loader); }
    const ModuleLoader& moduleLoader() const { return moduleLoader_; }
    static constexpr std::string_view kModuleExtension = ".swf";
    // Locale bundles that declarations name (the locale manager plugs in here): each is asked for
    // as its context comes up, and fetched when the default locale lacks it; no context waits.
    using BundleLoader = std::function<void(const Text& bundleName)>;
    void setBundleLoader(BundleLoader loader) { bundleLoader_ = std::move(loader); }
    const BundleLoader& bundleLoader() const { return bundleLoader_; }

    IFacade& clientFacade() const { return clientFacade_; }
    const Value& stage() const { return stage_; }
    uint32_t defaultLogLevel() const { return defaultLogLevel_; }
    std::shared_ptr<IHttpHost> httpHost() const { return httpHost_; }
    void setHttpHost(std::shared_ptr<IHttpHost> host) { httpHost_ = std::move(host); }

    // The client time (ms) of the first request to load a name; never reset.
    int32_t firstRequestTime(std::string_view name) const;
    // Writes a timing line when loading the name took more than a tenth of a second.
    void logLoadingTime(std::string_view label, const Text& name) const;

    // Deletes every live context: the end of a client.
    void shutdown();

private:
    using Definition = std::variant<std::shared_ptr<Context>, std::shared_ptr<ContextLoader>>;
    struct Watcher {
        ContextCallback success;
        ContextCallback fault;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    template <class V>
    using NameMap = std::unordered_map<std::string, V, Hash, std::equal_to<>>;

    std::shared_ptr<Context> definitionContext(std::string_view name) const;
    std::shared_ptr<ContextLoader> definitionLoader(std::string_view name) const;
    void ensureFacade(Context& context);
    void failUndeclared(const std::weak_ptr<ContextLoader>& asked);
    bool isBringingUp(std::string_view name) const;
    void reportCycle(std::string_view name) const;
    // Marks a context as being brought up for as long as its bootstrap pass runs.
    struct BringingUp {
        BringingUp(std::vector<std::string>& stack, std::string name) : stack_(stack) {
            stack_.push_back(std::move(name));
        }
        ~BringingUp() { stack_.pop_back(); }
        BringingUp(const BringingUp&) = delete;
        BringingUp& operator=(const BringingUp&) = delete;
        std::vector<std::string>& stack_;
    };
    void notifyWatchers(const Text& name);
    // What the context waited for failed: its loader and watchers hear it, and a later load of
    // the name starts over.
    void contextFailed(const Text& name);

    IFacade& clientFacade_;
    Value stage_;
    uint32_t defaultLogLevel_;
    std::shared_ptr<IHttpHost> httpHost_;
    NameMap<std::shared_ptr<Context>> contextMap_;
    std::vector<std::string> mapOrder_;
    NameMap<Definition> definitions_;
    NameMap<std::vector<Watcher>> watchers_;
    // The contexts whose bootstrap pass is running, the outermost first.
    std::vector<std::string> bringingUp_;
    DefinitionSource definitionSource_;
    NameMap<int32_t> timerByContextName_;
    ScriptRunner scriptRunner_;
    ModuleLoader moduleLoader_;
    BundleLoader bundleLoader_;
    Text scriptsVersion_{"unknown"};
    std::set<std::string, std::less<>> declared_;
    // Last, so it expires first: loaders and waits outlive the manager.
    WeakSelf<ContextManager> self_{*this};
};

}  // namespace kalvo

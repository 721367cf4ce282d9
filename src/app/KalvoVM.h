#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/vm/Application.h"
#include "core/vm/StartupSettings.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Text.h"

namespace kalvo {

class Queue;

namespace platform {
class LogTarget;
class URLLoader;
}  // namespace platform
class ContextManager;
class GreyLoggingTarget;
class HttpHost;
class IControllerMediator;
class KalvoFacade;
class KalvoModuleManager;
class ProtectedUserData;
class RPCManagerBase;
class ReferenceResolver;
class UserData;

// The arguments of bootstrap, in their order.
struct StartParameters {
    std::vector<Text> languages;
    Text serviceRepositoryUrl;  // comma-separated message-broker addresses; required
    Text mediaServerUrl;
    uint32_t defaultLogLevel = 0;
    std::vector<Text> defaultLogFilter;
    uint32_t domain = 1;
};

// The start-up driver of the client. The host makes one and calls, in this order: the
// constructor, preInitialize, bootstrap (after the "complete" event) and startup.
class KalvoVM {
public:
    struct BootstrapResult {
        ContextManager* contextManager = nullptr;
        std::vector<Text> contextMap;  // names of the live contexts when bootstrap returned
        std::shared_ptr<KalvoFacade> facade;
        std::shared_ptr<RPCManagerBase> rpcManager;
    };

    KalvoVM(std::shared_ptr<Application> application, const Text& domainPrefix, StartupSettings settings = {});
    virtual ~KalvoVM();
    KalvoVM(const KalvoVM&) = delete;
    KalvoVM& operator=(const KalvoVM&) = delete;

    // Starts fetching the declaration file; the dispatcher later signals one "complete" event.
    std::shared_ptr<EventDispatcher> preInitialize();
    // Builds the runtime; nothing on failure (the failure is shown in the application's view).
    std::optional<BootstrapResult> bootstrap(const StartParameters& parameters);
    // Fixes the environment's addresses (when one is given) and loads the main context.
    void startup(const Text& mainContext, const Text& environment = Text());
    // Told each text that stops the start (shown in the application's view as well).
    void setFailureListener(std::function<void(const Text&)> listener) { failureListener_ = std::move(listener); }
    // The writable record of the signed-on user, or null.
    std::shared_ptr<ProtectedUserData> userData() const;

    const std::shared_ptr<Application>& application() const { return application_; }
    const std::shared_ptr<KalvoFacade>& facade() const { return facade_; }
    ContextManager* contextManager() const { return contextManager_; }
    KalvoModuleManager* moduleManager() const { return moduleManager_; }
    const std::shared_ptr<RPCManagerBase>& rpcManager() const { return rpcManager_; }
    const std::shared_ptr<ReferenceResolver>& resolver() const { return resolver_; }
    bool contextCacheInitialized() const { return contextCacheInitialized_; }
    bool initializationDone() const { return initializationDone_; }
    bool hasCachedContextData() const { return cachedContextData_.has_value(); }
    const StartupSettings& settings() const { return settings_; }

    // The built-in contexts in the order start-up starts them.
    static const std::vector<Text>& builtinContextNames();

protected:
    // The steps of bootstrap that a variant of the start-up may replace.
    virtual void registerClassAliases();
    virtual std::shared_ptr<UserData> createUserData(uint32_t domain, const std::vector<Text>& languages);
    virtual std::shared_ptr<RPCManagerBase> createRPCManager(const Text& urls, std::shared_ptr<UserData> userData,
                                                             std::shared_ptr<GreyLoggingTarget> logTarget);
    virtual std::shared_ptr<KalvoFacade> createKalvoFacade(uint32_t defaultLogLevel);
    virtual void bootstrapBuiltinContexts(std::shared_ptr<RPCManagerBase> rpcManager,
                                          std::shared_ptr<IControllerMediator> soundManager);

private:
    void initializeChatColor();
    void showFailure(const Text& text);
    void declarationsArrived();
    void checkInitComplete();
    void onClientShutdown();
    void onLogoutCompleted();

    std::shared_ptr<Application> application_;
    StartupSettings settings_;
    std::shared_ptr<KalvoFacade> facade_;
    ContextManager* contextManager_ = nullptr;
    KalvoModuleManager* moduleManager_ = nullptr;
    std::shared_ptr<RPCManagerBase> rpcManager_;
    std::shared_ptr<UserData> userDataObject_;
    std::shared_ptr<platform::LogTarget> traceTarget_;
    std::shared_ptr<GreyLoggingTarget> serverLogTarget_;
    std::shared_ptr<ReferenceResolver> resolver_;
    // The one loading queue: its waiting requests hold it, so it is emptied when the client ends.
    std::shared_ptr<Queue> loadingQueue_;
    std::optional<std::string> cachedContextData_;
    std::shared_ptr<EventDispatcher> initializationDispatcher_;
    std::unique_ptr<platform::URLLoader> declarationLoader_;
    Subscription declarationArrival_;
    Subscription declarationFailure_;
    std::shared_ptr<void> proxyRepository_;
    std::vector<Subscription> pageCallbacks_;
    std::shared_ptr<HttpHost> httpHost_;
    std::function<void(const Text&)> failureListener_;
    bool contextCacheInitialized_ = false;
    bool initializationDone_ = false;
    Subscription initCheck_;
    // Last, so it expires first: the resolver and the loop outlive this object.
    WeakSelf<KalvoVM> self_{*this};
};

}  // namespace kalvo

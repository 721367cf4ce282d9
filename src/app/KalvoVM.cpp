#include "app/KalvoVM.h"

#include <cmath>
#include <limits>

#include "app/AllModules.h"
#include "app/ClientClassAliases.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "core/adapter/SimpleAdopter.h"
#include "core/avatar/AvatarViewUtils.h"
#include "core/avatar/ShopAvatarConfigDelegate.h"
#include "core/cache/ImageCache.h"
#include "core/cache/InstanceCache.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/external/Analytics.h"
#include "core/external/FenloTracker.h"
#include "core/http/HttpHost.h"
#include "core/mapping/Mapping.h"
#include "core/module/BuiltinModuleInfo.h"
#include "core/module/KalvoModuleManager.h"
#include "core/or/ObjectByUriLoader.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ReferenceResolver.h"
#include "core/or/ResourceRefImpl.h"
#include "core/profile/PhotoUtils.h"
#include "core/profile/ProfileHost.h"
#include "core/queue/Queue.h"
#include "core/rpc/ChannelUtil.h"
#include "core/rpc/RPCManager.h"
#include "core/scripting/ScriptHost.h"
#include "core/shop/ProductHost.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/utils/ActionUtil.h"
#include "core/utils/ConverterUtil.h"
#include "core/versioning/Versions.h"
#include "core/vm/KalvoVMGlobals.h"
#include "core/vm/StartupPhases.h"
#include "domain/catalogue/AvatarMeshImpl.h"
#include "domain/forms/FormUtil.h"
#include "domain/forms/FormValidationUtil.h"
#include "domain/services/AccountingServices.gen.h"
#include "domain/services/Services.gen.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/host/Security.h"
#include "platform/log/Log.h"
#include "platform/log/TraceTarget.h"
#include "platform/loop/EventLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLLoader.h"
#include "platform/ui/ToolTipManager.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/ui/resources/TextRef.h"
#include "platform/ui/skins/SkinRegistry.h"
#include "platform/util/CallSlot.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/factory/GenericFactory.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/GreyLoggingTarget.h"
#include "runtime/logging/LogLevel.h"
#include "runtime/logging/ServerLog.h"
#include "runtime/logging/TimeLog.h"
#include "runtime/mvc/KalvoFacade.h"
#include "uikit/controller/ScaledPopUpManager.h"
#include "uikit/controller/SoundManager.h"
#include "uikit/controller/ToolTipManagers.h"
#include "uikit/view/controls/Canvas.h"
#include "uikit/view/controls/ObjectRefEditor.h"
#include "uikit/view/images/KitArt.h"
#include "uikit/view/images/QueuedPicture.h"
#include "uikit/view/windows/KalvoAlert.h"

namespace kalvo {

namespace {

constexpr std::string_view kDeclarationFile = "bootstrap.ctz";
constexpr std::string_view kRainbowStore = "somewhereover";
constexpr std::string_view kRainbowKey = "theRainbow";

const Logger& vmLogger() {
    return *Log::instance().getLogger("com.kalvo.KalvoVM");
}

// "1", "20": an unsigned number; anything else is not one.
std::optional<uint32_t> unsignedNumber(const Text& text) {
    if (text.isNull() || text.str().empty()) return std::nullopt;
    const std::string& s = text.str();
    uint64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

template <class T>
std::string describe(const std::shared_ptr<T>& object) {
    if (!object) return "null";
    if constexpr (std::is_base_of_v<Object, T>) {
        return toDisplayText(Value(std::static_pointer_cast<Object>(object))).str();
    } else {
        return "[object]";
    }
}

}  // namespace

const std::vector<Text>& KalvoVM::builtinContextNames() {
    static const std::vector<Text> names{
        Text(contexts::ProfileManager),
        Text(contexts::GenericFactory),
        Text(contexts::ActionUtil),
        Text(contexts::RPCManager),
        Text(contexts::SoundManager),
        Text(contexts::Analytics),
        Text(contexts::FenloTracker),
        Text(contexts::Inventory),
        Text(contexts::ResourceManager),
        Text(contexts::ErrorManager),
        Text(contexts::UserBus),
        Text(contexts::WorldBus),
        Text(contexts::User),
        Text(contexts::GuiManager),
        Text(contexts::LockManager),
        Text(contexts::PropertyManager),
        Text(contexts::BubbleManager),
        Text(contexts::LogManager),
        Text(contexts::GiftManager),
        Text(contexts::LocalStateManager),
        Text(contexts::HLOUtil),
        Text(contexts::ConverterUtil),
        Text(contexts::UserInteraction),
        Text(contexts::HappyHour),
        Text(contexts::DualPlayerProductController),
        Text(contexts::Badwords),
        Text(contexts::Adverts),
    };
    return names;
}

KalvoVM::KalvoVM(std::shared_ptr<Application> application, const Text& domainPrefix, StartupSettings settings)
    : application_(std::move(application)), settings_(std::move(settings)) {
    if (!application_) throw Error("KalvoVM needs an application object");
    Runtime& runtime = Runtime::current();
    // The installed application shows no framework tooltips: its tooltip manager is the inert
    // one; its pop-ups are scaled to the device screen. Both before the framework makes its own.
    if (application_->installed()) {
        DisabledToolTipManagerImpl::install(runtime);
        ScaledPopUpManagerImpl::install(runtime);
    }
    // Before anything crosses a call interface: every library's type bridges (a static link keeps
    // only what is called), its member classes, which declarations name, and its start-up hooks.
    registerAllModules(runtime);
    StartupPhases::of(runtime).configure(settings_);
    // The kit's artwork by name: styles and catalogue keys name these classes.
    registerKitArt(runtime.classes());
    // Queued pictures that fail show the kit's broken picture.
    installBrokenImage();
    registerKitSkins(SkinRegistry::of(runtime));

    // 1. Developer trace of the client's own categories.
    auto trace = std::make_shared<TraceTarget>();
    trace->setFilters({"com.kalvo.*"});
    trace->includeCategory = true;
    trace->includeLevel = true;
    traceTarget_ = trace;
    Log::instance().setTargetLevel(traceTarget_, LogEventLevel::ALL);

    // 2. The hosts whose content may script the client.
    Mapping& mapping = Mapping::getInstance();
    mapping.allowedDomains.clear();
    mapping.allowedPageFunctions = settings_.allowedPageFunctions;
    // The avatar renderer's developer settings.
    mapping.analyzeAnimations = settings_.analyzeAnimations;
    for (const bool female : {true, false})
        for (const auto action : Mapping::animationActions) {
            const std::string key =
                std::string("animation-") + (female ? "female-" : "male-") + std::string(action) + "-path";
            if (auto it = settings_.animationTestPaths.find(key); it != settings_.animationTestPaths.end())
                mapping.setAnimationTestPath(female, action, Text(it->second));
        }
    if (!domainPrefix.isNull() && !domainPrefix.str().empty()) {
        for (const auto& domain : settings_.operatorDomains())
            mapping.allowedDomains.push_back(domainPrefix.str() + "." + domain);
        mapping.allowedDomains.push_back(settings_.fileServerBucketHost);
        mapping.allowedDomains.push_back(settings_.objectRepositoryBucketHost);
    }

    // 3. A partner page that serves the client under a proxy domain of its own.
    const Text affiliate = application_->parameter("affiliate");
    if (!affiliate.isNull()) {
        for (const auto& entry : mapping.affiliate2ProxyDomain) {
            if (entry.label != affiliate.str()) continue;
            const auto& page = application_->page();
            if (page && page->available()) {
                try {
                    Value answer = page->call("getDocumentDomain", {});
                    if (answer.isText()) {
                        const std::string domain = answer.asText().str();
                        if (domain == entry.data || endsWith(domain, "." + entry.data))
                            mapping.allowedDomains.push_back(domain);
                    }
                } catch (const std::exception& e) {
                    Log::instance()
                        .getLogger("com.kalvo.KalvoVM")
                        ->warn("getDocumentDomain failed: {0}", {Value(Text(e.what()))});
                }
            }
            break;
        }
    }

    // 5. Cross-scripting grants (an installed application has no web origins to grant).
    Security& security = Security::instance();
    security.insecureGrantsEnabled = settings_.allowInsecureGrants;
    if (!application_->installed()) {
        for (const auto& host : mapping.allowedDomains) {
            security.allowDomain(host);
            security.allowInsecureDomain(host);
        }
    }

    // 6. The one reference resolver, shared by the repository caches and references.
    resolver_ = std::make_shared<ReferenceResolver>(
        EventLoop::of(runtime), self_.weakly([](KalvoVM* self) -> std::shared_ptr<ObjectRepository> {
            if (!self->rpcManager_) return nullptr;
            return std::dynamic_pointer_cast<ObjectRepository>(
                self->rpcManager_->getRemoteService(Text("ObjectRepository")));
        }),
        self_.weakly(
            [](KalvoVM* self) -> int32_t { return self->userDataObject_ ? self->userDataObject_->profileId() : 0; }));
    InstanceCache::setResolver(resolver_);
    ResourceRefImpl::setResolver(resolver_);
    ObjectByUriLoader::setResolver(resolver_);

    initializeChatColor();
}

KalvoVM::~KalvoVM() {
    // The logging framework outlives this object: its targets go with it.
    Log::instance().removeTarget(*traceTarget_);
    if (serverLogTarget_) Log::instance().removeTarget(*serverLogTarget_);
    // A request still waiting holds the queue that holds it: forget them, so both are freed.
    if (loadingQueue_) loadingQueue_->abandonAll();
}

void KalvoVM::initializeChatColor() {
    Mapping& mapping = Mapping::getInstance();
    Random& random = EventLoop::current().random();
    const auto& colors = Mapping::chatColors;
    try {
        const auto& stores = application_->localStores();
        if (!stores) throw Error("no local stores");
        std::shared_ptr<LocalStore> store = stores->getLocal(kRainbowStore, "/");
        mapping.rainbowCookie = store;
        Value stored = store->get(kRainbowKey);
        auto list = stored.isObject() ? std::dynamic_pointer_cast<Array>(stored.asObject()) : nullptr;
        if (list && list->length() >= 1 && list->length() < colors.size()) {
            std::vector<uint32_t> picked;
            for (std::size_t i = 0; i < list->length(); ++i) {
                const Value& entry = list->items()[i];
                const double index = entry.isNumber() ? entry.asNumber() : -1;
                if (!(index >= 0) || index >= static_cast<double>(colors.size()) || index != std::floor(index)) {
                    store->remove(kRainbowKey);
                    store->flush();
                    return;
                }
                picked.push_back(colors[static_cast<std::size_t>(index)]);
            }
            mapping.randomChatColor = picked[static_cast<std::size_t>(std::floor(random.next() * picked.size()))];
        }
    } catch (const std::exception& e) {
        platform::trace(Text("error at initializing rainbow:"));
        platform::trace(Text(e.what()));
        return;
    }
    if (std::find(colors.begin(), colors.end(), mapping.randomChatColor) == colors.end())
        mapping.randomChatColor = colors[static_cast<std::size_t>(std::floor(random.next() * colors.size()))];
}

std::shared_ptr<EventDispatcher> KalvoVM::preInitialize() {
    if (initializationDispatcher_) return initializationDispatcher_;
    Runtime& runtime = Runtime::current();
    if (!runtime.instance<ProxyRepository>())
        proxyRepository_ = std::make_shared<ProxyRepository>(&GeneratedCallProxy::make);

    if (Mapping::getInstance().scriptBasePath.isNull() || Mapping::getInstance().scriptBasePath.str().empty()) {
        declarationLoader_ = std::make_unique<platform::URLLoader>(HttpClient::of(runtime));
        declarationLoader_->dataFormat = platform::URLLoaderDataFormat::Binary;
        declarationArrival_ =
            declarationLoader_->addEventListener(Text(Event::COMPLETE), [this](Event&) { declarationsArrived(); });
        declarationFailure_ = declarationLoader_->addEventListener(Text(IOErrorEvent::IO_ERROR), [this](Event& e) {
            showFailure(Text("contextDeclarationFault " + e.toString().str()));
        });
        platform::URLRequest request(Versions::getVersionedURL(kDeclarationFile));
        declarationLoader_->load(request);
    } else {
        contextCacheInitialized_ = true;
    }

    initializationDispatcher_ = std::make_shared<EventDispatcher>();
    auto& loop = EventLoop::of(runtime);
    initCheck_ = loop.setTimeout(1, [this] { checkInitComplete(); });
    return initializationDispatcher_;
}

void KalvoVM::declarationsArrived() {
    TimeLog::log("context declaration loaded");
    cachedContextData_ = declarationLoader_->bytes();
    // Stops listening for arrival; a registration may go inside its own call.
    declarationArrival_.reset();
    contextCacheInitialized_ = true;
    checkInitComplete();
}

void KalvoVM::checkInitComplete() {
    if (!contextCacheInitialized_ || initializationDone_) return;
    initializationDone_ = true;
    // The libraries' script commands (doors, objects, avatars), once per runtime.
    StartupPhases::of(Runtime::current()).registerCommands(ScriptHost::getInstance());
    auto complete = std::make_shared<Event>(Text("complete"));
    initializationDispatcher_->dispatchEvent(complete);
}

std::optional<KalvoVM::BootstrapResult> KalvoVM::bootstrap(const StartParameters& parameters) {
    std::vector<std::string> progress;
    auto line = [&progress](const std::string& label, const std::string& text) { progress.push_back(label + text); };
    Mapping& mapping = Mapping::getInstance();
    try {
        // 1. Tooltips: the standard kind, shown at once and never hidden by time.
        ToolTipManager& tips = ToolTipManager::getInstance();
        tips.setToolTipClass(nullptr);
        tips.setShowDelay(0);
        tips.setHideDelay(std::numeric_limits<double>::infinity());
        // 2. Outside video services, for a client served from a web server.
        if (application_->fromWebServer()) {
            Security& security = Security::instance();
            security.allowDomain(settings_.videoPlayerHost);
            security.allowInsecureDomain(settings_.videoPlayerHost);
            for (const auto& host : settings_.youtubeHosts) security.allowDomain(host);
        }
        // The start-up log names the application's address and the required service repository address.
        line("application: ", application_->url());
        line("serviceRepositoryUrl: ",
             parameters.serviceRepositoryUrl.isNull() ? "null" : parameters.serviceRepositoryUrl.str());
        if (parameters.serviceRepositoryUrl.isNull() || parameters.serviceRepositoryUrl.str().empty())
            throw Error("serviceRepositoryUrl is required");
        registerClassAliases();
        // The client runs in its own sandbox when loaded from its own address and not as a partner network's app.
        const Text affiliate = application_->parameter("affiliate");
        ClientCloseDispatcher::setOwnSandbox(application_->url() == application_->loaderUrl() &&
                                             !(!affiliate.isNull() && affiliate.str() == "facebook"));
        // User alerts always show; the "loglevel" parameter adds more.
        uint32_t alertLevel = KalvoAlert::alertLevel() | LogLevel::USER;
        if (auto level = unsignedNumber(application_->parameter("loglevel"))) alertLevel |= *level;
        KalvoAlert::setAlertLevel(alertLevel);
        // 7. Only a known domain id replaces the argument.
        uint32_t domain = parameters.domain;
        const Text domainId = application_->parameter("domainId");
        if (!domainId.isNull()) {
            auto id = unsignedNumber(domainId);
            if (id && mapping.labelForDomainId(*id)) {
                domain = *id;
            } else {
                Log::instance()
                    .getLogger("com.kalvo.KalvoVM")
                    ->warn("ignoring the unknown domainId {0}", {Value(domainId)});
            }
        }
        userDataObject_ = createUserData(domain, parameters.languages);
        line("userData: ", describe(userDataObject_));
        // The main domain follows the service repository address: testing, staging or production.
        const std::string& urls = parameters.serviceRepositoryUrl.str();
        std::string mainDomain = settings_.productionDomain;
        if (urls.find(settings_.testingDomain) != std::string::npos) {
            mainDomain = settings_.testingDomain;
        } else if (urls.find(settings_.stagingDomain) != std::string::npos) {
            mainDomain = settings_.stagingDomain;
        } else if (urls.find(settings_.fixesDomain) != std::string::npos) {
            mainDomain = settings_.fixesDomain;
        }
        mapping.mainDomain = Text(mainDomain);
        mapping.productionDomain = Text(settings_.productionDomain);
        mapping.fixesDomain = Text(settings_.fixesDomain);
        mapping.errorCounterHost = Text(settings_.errorCounterHost);
        mapping.videoLookups = settings_.videoLookups;
        mapping.webHost = Text(settings_.webHostPrefix + mainDomain);
        // A link handed to others: https by default.
        mapping.userRoomPageBase =
            Text(settings_.userRoomPageBase.empty() ? "https://" + mapping.webHost.str() + "/rooms"
                                                    : settings_.userRoomPageBase);
        mapping.supportUrl = Text(std::string(mapping.isHttps ? "https:" : "http:") + "//" + settings_.webHostPrefix +
                                  mainDomain + "/support/");
        line("domain: ", mainDomain);
        // Warnings of the client's categories go to the server log: the runtime's one target, which
        // also takes the records code builds itself, so that the remote-call manager serves them all.
        serverLogTarget_ = ServerLog::instance().target();
        serverLogTarget_->setFilters({"com.kalvo*"});
        serverLogTarget_->includeCategory = true;
        serverLogTarget_->setRuntimeVersionSource([app = std::weak_ptr<Application>(application_)] {
            auto held = app.lock();
            return Mapping::getInstance().runtimeVersionForLogs(held && held->installed());
        });
        Log::instance().setTargetLevel(serverLogTarget_, LogEventLevel::WARN);
        rpcManager_ = createRPCManager(parameters.serviceRepositoryUrl, userDataObject_, serverLogTarget_);
        line("rpcManager: ", describe(rpcManager_));
        if (!parameters.mediaServerUrl.isNull() && !parameters.mediaServerUrl.str().empty())
            rpcManager_->setMediaServerUrl(parameters.mediaServerUrl);
        // Repository objects are edited through this manager.
        ObjectRefEditor::setRpcManager(rpcManager_);
        // Forms send through the context registry's remote-call manager, and a server's
        // violation finds its field's property through FormValidationUtil.
        FormUtil::Configuration forms;
        forms.propertyForComponent = &FormValidationUtil::getPropertyForComponent;
        // A check's message is its locale text, with the check's parameter in "{0}".
        forms.localeText = [](const Text& bundle, const Text& key, const Value& parameter) {
            const Value parameters[] = {parameter};
            return texts::resources().getString(bundle, key, parameters);
        };
        FormUtil::configure(std::move(forms));
        // An editing tool's mesh validation reminds, as a developer alert, to save a converted mesh's component.
        AvatarMeshImpl::setDebugAlert(
            [](const Text& text, const Text& title) { KalvoAlert::show(LogLevel::DEBUG, text, title); });
        auto soundManager = std::make_shared<SoundManager>();
        facade_ = createKalvoFacade(parameters.defaultLogLevel);
        line("facade: ", "[object KalvoFacade]");
        ProfileHost::create(rpcManager_, application_->stage());
        // Repository objects are cached per instance and loaded through this manager.
        auto instanceCache = std::make_shared<InstanceCache>(std::weak_ptr<IKalvoRPCManager>(rpcManager_));
        ObjectRefImpl::setInstanceCache(instanceCache);
        // Failed names are invalidated at the repository through the same manager.
        ObjectRefImpl::setRPCManager(std::weak_ptr<IKalvoRPCManager>(rpcManager_));
        // Avatar and pet configurations look their items up at the shop through the same manager.
        ShopAvatarConfigDelegate::install(std::weak_ptr<IRPCManager>(rpcManager_));
        // 17. One loading queue for references, pictures and the facade.
        auto queue = std::make_shared<Queue>(8);
        loadingQueue_ = queue;
        ResourceRefImpl::setLoadingQueue(queue);
        ImageCache::getInstance().setQueue(queue);
        facade_->loadingQueue = queue;
        // 18. The manager reaches the facade through its context once it is registered there.
        // The context manager, with its HTTP host, script host and locale bundles.
        contextManager_ = &facade_->getContextManager();
        line("contextManager: ", "[object ContextManager]");
        httpHost_ = std::make_shared<HttpHost>(application_->page());
        contextManager_->setHttpHost(httpHost_);
        installScriptHost(*contextManager_);
        // The libraries wire their live objects to these services: the login dialog sends through
        // them, the locale bundles load through the queue and the context manager.
        StartupPhases::of(Runtime::current()).bootstrap({rpcManager_, facade_, queue, *contextManager_});
        // Context declarations cached from an earlier run are applied.
        if (cachedContextData_) {
            std::string bytes = std::move(*cachedContextData_);
            cachedContextData_.reset();
            try {
                contextManager_->attachContextDeclarationCache(
                    std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
                mapping.scriptsVersion = contextManager_->scriptsVersion();
            } catch (const std::exception& e) {
                showFailure(Text(std::string("fault applying context declarations ") + e.what()));
                return std::nullopt;
            }
        }
        // 21. (the live map is read from the manager when the record is made)
        // The module manager serves the context manager.
        moduleManager_ = &KalvoModuleManager::getInstance();
        moduleManager_->attachTo(*contextManager_);
        line("moduleManager: ", "[object KalvoModuleManager]");
        // The "forcePoll" parameter keeps the channels polling.
        const Text forcePoll = facade_->getParameter(Text("forcePoll"));
        if (!forcePoll.isNull() && !forcePoll.str().empty()) ChannelUtil::setForcePoll(true);
        ProductHost::getInstance().configure(rpcManager_, application_->stage());
        userDataObject_->setFacade(facade_);
        // 27. (the member classes compiled into the client were registered with the runtime at
        // construction, with the type bridges)
        moduleManager_->addBuiltinModule(Text(KalvoModuleManager::kBuiltin), std::make_shared<BuiltinModuleInfo>());
        bootstrapBuiltinContexts(rpcManager_, soundManager);
        // The declarations have switched the setting's features while the contexts started: the
        // avatar configuration's class follows the switch as they left it (later switches change
        // nothing).
        ClientClassAliases::bindAvatarConfig(Runtime::current().classes());
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const Error*>(&e);
        const std::string stack = error ? error->stackTrace() : std::string(e.what());
        std::string objects;
        for (std::size_t i = 0; i < progress.size(); ++i) objects += (i ? "\n" : "") + progress[i];
        showFailure(Text("fault bootstrapping:\n" + std::string(e.what()) + "\n" + stack + "\n\nobjects:\n" + objects));
        TimeLog::log("fault bootstrapping:");
        TimeLog::log(std::string(e.what()) + "\n" + stack);
        TimeLog::log("objects:");
        TimeLog::log(objects);
        return std::nullopt;
    }
    BootstrapResult result;
    result.contextManager = contextManager_;
    result.contextMap = contextManager_->liveNames();
    result.facade = facade_;
    result.rpcManager = rpcManager_;
    return result;
}

void KalvoVM::showFailure(const Text& text) {
    application_->addText(text);
    callSlot(failureListener_, text);
}

void KalvoVM::registerClassAliases() {
    ClientClassAliases::registerAll(Runtime::current().classes());
    if (!application_->installed()) {
        Security& security = Security::instance();
        for (const std::string scheme : {"http://", "https://"}) {
            // Content over plain connections is granted only where the settings allow it.
            if (scheme == "http://" && !settings_.allowInsecureGrants) continue;
            const std::string origin = scheme + settings_.objectRepositoryBucketHost;
            security.allowDomain(origin);
            security.allowInsecureDomain(origin);
        }
    }
}

std::shared_ptr<UserData> KalvoVM::createUserData(uint32_t domain, const std::vector<Text>&) {
    auto record = std::make_shared<ProtectedUserData>();
    auto userData = std::make_shared<UserData>(record);
    KalvoVMGlobals::create(application_, application_->systemManager(), userData);
    record->setCurrentDomain(static_cast<int32_t>(domain));
    return userData;
}

std::shared_ptr<RPCManagerBase> KalvoVM::createRPCManager(const Text& urls, std::shared_ptr<UserData> userData,
                                                          std::shared_ptr<GreyLoggingTarget> logTarget) {
    return RPCManager::create(urls, std::move(userData), std::move(logTarget));
}

std::shared_ptr<KalvoFacade> KalvoVM::createKalvoFacade(uint32_t defaultLogLevel) {
    const auto& stage = application_->stage();
    auto facade = std::make_shared<KalvoFacade>(
        application_, stage ? Value(std::static_pointer_cast<Object>(stage)) : Value(), defaultLogLevel);
    // The installed application runs in the application sandbox: the desktop application.
    facade->setDesktopApplication(application_->installed());
    return facade;
}

void KalvoVM::bootstrapBuiltinContexts(std::shared_ptr<RPCManagerBase> rpcManager,
                                       std::shared_ptr<IControllerMediator> soundManager) {
    const auto& names = builtinContextNames();
    for (const Text& name : names) {
        if (name == contexts::ProfileManager) {
            facade_->createContext(name, Text(), {}, {ProfileHost::getInstance()});
        } else if (name == contexts::RPCManager) {
            facade_->createContext(name, Text(), {}, {rpcManager});
        } else if (name == contexts::SoundManager) {
            facade_->createContext(name, Text(), {}, {soundManager});
        } else {
            facade_->loadContext(name);
        }
    }
    const auto& page = application_->page();
    if (page && page->available()) {
        try {
            pageCallbacks_.push_back(page->addCallback(Text("clientShutdown"), [this](Args) {
                onClientShutdown();
                return Value();
            }));
            pageCallbacks_.push_back(page->addCallback(Text("logoutCompleted"), [this](Args) {
                onLogoutCompleted();
                return Value();
            }));
        } catch (const std::exception& e) {
            // Without the callbacks the client does not react to the page's shutdown calls.
            vmLogger().warn("page callbacks not registered: {0}", {Value(Text(e.what()))});
        }
    }
    SimpleAdopter::kalvo_internal::setStage(application_->stage());
}

void KalvoVM::onClientShutdown() {
    auto close = [](const Value&) { ClientCloseDispatcher::getInstance().dispatchClientClose(); };
    try {
        auto service = rpcManager_ ? rpcManager_->getRemoteService(Text("AuthenticationService")) : nullptr;
        auto auth = std::dynamic_pointer_cast<AuthenticationService>(service);
        if (!auth) throw Error("AuthenticationService is not available");
        auth->logoutUser(makeResponder(close, close));
    } catch (const std::exception& e) {
        // The client closes without the server's logout.
        vmLogger().warn("logout at client shutdown failed: {0}", {Value(Text(e.what()))});
        ClientCloseDispatcher::getInstance().dispatchClientClose();
    }
}

void KalvoVM::onLogoutCompleted() {
    // The page's own "closeWindow", with a page or without: a "javascript:" link is never
    // navigated to, so the closing is the page host's separate call.
    try {
        if (const auto& page = application_->page()) page->closeWindow();
    } catch (const std::exception& e) {
        // A page window that cannot be closed stays open; the client ends all the same.
        vmLogger().debug("closing the page window failed: {0}", {Value(Text(e.what()))});
    }
    if (auto errors = Contexts::available(contexts::ErrorManager))
        errors->call("showErrorCode", {Value(ErrorLevel::FATAL), Value(24)});
}

void KalvoVM::startup(const Text& mainContext, const Text& environment) {
    if (!facade_) throw Error("startup called before bootstrap");
    if (!environment.isNull() && !environment.str().empty()) {
        facade_->environment = environment;
        std::string tag = "kalvo_de";
        try {
            if (auto resources = Contexts::available(contexts::ResourceManager)) {
                Value answer = resources->getProperty("affiliate");
                if (answer.isText() && !answer.asText().str().empty()) tag = answer.asText().str();
            }
        } catch (const std::exception& e) {
            // The default affiliate stands.
            vmLogger().debug("no affiliate from the resources: {0}", {Value(Text(e.what()))});
        }
        if (tag == "kalvo_us") tag = "kalvo_en";
        if (tag == "peltoris") tag = "kalvo_lt";
        const auto underscore = tag.rfind('_');
        const std::string country = underscore == std::string::npos ? tag : tag.substr(underscore + 1);

        // The avatar file host (also for photos in production and fixes) and the template avatars
        // shown on mobile devices, by sex value, per environment.
        struct Hosts {
            const std::string& avatars;
            bool photos;
            const char* female;
            const char* male;
        };
        const std::string& env = environment.str();
        const Hosts hosts =
            env == "production" ? Hosts{settings_.productionAvatarHost, true, "Fem2018_02_28_001", "Male2018_02_28_004"}
            : env == "fixes"    ? Hosts{settings_.fixesContentHost, true, "Avatar_female03r", "Avatar_male04"}
                                : Hosts{settings_.stagingStorageHost, false, "female_2015", "Male_2015"};
        AvatarViewUtils::setS3SwfUrl(Text(hosts.avatars));
        if (hosts.photos) PhotoUtils::setS3SwfUrl(Text(hosts.avatars));
        AvatarViewUtils::setMobileReplacements(
            {{"FEMALE", Text(hosts.female)}, {"MALE", Text(hosts.male)}, {"UNKNOWN", Text(hosts.male)}});
        Mapping& mapping = Mapping::getInstance();
        const std::string web = settings_.webDomainFor(env);
        mapping.registrationUrl = Text("https://" + country + "." + web + "/kalvo-web/" + tag + "/clientwidget.do");
        mapping.ssoFirebaseUrl = Text("https://" + country + "." + web + "/kalvo-web/partner/firebase/sso.do");
    }
    facade_->loadContext(mainContext);
}

std::shared_ptr<ProtectedUserData> KalvoVM::userData() const {
    auto globals = KalvoVMGlobals::getInstance();
    if (!globals || !globals->userData()) return nullptr;
    return globals->userData()->getRestrictedNamespace(UserDataAccess());
}

}  // namespace kalvo

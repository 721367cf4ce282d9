/*
 * Carries the client's start from parsed options to a settled outcome. The constructor applies the
 * options to process-wide services (HTTP, versions, login, mapping) and builds the application,
 * the start-up screen and the preloader. After that, start() runs as a chain of event callbacks:
 * optional manifest, KalvoVM construction and preInitialize, then bootstrap and startup once
 * "complete" arrives. Progress goes through step(), which feeds the preloader. Success and failure
 * both end in settle(), which accepts the first outcome and ignores later ones.
 */
#include "app/ClientHost.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/StartupScreen.h"
#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/mapping/Mapping.h"
#include "core/rpc/RPCSettings.h"
#include "core/versioning/Versions.h"
#include "module/logindialog/controller/DesktopLoginMediator.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/util/ParseNumber.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"

namespace kalvo::app {

namespace {

// Cuts at commas and drops empty items, so "a,,b," gives "a" and "b" and an empty text gives an
// empty list. Blanks are kept: "a, b" yields " b".
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

// The preloader counts twelve initialization steps: the manifest, the declarations, bootstrap,
// then one for every third built-in context that is up.
constexpr std::size_t kContextsPerStep = 3;

}  // namespace

// Copies recognised keys over the defaults of StartupSettings; a key that no branch matches is
// passed over silently. startVM calls this inside its try block, so a bad value ends the start as
// Failed with the thrown text.
StartupSettings ClientHost::settingsFrom(const AppOptions& options) {
    StartupSettings s;
    for (const auto& [key, value] : options.settings) {
        if (key == "production-domain")
            s.productionDomain = value;
        else if (key == "production-domain-alt")
            s.productionDomainAlt = value;
        else if (key == "fixes-domain")
            s.fixesDomain = value;
        else if (key == "staging-domain")
            s.stagingDomain = value;
        else if (key == "testing-domain")
            s.testingDomain = value;
        else if (key == "further-domains")
            s.furtherDomains = splitList(value);
        else if (key == "file-server-bucket-host")
            s.fileServerBucketHost = value;
        else if (key == "object-repository-bucket-host")
            s.objectRepositoryBucketHost = value;
        else if (key == "video-player-host")
            s.videoPlayerHost = value;
        else if (key == "youtube-hosts")
            s.youtubeHosts = splitList(value);
        else if (key == "video-data-host")
            s.videoLookups.videoDataHost = value;
        else if (key == "video-data-key")
            s.videoLookups.videoDataKey = value;
        else if (key == "photo-api-host")
            s.videoLookups.photoApiHost = value;
        else if (key == "photo-api-key")
            s.videoLookups.photoApiKey = value;
        else if (key == "photo-file-domain")
            s.videoLookups.photoFileDomain = value;
        else if (key == "video-short-link-domain")
            s.videoLookups.videoShortLinkDomain = value;
        else if (key == "photo-service-domain")
            s.videoLookups.photoServiceDomain = value;
        else if (key == "video-max-unchecked-duration") {
            // Zero passes; a negative number or a text that does not parse throws. The message
            // names the key but not the value.
            auto seconds = platform::parseInteger<int>(value);
            if (!seconds || *seconds < 0) throw Error("video-max-unchecked-duration: expected a number of seconds");
            s.videoLookups.maxUncheckedDurationSeconds = *seconds;
        } else if (key == "production-avatar-host")
            s.productionAvatarHost = value;
        else if (key == "fixes-content-host")
            s.fixesContentHost = value;
        else if (key == "staging-storage-host")
            s.stagingStorageHost = value;
        else if (key == "environment-web-domain-suffix")
            s.environmentWebDomainSuffix = value;
        else if (key == "web-host-prefix")
            s.webHostPrefix = value;
        else if (key == "error-counter-host")
            s.errorCounterHost = value;
        else if (key == "user-room-page-base")
            s.userRoomPageBase = value;
        else if (key == "allowed-page-functions")
            s.allowedPageFunctions = splitList(value);
        else if (key == "allow-insecure-grants") {
            // Checked strictly, so that a misspelt value stops the start instead of silently
            // counting as false.
            if (value != "true" && value != "false") throw Error("allow-insecure-grants: expected true or false");
            s.allowInsecureGrants = value == "true";
        } else if (key == "coins-famepoints" || key == "dimes-value-factor") {
            // Two keys share one check. The conditional below yields a reference to the chosen
            // field, so the parsed number is assigned straight into it.
            auto number = platform::parseInteger<int>(value);
            if (!number || *number < 0) throw Error(key + ": expected a whole number of 0 or more");
            (key == "coins-famepoints" ? s.coinsFamePoints : s.dimesValueFactor) = *number;
        } else if (key == "analyze-animations")
            s.analyzeAnimations = value == "true";
        else if (key.rfind("animation-", 0) == 0)
            s.animationTestPaths[key] = value;
        // The channel credentials are the login's; start-up does not use them.
    }
    return s;
}

// Throws when the stage is null or the certificate file is unusable, before an application object
// exists. The HTTP redirects and certificates are set here because start() may already send the
// manifest request.
ClientHost::ClientHost(const AppOptions& options, std::shared_ptr<Stage> stage, std::shared_ptr<PageHost> page)
    : options_(options) {
    if (!stage) throw Error("the client needs a stage");
    Runtime& runtime = Runtime::current();
    HttpClient& http = HttpClient::of(runtime);
    for (const auto& rule : options_.connectTo) http.addConnectTo(rule.host, rule.port, rule.toHost, rule.toPort);
    // A local world's own authority stands in for the system's; verification stays on.
    if (auto trusted = options_.settings.find("trusted-certificates"); trusted != options_.settings.end()) {
        // The file is read whole. A file that cannot be opened leaves the stream failed, and an
        // empty or foreign one lacks the PEM marker, so both are refused here rather than at the
        // first connection.
        std::ifstream in(trusted->second, std::ios::binary);
        std::ostringstream pem;
        pem << in.rdbuf();
        if (!in || pem.str().find("-----BEGIN CERTIFICATE-----") == std::string::npos)
            throw Error("trusted-certificates: \"" + trusted->second + "\" holds no PEM certificate");
        http.setCaCertificates(pem.str());
    }
    if (!options_.clientBase.empty()) Versions::setClientBase(options_.clientBase);
    if (auto word = options_.settings.find("operator-domain-word"); word != options_.settings.end())
        RPCSettings::getInstance().operatorDomainWord = Text(word->second);
    // The login's deployment settings: the channel credential pair and the host's sign-on token,
    // which the desktop host hands out again when the sign-on restarts.
    auto setting = [this](const char* key) {
        auto it = options_.settings.find(key);
        return it == options_.settings.end() ? Text() : Text(it->second);
    };
    LoginMediator::setChannelCredentialPair(setting("channel-user"), setting("channel-password"));
    Mapping::getInstance().setSignOnToken(setting("sign-on-token"));
    Mapping::getInstance().setSecret(setting("sign-on-secret"));
    // The lambda holds its own copy of the token, so it stays valid after this host is gone.
    DesktopLoginMediator::setTokenRequest([token = setting("sign-on-token")] { return token; });

    application_ = std::make_shared<Application>(
        stage, std::map<std::string, std::string>(options_.launchParameters.begin(), options_.launchParameters.end()),
        std::move(page));
    // Both addresses are equal on purpose: KalvoVM::bootstrap compares url() with loaderUrl() to
    // decide whether the client runs in its own sandbox.
    application_->setUrls(options_.clientBase + "kalvo", options_.clientBase + "kalvo");
    // This host is the installed desktop application, not a page of a web browser.
    application_->setInstalled(true);
    const Text locale = application_->parameter("locale");
    screen_ = StartupScreen::create(EventLoop::of(runtime), stage, locale.isNull() ? std::string() : locale.str());
    preloader_ = std::make_shared<FrameworkPreloader>();
    screen_->setPreloader(preloader_);
    const std::string stores =
        options_.storesDirectory.empty() ? LocalStores::defaultDirectory() : options_.storesDirectory;
    // Only this failure is tolerated in the constructor. KalvoVM copes with missing stores too:
    // its chat colour set-up catches the error and carries on.
    try {
        application_->setLocalStores(std::make_shared<LocalStores>(stores, runtime.classes()));
    } catch (const std::exception& e) {
        // The client runs without local stores; what needs one reports it.
        application_->addText(Text(std::string("local stores unavailable: ") + e.what()));
    }
}

// Members are destroyed in reverse order of declaration: self_ goes first, so weak callbacks are
// already dead while vm_ and then the screen, preloader and application are taken down.
ClientHost::~ClientHost() = default;

// With a manifest named, this returns before KalvoVM exists, and vm() is null until the load
// completes or fails. Both endings lead to startVM.
void ClientHost::start() {
    if (options_.manifest.empty()) {
        startVM();
        return;
    }
    // The loader and its subscriptions are members because the answer arrives after this method
    // has returned.
    manifestLoader_ = std::make_unique<platform::URLLoader>(HttpClient::of(Runtime::current()));
    manifestEvents_.push_back(manifestLoader_->addEventListener(Text(Event::COMPLETE), [this](Event&) {
        // Must come before startVM, since preInitialize asks Versions for the address of the
        // declaration file.
        Versions::parseVersionManifest(manifestLoader_->text().str());
        startVM();
    }));
    manifestEvents_.push_back(manifestLoader_->addEventListener(Text(IOErrorEvent::IO_ERROR), [this](Event&) {
        // Without a manifest the client's files keep their plain addresses.
        application_->addText(Text("version manifest not loaded: " + manifestLoader_->error().text));
        startVM();
    }));
    // The two parts are joined without a separator: "base/" and "versions.txt" give
    // "base/versions.txt", so the client base has to bring its own trailing slash.
    manifestLoader_->load(platform::URLRequest(options_.clientBase + options_.manifest));
}

void ClientHost::startVM() {
    step("the version manifest");
    try {
        vm_ = std::make_unique<KalvoVM>(application_, Text(options_.domainPrefix), settingsFrom(options_));
        // Set before preInitialize, because a failed declaration load is reported only through
        // this listener and "complete" then never comes.
        vm_->setFailureListener([this](const Text& text) { settle(Outcome::Failed, text.str()); });
        auto dispatcher = vm_->preInitialize();
        // Listening after preInitialize has returned is early enough: the event is dispatched from
        // a timer or from the load's completion.
        complete_ = dispatcher->addEventListener(Text("complete"), [this](Event&) { onInitialized(); });
    } catch (const std::exception& e) {
        settle(Outcome::Failed, e.what());
    }
}

void ClientHost::onInitialized() {
    step("the context declarations");
    StartParameters parameters;
    // An empty address is passed on as it is; bootstrap then throws "serviceRepositoryUrl is
    // required" and reports it through the failure listener.
    parameters.serviceRepositoryUrl = Text(options_.serviceUrl);
    if (!options_.mediaServerUrl.empty()) parameters.mediaServerUrl = Text(options_.mediaServerUrl);
    parameters.defaultLogLevel = options_.logLevel;
    parameters.domain = options_.domain;
    // A failed bootstrap has told the failure listener already.
    if (!vm_->bootstrap(parameters)) return;
    step("bootstrap");
    std::cout << "kalvo: started; " << vm_->contextManager()->liveNames().size() << " contexts live, main context "
              << options_.mainContext << " loading" << std::endl;
    try {
        // Watching starts before startup, so a main context that comes up during that call is not
        // missed.
        watchContexts();
        vm_->startup(Text(options_.mainContext), options_.environment.empty() ? Text() : Text(options_.environment));
    } catch (const std::exception& e) {
        settle(Outcome::Failed,
               std::string("fault starting the main context ") + options_.mainContext + ": " + e.what());
        return;
    }
    started_ = true;
    // Covers a main context that was initialized before watchContexts looked, for which no watch
    // was set. If a watch has already settled the start, this call does nothing.
    if (vm_->contextManager()->contextExistsInitialized(options_.mainContext)) settle(Outcome::Reached);
}

void ClientHost::watchContexts() {
    ContextManager& manager = *vm_->contextManager();
    for (const Text& name : KalvoVM::builtinContextNames()) {
        if (manager.contextExistsInitialized(name.view())) {
            contextUp();
        } else {
            // No failure callback: a built-in context that fails is merely never counted and does
            // not fail the start.
            manager.watchContextInitialization(name, self_.weakly(&ClientHost::contextUp), nullptr);
        }
    }
    const Text main(options_.mainContext);
    if (manager.contextExistsInitialized(main.view())) return;
    manager.watchContextInitialization(main, self_.weakly(&ClientHost::settle, Outcome::Reached, std::string()),
                                       self_.weakly(&ClientHost::mainContextFailed));
}

void ClientHost::mainContextFailed() {
    // Said in the view as the start's other failures are, and on the terminal.
    const std::string text = "the main context " + options_.mainContext + " failed to load";
    application_->addText(Text(text));
    settle(Outcome::Failed, text);
}

// The 27 built-in names give 27 / 3 = 9 steps, which with the three earlier ones make the
// preloader's twelve. Contexts 1 and 2 only count; the third reports. Changing the list of names
// shifts this sum.
void ClientHost::contextUp() {
    if (++contextsUp_ % kContextsPerStep == 0) step("the built-in contexts");
}

void ClientHost::step(std::string what) {
    reached_ = std::move(what);
    preloader_->initProgress();
}

// The first call decides: a failure reported after Reached, or a second failure, leaves outcome,
// text and screen untouched.
void ClientHost::settle(Outcome outcome, std::string failure) {
    if (outcome_ != Outcome::Starting) return;
    outcome_ = outcome;
    failure_ = std::move(failure);
    if (outcome == Outcome::Reached) {
        reached_ = "the main context " + options_.mainContext;
        const auto live = vm_->contextManager()->liveNames().size();
        const std::string version = Mapping::getInstance().scriptsVersion.str();
        screen_->setStatus(options_.mainContext + " is up: " + std::to_string(live) + " contexts, scripts " + version);
        preloader_->initComplete();
        std::cout << "kalvo: main context " << options_.mainContext << " is up; " << live << " contexts live"
                  << std::endl;
    } else {
        screen_->failed();
        std::cerr << "kalvo: start-up failed: " << failure_ << std::endl;
    }
    // Nothing asks for a start room yet, so the GUI's start-up loader goes when start-up is over.
    if (auto gui = Contexts::available(contexts::GuiManager)) {
        // The GUI manager may be unavailable when the start fails early, hence the check around
        // this.
        gui->as<IGuiManager>().hideLoader();
        // Full screen is offered once the client is up (the GUI manager knows where it is not).
        if (outcome == Outcome::Reached) gui->as<IGuiManager>().checkFullscreen();
    }
    // Deferred because settle can run inside start() itself, for instance when KalvoVM's
    // constructor throws. A caller that subscribes right after start() is still told, and the weak
    // binding drops the call if the host has gone by then.
    EventLoop::current().later(self_.weakly(&ClientHost::announceSettled));
}

void ClientHost::announceSettled() {
    settledListeners_.notify();
}

}  // namespace kalvo::app

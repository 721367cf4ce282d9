#include "app/ClientHost.h"

#include <charconv>
#include <iostream>
#include <sstream>

#include "core/context/ContextManager.h"
#include "core/rpc/RPCSettings.h"
#include "core/versioning/Versions.h"
#include "platform/net/HttpClient.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::app {

namespace {

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

int port(std::string_view text, const std::string& rule) {
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > 65535)
        throw Error("--connect: bad port in \"" + rule + "\"");
    return n;
}

}  // namespace

StartupSettings ClientHost::settingsFrom(const AppOptions& options) {
    StartupSettings s;
    for (const auto& [key, value] : options.settings) {
        if (key == "production-domain") s.productionDomain = value;
        else if (key == "production-domain-alt") s.productionDomainAlt = value;
        else if (key == "fixes-domain") s.fixesDomain = value;
        else if (key == "staging-domain") s.stagingDomain = value;
        else if (key == "testing-domain") s.testingDomain = value;
        else if (key == "further-domains") s.furtherDomains = splitList(value);
        else if (key == "file-server-bucket-host") s.fileServerBucketHost = value;
        else if (key == "object-repository-bucket-host") s.objectRepositoryBucketHost = value;
        else if (key == "video-player-host") s.videoPlayerHost = value;
        else if (key == "youtube-hosts") s.youtubeHosts = splitList(value);
        else if (key == "production-avatar-host") s.productionAvatarHost = value;
        else if (key == "fixes-content-host") s.fixesContentHost = value;
        else if (key == "staging-storage-host") s.stagingStorageHost = value;
        else if (key == "environment-web-domain-suffix") s.environmentWebDomainSuffix = value;
        else if (key == "web-host-prefix") s.webHostPrefix = value;
        else if (key == "allow-insecure-grants") {
            if (value != "true" && value != "false") throw Error("allow-insecure-grants: expected true or false");
            s.allowInsecureGrants = value == "true";
        }
        // The channel credentials are the login's; start-up does not use them.
    }
    return s;
}

ClientHost::ClientHost(const AppOptions& options, std::shared_ptr<Stage> stage, std::shared_ptr<PageHost> page)
    : options_(options) {
    Runtime& runtime = Runtime::current();
    HttpClient& http = HttpClient::of(runtime);
    for (const auto& rule : options_.connectTo) {
        std::vector<std::string> parts;
        std::stringstream in(rule);
        std::string part;
        while (std::getline(in, part, ':')) parts.push_back(part);
        if (parts.size() != 4 || parts[0].empty() || parts[2].empty())
            throw Error("--connect: expected HOST:PORT:TOHOST:TOPORT, got \"" + rule + "\"");
        http.addConnectTo(parts[0], port(parts[1], rule), parts[2], port(parts[3], rule));
    }
    if (!options_.clientBase.empty()) Versions::setClientBase(options_.clientBase);
    if (auto word = options_.settings.find("operator-domain-word"); word != options_.settings.end())
        RPCSettings::getInstance().operatorDomainWord = Text(word->second);

    application_ = std::make_shared<Application>(std::move(stage),
                                                 std::map<std::string, std::string>(options_.launchParameters.begin(),
                                                                                    options_.launchParameters.end()),
                                                 std::move(page));
    application_->setUrls(options_.clientBase + "kalvo", options_.clientBase + "kalvo");
    const std::string stores = options_.storesDirectory.empty() ? LocalStores::defaultDirectory() : options_.storesDirectory;
    try {
        application_->setLocalStores(std::make_shared<LocalStores>(stores, runtime.classes()));
    } catch (const std::exception& e) {
        // The client runs without local stores; what needs one reports it.
        application_->addText(Text(std::string("local stores unavailable: ") + e.what()));
    }
}

ClientHost::~ClientHost() = default;

void ClientHost::start() {
    if (options_.manifest.empty()) {
        startVM();
        return;
    }
    manifestLoader_ = std::make_unique<platform::URLLoader>(HttpClient::of(Runtime::current()));
    manifestLoader_->onComplete = [this] {
        Versions::parseVersionManifest(manifestLoader_->text().str());
        startVM();
    };
    manifestLoader_->onIoError = [this](const platform::URLLoaderError& error) {
        // Without a manifest the client's files keep their plain addresses.
        application_->addText(Text("version manifest not loaded: " + error.text));
        startVM();
    };
    manifestLoader_->load(platform::URLRequest(options_.clientBase + options_.manifest));
}

void ClientHost::startVM() {
    vm_ = std::make_unique<KalvoVM>(application_, Text(options_.domainPrefix), settingsFrom(options_));
    auto dispatcher = vm_->preInitialize();
    complete_ = dispatcher->addEventListener(Text("complete"), [this](Event&) { onInitialized(); });
}

void ClientHost::onInitialized() {
    StartParameters parameters;
    parameters.serviceRepositoryUrl = Text(options_.serviceUrl);
    if (!options_.mediaServerUrl.empty()) parameters.mediaServerUrl = Text(options_.mediaServerUrl);
    parameters.defaultLogLevel = options_.logLevel;
    parameters.domain = options_.domain;
    if (!vm_->bootstrap(parameters)) return;
    vm_->startup(Text(options_.mainContext), options_.environment.empty() ? Text() : Text(options_.environment));
    started_ = true;
    std::cout << "kalvo: started; " << vm_->contextManager()->liveNames().size() << " contexts live, main context "
              << options_.mainContext << " loading" << std::endl;
}

}  // namespace kalvo::app

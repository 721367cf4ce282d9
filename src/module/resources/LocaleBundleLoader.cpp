/*
 * Downloads bundle files through the loading queue and turns each one that arrives into a bundle
 * in the registry. Installing creates one loader owned by the runtime and gives the locale manager
 * a weak callback to it. A load is entered in a map that both keeps the download object alive and
 * marks it as under way; success and failure end in the same method, which takes the entry out
 * again.
 */
#include "module/resources/LocaleBundleLoader.h"

#include "core/loader/QueuedURLLoader.h"
#include "core/versioning/Versions.h"
#include "module/resources/KalvoResourceManager.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/resources/PropertiesFile.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.resources.LocaleBundleLoader");
}

}  // namespace

LocaleBundleLoader::LocaleBundleLoader(std::shared_ptr<IQueue> queue) : queue_(std::move(queue)) {}

LocaleBundleLoader::~LocaleBundleLoader() {
    // Entries still in the map are downloads under way; ended ones have already been taken out.
    for (auto& [key, loader] : loads_) loader->close();
}

void LocaleBundleLoader::install(std::shared_ptr<IQueue> queue) {
    Runtime& runtime = Runtime::current();
    // Called for its effect alone: the client has to exist before the runtime takes ownership of
    // the loader.
    HttpClient::of(runtime);
    auto loader = std::make_shared<LocaleBundleLoader>(std::move(queue));
    runtime.own(loader);
    // The callback is kept in the runtime's locale state, so it holds the loader weakly and leaves
    // the runtime as its owner.
    KalvoResourceManager::setBundleLoader(
        platform::weakly(std::weak_ptr<LocaleBundleLoader>(loader), &LocaleBundleLoader::load));
}

std::string LocaleBundleLoader::pathOf(std::string_view folder, std::string_view bundleName, std::string_view locale) {
    // The locale in the file name too: versioned files are addressed by their name alone.
    return std::string(folder) + std::string(locale) + "/" + std::string(bundleName) + "_" + std::string(locale) +
           ".properties";
}

void LocaleBundleLoader::load(ResourceManager& registry, const Text& bundleName, const Text& locale) {
    // For example "fr_FR/shop". Names that come through the locale manager contain no "/", so two
    // different pairs cannot give the same key.
    const std::string key = locale.str() + "/" + bundleName.str();
    if (loads_.contains(key)) return;
    const std::string path = pathOf(KalvoResourceManager::localeFolder().view(), bundleName.view(), locale.view());
    auto loader = std::make_shared<QueuedURLLoader>(queue_);
    // The handlers keep this plain pointer, so the registry has to outlive the download.
    ResourceManager* target = &registry;
    // Registered for the loader's whole life: they reach this only weakly.
    loader
        ->addEventListener(Text(Event::COMPLETE),
                           weakly(this, &LocaleBundleLoader::finished, key, target, bundleName, locale, true))
        .detach();
    // Logs the reason while the event is at hand, then ends the load as failed, which frees its
    // key for a later request.
    loader
        ->addEventListener(
            Text(IOErrorEvent::IO_ERROR),
            [bundleName, locale,
             failed = weakly(this, &LocaleBundleLoader::finished, key, target, bundleName, locale, false)](
                Event& e) mutable {
                logger().warn("locale bundle {0} for {1} could not be loaded: {2}",
                              {Value(bundleName), Value(locale), Value(static_cast<IOErrorEvent&>(e).text)});
                failed();
            })
        .detach();
    // Entered before the request starts, because an event raised during the call must find its
    // entry; finished ignores keys it does not know.
    loads_.emplace(key, loader);
    try {
        loader->load(URLRequest(Versions::getVersionedURL(path)));
    } catch (const std::exception& e) {
        // Without this the failed request would stay marked as under way, and each later load of
        // the same key would return at once.
        loads_.erase(key);
        logger().warn("locale bundle {0} for {1} could not be requested: {2}",
                      {Value(bundleName), Value(locale), Value(Text(e.what()))});
    }
}

void LocaleBundleLoader::finished(const std::string& key, ResourceManager* registry, const Text& bundleName,
                                  const Text& locale, bool ok) {
    auto it = loads_.find(key);
    if (it == loads_.end()) return;
    const auto loader = std::move(it->second);  // held for the call: it is the caller
    // The key is freed before the bundle is added, so listeners that react to the new bundle see
    // this load as over.
    loads_.erase(it);
    if (!ok) return;
    auto bundle = std::make_shared<ResourceBundle>(locale, bundleName);
    for (auto& [name, value] : PropertiesFile::parse(loader->text().view()))
        bundle->set(Text(name), Value(Text(value)));
    // Added only once filled, so listeners that look up texts at this moment find the whole file.
    registry->addResourceBundle(bundle);
}

}  // namespace kalvo

#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/queue/IQueue.h"
#include "platform/ui/resources/ResourceManager.h"

namespace kalvo {

class QueuedURLLoader;

// Fetches the locale bundles a selected locale lacks: the file "<bundle>_<locale>.properties" in
// the folder of that locale under the locale folder ("locale/fr_FR/shop_fr_FR.properties"),
// from the client's own files (versioned when the manifest lists it), through the loading queue.
// A loaded file becomes the bundle of that name and locale in the registry, whose listeners then
// hear that texts changed. A file that cannot be had leaves the texts falling back along the
// locale chain; the next selection of that locale asks again.
class LocaleBundleLoader : public std::enable_shared_from_this<LocaleBundleLoader> {
public:
    explicit LocaleBundleLoader(std::shared_ptr<IQueue> queue);
    ~LocaleBundleLoader();

    // Makes the runtime's loader (after its HTTP client, so its downloads end first) and gives
    // it to the locale manager.
    static void install(std::shared_ptr<IQueue> queue);

    // Starts the download of one bundle for one locale, unless it is under way already.
    void load(ResourceManager& registry, const Text& bundleName, const Text& locale);

    // The path of a bundle's file, below the client's base address.
    static std::string pathOf(std::string_view folder, std::string_view bundleName, std::string_view locale);
    std::size_t loading() const { return loads_.size(); }

private:
    void finished(const std::string& key, ResourceManager* registry, const Text& bundleName, const Text& locale,
                  bool ok);

    std::shared_ptr<IQueue> queue_;
    std::map<std::string, std::shared_ptr<QueuedURLLoader>> loads_;  // by locale and bundle name
};

}  // namespace kalvo

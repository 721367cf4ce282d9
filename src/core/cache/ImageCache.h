#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/cache/Image.h"
#include "core/queue/IQueue.h"

namespace kalvo {

// Makes sure one path is downloaded only once at a time: further requests for a path that is
// still loading attach to the loading image and mirror it. Keeps no picture once it loaded.
class ImageCache {
public:
    // The runtime's one cache, made on first use.
    static ImageCache& getInstance();

    // kalvo_internal: the queue of the downloads; the shared loading queue when unset.
    std::shared_ptr<IQueue> queue() const;
    void setQueue(std::shared_ptr<IQueue> queue) { queue_ = std::move(queue); }

    // A new image of the path, queued or attached to the one that is loading.
    std::shared_ptr<Image> getCachedImage(const Text& path);
    // Drops the path's entry, so the next request downloads again.
    void removeImageFromDictionary(const Text& path);
    bool isLoading(const Text& path) const { return entries_.count(path.str()) != 0; }

    // The broken-image icon of the UI kit; a small drawn box until the kit installs its own.
    std::function<platform::DisplayObjectPtr()> brokenImageFactory;
    platform::DisplayObjectPtr makeBrokenImage() const;

private:
    struct Entry {
        std::shared_ptr<Image> image;
        Subscription loaded;
    };
    void entryLoaded(const std::string& path);

    std::shared_ptr<IQueue> queue_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace kalvo

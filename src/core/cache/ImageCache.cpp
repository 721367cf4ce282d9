/*
 * Hands out a new Image per request and tracks the paths being loaded. The first image of a path
 * gets an entry and joins the queue, and later ones attach to it. entryLoaded removes the entry on
 * success, and a failing Image removes it through removeImageFromDictionary. A null path shares
 * the key of the empty one.
 */
#include "core/cache/ImageCache.h"

#include "core/cache/IImageHost.h"
#include "core/loader/LoaderSettings.h"
#include "platform/display/Shape.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

ImageCache& ImageCache::getInstance() {
    return platform::perRuntime<ImageCache>();
}

std::shared_ptr<IQueue> ImageCache::queue() const {
    return queue_ ? queue_ : LoaderSettings::get().sharedQueue();
}

std::shared_ptr<Image> ImageCache::getCachedImage(const Text& path) {
    auto image = Image::create(path, true);
    std::string key = path.isNull() ? std::string() : path.str();
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry entry{image, {}};
        // The entry lives in this cache, so its subscription ends with it.
        entry.loaded = image->addEventListener(Text(Image::IMAGE_LOADED), [this, key](Event&) { entryLoaded(key); });
        // Stored before the queue gets the image, so a load that ends at once finds its entry to
        // remove.
        entries_.emplace(key, std::move(entry));
        queue()->add(image);
    } else {
        image->attachLoadingImage(it->second.image);
    }
    return image;
}

void ImageCache::entryLoaded(const std::string& path) {
    auto it = entries_.find(path);
    if (it == entries_.end()) return;
    // The copy keeps the image alive past the erase. path is not read after it, since it may
    // belong to the listener that the erase drops.
    std::shared_ptr<Image> image = it->second.image;
    entries_.erase(it);
    auto parent = image->parent();
    if (!parent) return;
    if (auto* host = dynamic_cast<IImageHost*>(parent.get())) host->invalidateSize();
    parent->dispatchEvent(std::make_shared<Event>(Text("updateComplete")));
}

void ImageCache::removeImageFromDictionary(const Text& path) {
    entries_.erase(path.isNull() ? std::string() : path.str());
}

platform::DisplayObjectPtr ImageCache::makeBrokenImage() const {
    if (brokenImageFactory) return brokenImageFactory();
    auto icon = std::make_shared<platform::Shape>();
    icon->setName(Text("BrokenImage"));
    auto& g = icon->graphics();
    g.lineStyle(1, 0x999999);
    g.beginFill(0xFFFFFF);
    g.drawRect(0, 0, 16, 16);
    g.endFill();
    g.lineStyle(1, 0xCC0000);
    g.moveTo(4, 4);
    g.lineTo(12, 12);
    g.moveTo(12, 4);
    g.lineTo(4, 12);
    return icon;
}

}  // namespace kalvo

/*
 * Keeps loaded pictures by group and URL and lets an image take its picture from there. On a hit
 * loadUrl() shows the picture and finishes at once; on a miss the base class loads it, and
 * loaded() stores the result for the next image.
 */
#include "platform/ui/controls/CachedImage.h"

#include "platform/display/Bitmap.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

ImageContentCache& ImageContentCache::getInstance() {
    return of(Runtime::current());
}

ImageContentCache& ImageContentCache::of(Runtime& runtime) {
    return runtime.lazy<ImageContentCache>([] { return std::make_shared<ImageContentCache>(); });
}

BitmapDataPtr ImageContentCache::get(const Text& group, const std::string& url) const {
    // Looks up with find(), so that asking for an unknown group does not create it.
    auto g = groups_.find(group);
    if (g == groups_.end()) return nullptr;
    auto it = g->second.find(url);
    return it == g->second.end() ? nullptr : it->second;
}

void ImageContentCache::put(const Text& group, const std::string& url, BitmapDataPtr picture) {
    // A null picture is ignored, and a second one for the same URL replaces the first.
    if (picture) groups_[group][url] = std::move(picture);
}

std::size_t ImageContentCache::size(const Text& group) const {
    auto g = groups_.find(group);
    return g == groups_.end() ? 0 : g->second.size();
}

void CachedImage::loadUrl(const std::string& url) {
    url_ = url;
    fromCache_ = false;
    if (BitmapDataPtr cached = ImageContentCache::getInstance().get(cacheGroup_, url)) {
        fromCache_ = true;
        show(std::make_shared<Bitmap>(cached, true));
        Image::loaded();
        return;
    }
    Image::loadUrl(url);
}

void CachedImage::loaded() {
    // The source may have changed since loadUrl(); the picture is stored only while it still names
    // that URL.
    bool fromUrl = source().isText() && source().asText().view() == url_;
    if (!fromCache_ && fromUrl && loader())
        if (auto* bitmap = dynamic_cast<Bitmap*>(loader()->content().get()))
            ImageContentCache::getInstance().put(cacheGroup_, url_, bitmap->bitmapData());
    Image::loaded();
}

}  // namespace kalvo::platform

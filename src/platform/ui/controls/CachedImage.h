#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/display/BitmapData.h"
#include "platform/ui/controls/Image.h"

namespace kalvo::platform {

class Runtime;

// Decoded pictures by URL, in named groups (a feature's pictures together, to drop them
// together), shared by the cached images of a runtime.
class ImageContentCache {
public:
    static constexpr const char* kDefaultGroup = "default";

    // The cache of the current runtime, and of a given one.
    static ImageContentCache& getInstance();
    static ImageContentCache& of(Runtime& runtime);

    // Null when the group does not hold the URL.
    BitmapDataPtr get(const Text& group, const std::string& url) const;
    void put(const Text& group, const std::string& url, BitmapDataPtr picture);
    void clearGroup(const Text& group) { groups_.erase(group); }
    void clear() { groups_.clear(); }
    std::size_t size(const Text& group) const;

private:
    std::unordered_map<Text, std::unordered_map<std::string, BitmapDataPtr>> groups_;
};

// An image whose URL pictures come from the cache group named by cacheGroup when it holds
// them, shown at once as a bitmap sharing the cached picture; else they load as usual, and
// a picture that loads joins the group.
class CachedImage : public Image {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& cacheGroup() const { return cacheGroup_; }
    void setCacheGroup(const Text& group) { cacheGroup_ = group; }
    // Whether the content shown came from the cache.
    bool fromCache() const { return fromCache_; }

protected:
    void loadUrl(const std::string& url) override;
    void loaded() override;

private:
    Text cacheGroup_{ImageContentCache::kDefaultGroup};
    std::string url_;
    bool fromCache_ = false;
};

using CachedImagePtr = std::shared_ptr<CachedImage>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::CachedImage;
using platform::CachedImagePtr;
using platform::ImageContentCache;
}  // namespace kalvo

/*
 * Hands out queued pictures of the shared image cache and gives that cache the factory for its
 * broken picture.
 */
#include "uikit/view/images/QueuedPicture.h"

#include "core/cache/ImageCache.h"
#include "uikit/view/images/KitArt.h"

namespace kalvo {

platform::DisplayObjectPtr makeQueuedPicture(const Text& url) {
    return ImageCache::getInstance().getCachedImage(url);
}

void installBrokenImage() {
    ImageCache::getInstance().brokenImageFactory = [] { return std::make_shared<BrokenImage>(); };
}

}  // namespace kalvo

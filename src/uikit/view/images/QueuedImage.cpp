/*
 * Sends sources to the framework's image in two ways: one class swaps a text for a queued picture
 * of its versioned address, the other swaps a class factory for the URL it names.
 */
#include "uikit/view/images/QueuedImage.h"

#include "core/versioning/Versions.h"
#include "platform/log/Log.h"
#include "platform/value/Error.h"
#include "uikit/model/ClassFactory.h"
#include "uikit/view/images/QueuedPicture.h"

namespace kalvo {

std::string QueuedImage::resourceUrl(std::string_view path) {
    std::string p(path);
    // The token is removed wherever it first stands: "${resourceBase}icons/a.png" becomes
    // "icons/a.png".
    if (auto at = p.find(RESOURCE_BASE_TOKEN); at != std::string::npos)
        p.erase(at, std::char_traits<char>::length(RESOURCE_BASE_TOKEN));
    return Versions::getVersionedResourcePath(p);
}

void QueuedImage::setSource(const Value& v) {
    if (strictEquals(v, source_)) return;
    const Value old = source_;
    source_ = v;
    if (v.isText()) {
        platform::Image::setSource(
            Value(std::static_pointer_cast<Object>(makeQueuedPicture(Text(resourceUrl(v.asText().view()))))));
    } else {
        platform::Image::setSource(v);
    }
    // Announced last, so a listener already finds the new source and picture in place.
    dispatchPropertyChange(Text("source"), old, v);
}

// --- ResourceImage

void ResourceImage::setSource(const Value& v) {
    Value shown = v;
    try {
        if (auto factory = v.as<ClassFactory>()) {
            const Value url = factory->imgUrl();
            // A factory that names no new picture leaves the one shown.
            if (!url.isText() || url.asText() == imageUrl_) return;
            imageUrl_ = url.asText();
            platform::Image::setSource(url);
            return;
        }
    } catch (const std::exception& e) {
        Log::instance()
            .getLogger("com.kalvo.uikit.ResourceImage")
            ->debug("source not understood: {0}", {Value(Text(e.what()))});
    }
    // Forgetting the URL lets a factory with that same URL show its picture again later. A source
    // that threw above also ends here and is passed on unchanged.
    imageUrl_ = Text();
    platform::Image::setSource(shown);
}

}  // namespace kalvo

#pragma once

#include <memory>

#include "core/cache/IImageHost.h"
#include "platform/ui/controls/Image.h"

namespace kalvo {

// An image by resource path: a text source (its first "${resourceBase}" removed, the rest made
// the versioned resource address) shows the queued picture of the shared image cache, which
// loads through the loading queue with a progress box (none when showLoader is false), makes
// later requests of the path wait for the first, and shows the broken picture on failure.
// Any other source goes to the framework's image as it is. source() is the value set, not the
// picture shown; a change is announced with "propertyChange" for "source".
class QueuedImage : public platform::Image, public IImageHost {
public:
    static constexpr const char* RESOURCE_BASE_TOKEN = "${resourceBase}";

    QueuedImage() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& source() const { return source_; }
    void setSource(const Value& v);
    bool showLoader() const override { return showLoader_; }
    void setShowLoader(bool v) { showLoader_ = v; }

    // What the cache's picture asks of the control that holds it.
    bool isQueuedImage() const override { return true; }
    void invalidateProperties() override { platform::Image::invalidateProperties(); }
    void invalidateSize() override { platform::Image::invalidateSize(); }
    void invalidateDisplayList() override { platform::Image::invalidateDisplayList(); }

    // The address a text source loads from.
    static std::string resourceUrl(std::string_view path);

private:
    Value source_;
    bool showLoader_ = true;
};

using QueuedImagePtr = std::shared_ptr<QueuedImage>;

// An image whose class factories name their picture by "imgUrl": such a factory shows that URL
// (once: the same URL again changes nothing); a factory without one is ignored and the image
// keeps what it shows. Any other source goes to the framework's image as it is.
class ResourceImage : public platform::Image {
public:
    ResourceImage() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setSource(const Value& v);
    const Text& imageUrl() const { return imageUrl_; }

private:
    Text imageUrl_;
};

using ResourceImagePtr = std::shared_ptr<ResourceImage>;

}  // namespace kalvo

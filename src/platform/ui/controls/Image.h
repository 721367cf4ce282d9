#pragma once

#include <memory>
#include <string>

#include "platform/media/Loader.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo::platform {

// Shows a picture from its source: a URL (text that names no class), loaded by a Loader;
// a class, or the name of one, instantiated; a display object as it is; or a Loader, shown
// once it has content. The content is scaled to the component's size when scaleContent is
// on, keeping its proportions when maintainAspectRatio is on (both are by default), and
// measures at its own size.
//
// A load dispatches "complete" when the picture is there. A failed load dispatches
// "ioError" (or "securityError") and shows the style "brokenImageSkin" (a class, class name
// or display object), or nothing when the style is not set.
class Image : public UIComponent {
public:
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* IO_ERROR = "ioError";
    static constexpr const char* SECURITY_ERROR = "securityError";

    Image();
    ~Image() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& source() const { return source_; }
    void setSource(const Value& source);
    // Loads the source again (after a failure, say).
    void load();

    // The settings a URL source is loaded under (null: the loader's defaults).
    const LoaderContextPtr& loaderContext() const { return loaderContext_; }
    void setLoaderContext(LoaderContextPtr context) { loaderContext_ = std::move(context); }

    bool scaleContent() const { return scaleContent_; }
    void setScaleContent(bool v);
    bool maintainAspectRatio() const { return maintainAspectRatio_; }
    void setMaintainAspectRatio(bool v);

    // What is shown: the loader, the instance, the display object or the broken skin.
    const DisplayObjectPtr& content() const { return content_; }
    // The loader of a URL or Loader source; null for other sources.
    const LoaderPtr& loader() const { return loader_; }
    bool isBroken() const { return broken_; }
    // The content's own size, unscaled; 0 before there is content.
    double contentWidth() const;
    double contentHeight() const;

    void styleChanged(const Text& name) override;

protected:
    void measure() override;
    void updateDisplayList(double w, double h) override;

    // The loader a URL loads into; subclasses load through others.
    virtual LoaderPtr makeLoader();
    // A URL source: starts its load (a subclass may answer from elsewhere).
    virtual void loadUrl(const std::string& url);
    // Shows a display object as the content (null: none).
    void show(DisplayObjectPtr content);
    // Watches a loader for its completion or failure.
    void watch(const LoaderPtr& loader);
    virtual void loaded();
    void failed(Event& e);

private:
    Value source_;
    DisplayObjectPtr content_;
    LoaderPtr loader_;
    LoaderContextPtr loaderContext_;
    bool scaleContent_ = true;
    bool maintainAspectRatio_ = true;
    bool broken_ = false;
    Subscription complete_, ioError_, securityError_;
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::Image;
using platform::ImagePtr;
}  // namespace kalvo

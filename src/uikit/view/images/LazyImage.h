#pragma once

#include <memory>

#include "platform/ui/controls/Image.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// The kit's image for pictures that arrive after it is made. Its source may be a loader that
// is still loading, a class, a display object, a URL, or a class factory with an "imgUrl"
// (which stands for that URL). It shows what it can as soon as it can and then sends
// "imageLoaded"; a loader that fails shows the style "brokenImageSkin". An art class that
// cannot be made is reported to the server log and left to the framework's image.
//
// source() is the value last given (after the factory's translation), never what is shown:
// after "imageLoaded" a caller reads its loader back from it.
class LazyImage : public platform::Image {
public:
    static constexpr const char* IMAGE_LOADED = "imageLoaded";
    static constexpr const char* LOG_FAULT_CODE = "Error.SetLazyImageSource";
    static constexpr const char* LOG_SHORT_MESSAGE = "Error at setting LazyImage source";

    LazyImage();
    ~LazyImage() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& src() const { return src_; }
    // Only stores the value; nothing is shown.
    void setSrc(Value v) { src_ = std::move(v); }
    const Value& source() const { return src_; }
    void setSource(const Value& v);

    // Whether a class is timeline artwork: the kit's asset clip or the framework's clip
    // component, or a class whose immediate base is one of them.
    static bool isTimelineClipClass(const ClassInfo& cls);

protected:
    // The display step: makes an art class (other than the broken-picture class, unless that
    // is timeline artwork), wraps a timeline clip in a plain container, and gives the result
    // to the framework's image.
    virtual void displaySource(const Value& x);
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void watchLoader(const std::shared_ptr<platform::Loader>& loader);
    void stopWatchingLoader();
    void shown();
    void reportFailedClass(const ClassInfo& cls, const std::string& error);

    Value src_;
    std::vector<Subscription> loaderEvents_;
};

using LazyImagePtr = std::shared_ptr<LazyImage>;

// A lazy image that loads URLs into a new child code domain (recorded only: loaded bytes are
// pictures, never code) and carries the tooltip that the forced tooltip manager shows.
class LazyQueuedImage : public LazyImage {
public:
    static constexpr const char* TOOL_TIP_CHANGED = "toolTipChanged";

    LazyQueuedImage() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& mobileForcedToolTip() const { return mobileForcedToolTip_; }
    // Stored, registered with the forced tooltip manager and announced with "toolTipChanged",
    // every time, also for the same text.
    void setMobileForcedToolTip(const Text& t);

protected:
    void displaySource(const Value& x) override;

private:
    Text mobileForcedToolTip_;
};

using LazyQueuedImagePtr = std::shared_ptr<LazyQueuedImage>;

}  // namespace kalvo

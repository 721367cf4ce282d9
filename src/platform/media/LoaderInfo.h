#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/events/EventDispatcher.h"

namespace kalvo::platform {

class Loader;

// What a Loader reports about its download and content. Events dispatched here: "open",
// "httpStatus" (HTTPStatusEvent), "progress" (ProgressEvent), "init", "complete", "ioError"
// (IOErrorEvent), "unload" (when loaded content is removed).
class LoaderInfo : public EventDispatcher {
public:
    static constexpr const char* OPEN = "open";
    static constexpr const char* INIT = "init";
    static constexpr const char* UNLOAD = "unload";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::string& url() const noexcept { return url_; }
    uint64_t bytesLoaded() const noexcept { return bytesLoaded_; }
    uint64_t bytesTotal() const noexcept { return bytesTotal_; }
    // "image/png", "image/jpeg", "image/gif", or Loader::kMovieContentType for a clip read by the
    // movie reader; empty until content is there.
    const std::string& contentType() const noexcept { return contentType_; }
    // Whether the content lets its parent reach into it. Without cross-domain rules here,
    // pictures always do; the field stays so callers keep their branch for content that does not.
    bool childAllowsParent() const noexcept { return childAllowsParent_; }
    void setChildAllowsParent(bool allows) noexcept { childAllowsParent_ = allows; }
    DisplayObjectPtr content() const { return content_; }
    std::shared_ptr<Loader> loader() const { return loader_.lock(); }

private:
    friend class Loader;

    std::string url_;
    uint64_t bytesLoaded_ = 0;
    uint64_t bytesTotal_ = 0;
    std::string contentType_;
    bool childAllowsParent_ = true;
    DisplayObjectPtr content_;
    std::weak_ptr<Loader> loader_;
};

using LoaderInfoPtr = std::shared_ptr<LoaderInfo>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::LoaderInfo;
using platform::LoaderInfoPtr;
}  // namespace kalvo

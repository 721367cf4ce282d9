#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/sharedVideo/model/FlickrPhoto.h"
#include "platform/events/EventDispatcher.h"

namespace kalvo {

namespace platform {
class URLLoader;
}

// Resolves a photo link to the address of the photo's picture file through the photo service's
// information request, and announces each success as a bubbling "kalvoFlickrEvent"; failures
// are not announced. One request channel: a new link replaces the request that runs.
class VideoFlickrParser : public EventDispatcher {
public:
    static constexpr const char* PATH = "/services/rest/";

    VideoFlickrParser();
    ~VideoFlickrParser() override;

    void parseFlickrUrl(const Text& link);
    void dispose();

    // The last segment after the photo service domain that reads as a decimal number other
    // than 0, without leading zeros; none when no segment does (or the domain is missing).
    static std::optional<std::string> photoId(std::string_view link, std::string_view serviceDomain);
    // The photo of an "ok" answer, or the service's error; a document with a DTD or entity
    // declarations is refused as unreadable (nullptr, error -1).
    static std::shared_ptr<FlickrPhoto> readAnswer(std::string_view xml, FlickrError& error);
    static std::string pictureUrl(const FlickrPhoto& photo, std::string_view fileDomain);

private:
    void loaded();

    std::shared_ptr<platform::URLLoader> loader_;
    std::vector<Subscription> listening_;
    bool disposed_ = false;
};

}  // namespace kalvo

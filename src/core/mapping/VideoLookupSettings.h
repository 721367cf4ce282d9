#pragma once

#include <string>

namespace kalvo {

// Where pasted video and photo links are looked up, and the link domains recognised in them:
// deployment settings. The API keys have no built-in value; without one the services refuse
// the look-up, which the client shows as a failed look-up.
struct VideoLookupSettings {
    // The video data API (video list resource), reached over https.
    std::string videoDataHost = "www.googleapis.com";
    std::string videoDataKey;
    // The photo REST API, reached over https.
    std::string photoApiHost = "api.flickr.com";
    std::string photoApiKey;
    // The domain under which the photo service names its picture hosts ("farm<n>.<domain>").
    std::string photoFileDomain = "staticflickr.com";
    // The video service's short-link domain and the photo service's page domain.
    std::string videoShortLinkDomain = "youtu.be";
    std::string photoServiceDomain = "flickr.com";
    // The longest video (seconds) a user without the broadcast right may request.
    int maxUncheckedDurationSeconds = 15 * 60;
};

}  // namespace kalvo

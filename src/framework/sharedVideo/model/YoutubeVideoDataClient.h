#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/EventDispatcher.h"

namespace kalvo {

class VideoData;
namespace platform {
class URLLoader;
}

// Looks one video id up at the video data API and announces "videoDataSuccess" (with the
// caller's token) or "videoDataFault" (with the restriction code). Made per look-up.
class YoutubeVideoDataClient : public EventDispatcher {
public:
    static constexpr const char* PATH = "/youtube/v3/videos";

    explicit YoutubeVideoDataClient(bool checkDuration = false);
    ~YoutubeVideoDataClient() override;

    // The user's region label (the own profile's ip, "DE" when it has none); it goes only into
    // the debug record.
    Text restriction;

    // The adult-room flag has no effect on the look-up.
    void getVideoData(Text videoId, Value token = Value::null(), bool adultRoom = false);

    // Every byte outside the unreserved set written as %XX, so a pasted id cannot add query keys.
    static std::string percentEncoded(std::string_view text);

private:
    void loaded();
    void failed();
    void announce(const std::shared_ptr<VideoData>& data);
    void stopListening();
    void sendRestrictedRecord(const VideoData& data) const;

    bool checkDuration_;
    Value token_;
    std::string requestBase_;
    std::shared_ptr<platform::URLLoader> loader_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo

#pragma once

#include <memory>

#include "framework/sharedVideo/model/VideoData.h"
#include "platform/events/Event.h"

namespace kalvo {

// A video look-up found a playable video; the token is the caller's, untouched.
class YoutubeVideoDataSuccessEvent : public Event {
public:
    static constexpr const char* VIDEO_DATA_SUCCESS = "videoDataSuccess";

    YoutubeVideoDataSuccessEvent(std::shared_ptr<VideoData> videoData, Value token)
        : Event(Text(VIDEO_DATA_SUCCESS)), videoData(std::move(videoData)), token(std::move(token)) {}
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<YoutubeVideoDataSuccessEvent>(videoData, token);
    }

    std::shared_ptr<VideoData> videoData;
    Value token;
};

}  // namespace kalvo

#pragma once

#include <memory>

#include "platform/events/ErrorEvent.h"

namespace kalvo {

// A video look-up refused the video or failed; the reason code is also the event's text.
class YoutubeVideoDataFaultEvent : public ErrorEvent {
public:
    static constexpr const char* VIDEO_DATA_FAULT = "videoDataFault";

    explicit YoutubeVideoDataFaultEvent(Text reasonCode = Text(""))
        : ErrorEvent(Text(VIDEO_DATA_FAULT), reasonCode), reasonCode(std::move(reasonCode)) {}
    std::shared_ptr<Event> clone() const override { return std::make_shared<YoutubeVideoDataFaultEvent>(reasonCode); }

    Text reasonCode;
};

}  // namespace kalvo

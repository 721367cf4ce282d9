#pragma once

#include <memory>

#include "framework/sharedVideo/model/WebcamParam.h"
#include "platform/events/Event.h"

namespace kalvo {

// A user's request from a screen's controls or link window (or the service client's note that
// the own video waits in the queue) to the screen's owner; the request is in subType.
class VideoControlEvent : public Event {
public:
    static constexpr const char* VIDEO_CONTROL_EVENT = "VideoControlEvent";

    static constexpr const char* PLAYLIST = "playlist";
    static constexpr const char* SHOW_ENTER_URL = "showEnterUrl";
    static constexpr const char* PLAY_URL = "playUrl";
    // One sub-type under two names: the screen's power switch.
    static constexpr const char* PAUSE_VIDEO = "pauseVideo";
    static constexpr const char* POWER_OFF_VIDEO = PAUSE_VIDEO;
    static constexpr const char* GET_CONTROL = "getControl";
    static constexpr const char* GET_MASTER_CONTROL = "getMasterControl";
    static constexpr const char* RELEASE = "release";
    static constexpr const char* RELEASE_MASTER = "releaseMaster";
    static constexpr const char* CANCEL = "cancel";
    static constexpr const char* CANCEL_MASTER = "cancelMaster";
    static constexpr const char* RELOAD_EPG = "reloadEpg";
    static constexpr const char* WEBCAM = "webcam";
    static constexpr const char* WEBCAM_MASTER = "webcamMaster";
    static constexpr const char* RESET_SCREEN = "resetScreen";
    static constexpr const char* SHOW_YOUR_VIDEO = "showYourVideo";
    static constexpr const char* DEQUEUE_VIDEO = "dequeueVideo";
    static constexpr const char* OPEN_YOUTUBE = "openYoutube";
    static constexpr const char* RECONNECT = "reconnect";

    explicit VideoControlEvent(Text type, Text subType = Text(""), bool bubbles = false, bool cancelable = false,
                               Text url = Text(""), std::shared_ptr<WebcamParam> params = nullptr)
        : Event(std::move(type), bubbles, cancelable),
          subType(std::move(subType)),
          url(std::move(url)),
          params(std::move(params)) {}

    std::shared_ptr<Event> clone() const override {
        return std::make_shared<VideoControlEvent>(type(), subType, bubbles(), cancelable(), url, params);
    }

    Text subType;
    Text url;
    std::shared_ptr<WebcamParam> params;
};

}  // namespace kalvo

/*
 * Defines the event through which a screen's service client hands pushed room messages to its
 * listeners. The event type is the channel a listener registers on, while the response type says
 * which message came and the response object carries its data. A listener therefore registers once
 * and branches on responseType().
 */
#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace kalvo {

// The news a screen's service client turns the service's pushed messages into.
class VideoResponseEvent : public Event {
public:
    // Sender and listener must use this text exactly as spelled here, since events are matched by
    // it.
    static constexpr const char* KALVO_VIDEOROOM_RESPONSE = "kalvoVideoRoomResonse";
    static constexpr const char* KALVO_RED5_RESPONSE = "kalvoRed5Resonse";  // nothing sends it

    // From here on the values are response types; registering a listener under one of them would
    // hear nothing from VideoRoomBlazeProxy, which sends them inside KALVO_VIDEOROOM_RESPONSE.
    static constexpr const char* ONVIDEO_SET = "videoSet";
    static constexpr const char* ON_PLAY = "onPlay";
    static constexpr const char* ONRED5_VIDEOSTOP = "onVideostop";
    static constexpr const char* ONVIDEO_UNSET = "videoUnset";
    static constexpr const char* ONVIDEO_ROOM_LOCKED = "videoRoomLocked";
    static constexpr const char* ONVIDEO_ROOM_TEMPLATE_LOCKED = "videoRoomTemplateLocked";
    static constexpr const char* ONVIDEO_ROOM_UNLOCKED = "videoRoomUnLocked";
    static constexpr const char* ONVIDEO_ROOM_TEMPLATE_UNLOCKED = "videoRoomTemplateUnLocked";
    static constexpr const char* ONVIDEO_ROOM_RESERVED = "onVideoRoomReserved";
    static constexpr const char* ONVIDEO_ROOM_UNRESERVED = "onVideoRoomUnreserved";
    static constexpr const char* ON_CONFIG_STORED = "onConfigStored";
    // Defined for completeness; nothing sends them.
    static constexpr const char* ONWEBCAM_RESULT = "onWebcam_result";
    static constexpr const char* ONSTART_CALL = "onStartCall";
    static constexpr const char* ONYOUTUBE_VIDEOSET = "onYoutubevideoSet";
    static constexpr const char* EMPTY = "";

    VideoResponseEvent(Text type, Text responseType, std::shared_ptr<Object> responseObject, bool bubbles = true,
                       bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable),
          responseType_(std::move(responseType)),
          responseObject_(std::move(responseObject)) {}

    const Text& responseType() const { return responseType_; }
    const std::shared_ptr<Object>& responseObject() const { return responseObject_; }

    // The copy shares responseObject_ with the original, so a change made to the payload through
    // one event shows in the other.
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<VideoResponseEvent>(type(), responseType_, responseObject_, bubbles(), cancelable());
    }

private:
    Text responseType_;
    std::shared_ptr<Object> responseObject_;
};

}  // namespace kalvo

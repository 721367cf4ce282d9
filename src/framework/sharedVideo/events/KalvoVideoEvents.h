/*
 * Carries news about a screen as an event whose notification says what happened, with a video id
 * and a free content value beside it. The string constants after the first are values for that
 * notification, not event types. VideoCommands picks some of them for typed words; the event
 * itself does not check that a notification is one of them. The three fields have getters but no
 * setters, and clone passes them on with the type and flags.
 */
#pragma once

#include <memory>

#include "platform/events/Event.h"
#include "platform/value/Value.h"

namespace kalvo {

// What happened at a screen: one event type, the kind of news in notification.
class KalvoVideoEvents : public Event {
public:
    static constexpr const char* KALVO_VIDEO_EVENT = "kalvoVideo";

    // VideoCommands returns this for an accepted link, or the template form below when the screen
    // is in master mode.
    static constexpr const char* REQUEST_VIDEO = "requestVideo";
    static constexpr const char* REQUEST_TEMPLATE_VIDEO = "requestTemplateVideo";
    static constexpr const char* READY2PLAY = "ready2play";
    // Some values differ from their names in more than letter case, as "StopPressed" does here, so
    // refer to the constant instead of deriving the string from its name.
    static constexpr const char* ONSTOP_PRESSED = "StopPressed";
    static constexpr const char* CONNECTED = "connected";
    static constexpr const char* DISCONNECTED = "disconnected";
    static constexpr const char* VIDEO_STOPPED = "videoStopped";
    static constexpr const char* VIDEO_PAUSED = "videoPaused";
    static constexpr const char* VIDEO_POSITIONED = "videoPositioned";
    // The typed word "cancel" leads here and "cancelMaster" to the template form; only the first
    // is held back by the template lock.
    static constexpr const char* ADMIN_STOPP = "adminStopp";
    static constexpr const char* ADMIN_STOPP_TEMPLATE = "adminStoppTemplate";
    static constexpr const char* ADMIN_CONTROL = "adminControl";
    static constexpr const char* ADMIN_CONTROL_TEMPLATE = "adminControlTemplate";
    static constexpr const char* ADMIN_RELEASE = "adminRelease";
    static constexpr const char* ADMIN_RELEASE_TEMPLATE = "adminReleaseTemplate";
    static constexpr const char* PLAY_IMMEDIATELY = "playImmediatlely";
    static constexpr const char* ERROR_NOT_FOUND = "errorNotFound";
    static constexpr const char* ERROR_NOT_ALLOWED = "errorNotAllowed";
    static constexpr const char* ERROR_VIDEO_DEFAULT = "errorVideoDefault";
    static constexpr const char* REQUEST_WEBCAM = "request_webcam";
    // This and the template form below are the two notifications for which VideoCommands also
    // fills in stream settings.
    static constexpr const char* INIT_WEBCAM = "init_webcam";
    static constexpr const char* INIT_TEMPLATE_WEBCAM = "initTemplateWebcam";
    static constexpr const char* RELOAD_EPG = "reload_epg";
    static constexpr const char* RESET_SCREEN = "reset_screen";
    static constexpr const char* WEBCAM_ERROR = "webcam_error";
    static constexpr const char* ONRESUME_PRESSED = "onResumePressed";
    static constexpr const char* VIDEO_ROOM_INFO = "video_room_info";
    static constexpr const char* ONPOWER_OFF_PRESSED = "onPowerOffPressend";
    static constexpr const char* ONPOWER_ON_PRESSED = "onPowerOnPressend";
    static constexpr const char* EMPTY = "";
    // Defined for completeness; nothing sends or handles them.
    static constexpr const char* VIDEO_CONNECTED = "video_connected";
    static constexpr const char* VIDEO_INIT = "videoInit";
    static constexpr const char* WEBCAM_READY = "webcam_ready";
    static constexpr const char* ON_MUTE_PRESSED = "onMutePressed";
    static constexpr const char* ON_UNMUTE_PRESSED = "onUnMutePressed";

    // A null notification is replaced, so notification() does not return null after construction.
    // VideoCommands uses null for "nothing happens", and that meaning is lost once the text is in
    // an event: test for null before building one. Bubbling is off unless asked for.
    explicit KalvoVideoEvents(Text type, Text notification = Text(""), bool bubbles = false, bool cancelable = false,
                              double videoId = 0, Value content = Value::null())
        : Event(std::move(type), bubbles, cancelable),
          notification_(notification.isNull() ? Text("") : std::move(notification)),
          videoId_(videoId),
          content_(std::move(content)) {}

    const Text& notification() const { return notification_; }
    double videoId() const { return videoId_; }
    const Value& content() const { return content_; }

    // A field added to this class must be passed on here too, or clones will carry its default.
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<KalvoVideoEvents>(type(), notification_, bubbles(), cancelable(), videoId_, content_);
    }

private:
    Text notification_;
    double videoId_;
    Value content_;
};

}  // namespace kalvo

#pragma once

#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

class WebcamParam;

namespace platform {
class Sprite;
}

// A screen's player as its controller drives it. The player never talks to the video service:
// it answers with video events (ready to play, play now, stopped, webcam requested or failed),
// which the controller turns into service requests.
class IVideoScreen {
public:
    // Plain events of the progressive connection, raised on the display.
    static constexpr const char* CONNECTED = "connected";
    static constexpr const char* DISCONNECTED = "disconnected";
    // Content is always presented at this size.
    static constexpr double PRESENTATION_WIDTH = 440;
    static constexpr double PRESENTATION_HEIGHT = 330;

    virtual ~IVideoScreen() = default;

    // The player as it goes into the display list; its video events are raised there.
    virtual std::shared_ptr<platform::Sprite> display() = 0;
    // Whether the video plays from an RTMP stream (a live one ends without a "done").
    virtual bool isRtmpStream() const = 0;
    // The camera and stream settings of the next broadcast or relay.
    virtual void setWebcamParams(std::shared_ptr<WebcamParam> params) = 0;

    virtual void reconnectStream() = 0;
    virtual void pauseStream() = 0;
    virtual void pauseVideo() = 0;
    virtual void stopVideo() = 0;
    virtual void initWebCam(Text hostUrl) = 0;
    virtual void resume() = 0;
    virtual void close() = 0;
    virtual void unPauseVideo() = 0;
    virtual void load() = 0;
    virtual void dispose() = 0;
    // Fractions from 0 to 1, or -1 while unknown.
    virtual double getPercentLoaded() = 0;
    virtual double getPercentPlayed() = 0;
    virtual void mute() = 0;
    virtual void unMute() = 0;
    virtual bool isMuted() = 0;
    // The shared play position in milliseconds; setting it may reposition the stream.
    virtual double playTime() const = 0;
    virtual void setPlayTime(double ms) = 0;
    // The position that came with the last play order, in milliseconds.
    virtual void setStartOffset(double ms) = 0;
    virtual double volume() const = 0;
    virtual void setVolume(double volume) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setY(double y) = 0;
    virtual double width() const = 0;
    virtual void setWidth(double width) = 0;
    virtual void setHeight(double height) = 0;
};

}  // namespace kalvo

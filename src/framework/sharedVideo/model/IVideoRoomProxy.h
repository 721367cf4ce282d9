#pragma once

#include <cstdint>
#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

class VideoScreenState;
class VideoType;

// A screen's client of the room's video service.
class IVideoRoomProxy {
public:
    virtual ~IVideoRoomProxy() = default;

    // The state the client reads (room, screen, current video) and whose queue fields it writes.
    virtual std::shared_ptr<VideoScreenState> videoScreenState() const = 0;
    virtual void setVideoScreenState(std::shared_ptr<VideoScreenState> state) = 0;
    // Kept for the owner; the client does not use it.
    virtual Value client() const = 0;
    virtual void setClient(Value client) = 0;

    virtual void connect() = 0;
    virtual void disconnect() = 0;
    virtual void enqueueVideo(Text id, std::shared_ptr<VideoType> kind, Text title = Text(), int32_t duration = -1) = 0;
    virtual void requestTemplateVideo(Text id, std::shared_ptr<VideoType> kind, Text title = Text(),
                                      int32_t duration = -1) = 0;
    virtual void getVideoScreenConfig() = 0;
    // The four below send the state's current video id, whatever is passed.
    virtual void ready2Play(double videoId) = 0;
    virtual void videoDone(double videoId) = 0;
    virtual void videoStopAll(double videoId) = 0;
    virtual void videoStopMaster(double videoId) = 0;
    virtual void lockVideoRoom() = 0;
    virtual void lockMasterVideoRoom() = 0;
    virtual void unlockVideoRoom() = 0;
    virtual void unlockMasterVideoRoom() = 0;
    // "streamUrl", "app", "server", "id", "isLive".
    virtual void requestWebcam(std::shared_ptr<Object> webcam) = 0;
    virtual void requestMasterWebcam(Text streamUrl) = 0;
    virtual void resetVideoScreen() = 0;
    virtual void reloadEpg() = 0;
    virtual void dispose() = 0;
};

}  // namespace kalvo

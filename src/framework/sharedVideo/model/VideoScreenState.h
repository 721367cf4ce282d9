#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/sharedVideo/model/VideoClientUserData.h"
#include "framework/sharedVideo/model/VideoInfo.h"
#include "platform/events/EventDispatcher.h"

namespace kalvo {

class VideoScreenMode;

// The observable model of one video screen, shared by its owner, service client, player,
// controls and link window. Writes of the announced properties send one "propertyChange"
// update event when the value changes (compared by identity); client data, reservation,
// broadcaster and preparing flags change silently and are seen at the next read.
class VideoScreenState : public EventDispatcher {
public:
    static constexpr const char* CONNECTING = "connecting";
    static constexpr const char* INITIALIZED = "initialized";
    static constexpr const char* UNSTARTED = "unstarted";
    static constexpr const char* BUFFERING = "buffering";
    static constexpr const char* PLAYING = "playing";
    static constexpr const char* PAUSED = "paused";
    static constexpr const char* POWER_OFF = "powerOff";
    static constexpr const char* WAIT_FOR_VIDEO_END = "waitForVideoEnd";
    static constexpr const char* PLAY_ERROR = "playError";
    static constexpr const char* ENDED = "ended";
    static constexpr const char* ERROR = "error";
    static constexpr const char* ERROR_MESSAGE = "errorMessage";  // the controls' error view, not a state

    VideoScreenState();

    const Text& videoState() const { return videoState_; }
    void setVideoState(Text value);
    const std::shared_ptr<sharedvideo::VideoInfo>& videoInfo() const { return videoInfo_; }
    void setVideoInfo(std::shared_ptr<sharedvideo::VideoInfo> value);
    double videoId() const { return videoId_; }
    void setVideoId(double value);
    // VideoType entries; null after dispose.
    const std::shared_ptr<Array>& allowedTypes() const { return allowedTypes_; }
    void setAllowedTypes(std::shared_ptr<Array> value);
    const std::shared_ptr<VideoScreenMode>& videoScreenMode() const { return videoScreenMode_; }
    void setVideoScreenMode(std::shared_ptr<VideoScreenMode> value);
    bool isPaused() const { return isPaused_; }
    void setIsPaused(bool value);
    bool isTemplateLocked() const { return isTemplateLocked_; }
    void setIsTemplateLocked(bool value);
    bool isModerated() const { return isModerated_; }
    void setIsModerated(bool value);
    const Text& moderator() const { return moderator_; }
    void setModerator(Text value);
    int32_t moderatorProfileId() const { return moderatorProfileId_; }
    void setModeratorProfileId(int32_t value);
    bool isUrlEnabled() const { return isUrlEnabled_; }
    void setIsUrlEnabled(bool value);
    // True first clears the queue fields (each announced), then announces itself.
    bool masterMode() const { return masterMode_; }
    void setMasterMode(bool value);
    bool userQueuedVideo() const { return userQueuedVideo_; }
    void setUserQueuedVideo(bool value);
    int32_t queuedVideoIndex() const { return queuedVideoIndex_; }
    void setQueuedVideoIndex(int32_t value);
    const Text& queuedVideoTitle() const { return queuedVideoTitle_; }
    void setQueuedVideoTitle(Text value);

    // Not announced.
    std::shared_ptr<VideoClientUserData> videoClientUserData;
    bool isReserved = true;
    bool isBroadcaster = false;
    bool isPreparingVideo = false;

    // An entry of allowedTypes has the kind value name ("WEBCAM").
    bool hasAllowedType(std::string_view name) const;
    void dispose();

private:
    // Stores and announces a changed value; false when it was the same.
    template <class T>
    bool change(T& field, T value, const char* name);

    Text videoState_{INITIALIZED};
    std::shared_ptr<sharedvideo::VideoInfo> videoInfo_;
    double videoId_ = 0;
    std::shared_ptr<Array> allowedTypes_;
    std::shared_ptr<VideoScreenMode> videoScreenMode_;
    bool isPaused_ = false;
    bool isTemplateLocked_ = false;
    bool isModerated_ = true;
    Text moderator_{""};
    int32_t moderatorProfileId_ = -1;
    bool isUrlEnabled_ = false;
    bool masterMode_ = false;
    bool userQueuedVideo_ = false;
    int32_t queuedVideoIndex_ = -1;
    Text queuedVideoTitle_;
};

}  // namespace kalvo

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/queue/IQueue.h"
#include "framework/sharedVideo/model/VideoMedia.h"
#include "framework/sharedVideo/model/VideoScreenState.h"
#include "framework/sharedVideo/model/WebcamParam.h"
#include "framework/sharedVideo/view/IVideoScreen.h"
#include "platform/display/Sprite.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class QueuedLoader;

// The persistence strategy of video parts holds the plain name in kalvo.
namespace sharedVideo {

// The player of a video screen: an RTMP stream (recorded or live), a progressive file, the own
// webcam published live, another user's webcam, or a photo. Its controller says what to load,
// where to play from and when to pause or stop; the player answers with video events (ready to
// play, play now, stopped, webcam requested or failed) and writes the screen's video state.
//
// Made with create(): its children need the owning pointer.
class VideoScreen : public platform::Sprite, public IVideoScreen, public INCManagerClient, public IMediaStreamClient {
public:
    static constexpr int64_t LOADING_POLL_MS = 500;
    static constexpr int64_t RECONNECTION_DELAY_MS = 3000;
    // Resumptions after lost connections in a row before the player gives up on the stream.
    static constexpr int32_t MAX_RESUMPTIONS = 5;

    static std::shared_ptr<VideoScreen> create(std::shared_ptr<VideoScreenState> state,
                                               std::shared_ptr<IQueue> loadingQue, std::shared_ptr<IMediaLayer> media,
                                               double width = PRESENTATION_WIDTH, double height = PRESENTATION_HEIGHT);
    VideoScreen(std::shared_ptr<VideoScreenState> state, std::shared_ptr<IQueue> loadingQue,
                std::shared_ptr<IMediaLayer> media);
    ~VideoScreen() override;

    // IVideoScreen
    std::shared_ptr<platform::Sprite> display() override {
        return std::static_pointer_cast<platform::Sprite>(shared_from_this());
    }
    bool isRtmpStream() const override { return isRtmp; }
    void setWebcamParams(std::shared_ptr<WebcamParam> params) override { webcamParam = std::move(params); }
    void reconnectStream() override;
    void pauseStream() override;
    void pauseVideo() override;
    void stopVideo() override {}
    void initWebCam(Text hostUrl) override;
    void resume() override;
    void close() override;
    void unPauseVideo() override;
    void load() override;
    void dispose() override;
    double getPercentLoaded() override;
    double getPercentPlayed() override;
    void mute() override {}
    void unMute() override {}
    bool isMuted() override { return false; }
    double playTime() const override { return playTime_; }
    void setPlayTime(double ms) override;
    void setStartOffset(double ms) override { startOffset_ = ms; }
    double volume() const override { return volume_; }
    void setVolume(double volume) override;
    void setVisible(bool visible) override { Sprite::setVisible(visible); }
    void setY(double y) override { Sprite::setY(y); }
    double width() const override { return Sprite::width(); }
    void setWidth(double width) override { Sprite::setWidth(width); }
    void setHeight(double height) override { Sprite::setHeight(height); }

    void setSize(double width, double height);
    // Ends a broadcast after a device or connection error; the text serves diagnostics.
    void streamDeviceError(Text text);

    // The connection manager's calls.
    void ncConnected(std::shared_ptr<NetConnectionSmart> connection, Text streamName) override;
    void onConnectError() override;
    void workOnBacklog() override {}

    // The stream's calls.
    void onMetaData(const VideoMetaData& info) override;
    int32_t onBWCheck() override { return ++counter_; }

    // The byte position of the first keyframe at or after ms (the last one when all lie
    // earlier); 0 without keyframes.
    static double findStartTime(const VideoMetaData* metadata, double ms);

    bool isRtmp = false;
    std::shared_ptr<WebcamParam> webcamParam = std::make_shared<WebcamParam>();
    double videoDuration = std::nan("");
    double videoFPS = std::nan("");

    const std::shared_ptr<platform::Sprite>& video() const { return video_; }
    const std::shared_ptr<platform::DisplayObject>& loadedFlickrImage() const { return loadedFlickrImage_; }
    const Text& streamName() const { return streamName_; }
    // The colour of the background under the surface.
    uint32_t backgroundColor() const { return bgColor_; }

private:
    void prepareSurface();
    void clearSurface();
    void drawBackground(uint32_t color);
    void layoutSurface(double y, double width, double height);
    void connect(Text address = Text());
    void closeConnection();
    void loadStream();
    void loadFlickrImage();
    void onFlickrImageLoaded();
    void startWebcamCast();
    void loadFromPosition(double ms);
    void startLoadingTimer();
    void loadingTimerHandler();
    void streamStatusHandler(const Text& code);
    void httpNetStatusHandler(const Text& code);
    void rtmpNetStatusHandler(const Text& code);
    void webcamStatusHandler(const Text& code);
    void webcamActivityHandler();
    void reconnectTest();
    void dropStream();
    void notify(const char* notification);
    bool isPhoto() const;
    bool hasType(double code) const;
    double now() const;

    std::shared_ptr<VideoScreenState> videoScreenState_;
    std::shared_ptr<IQueue> loadingQue_;
    std::shared_ptr<IMediaLayer> media_;
    double videoWidth_ = 0;
    double videoHeight_ = 0;
    uint32_t bgColor_ = 0xFFFFFF;
    std::shared_ptr<platform::Sprite> bgSprite_ = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::Sprite> video_;
    double surfaceWidth_ = 0;
    double surfaceHeight_ = 0;
    std::shared_ptr<NetConnectionSmart> connection_;
    std::shared_ptr<KalvoNCManager> netConnectionManager_;
    std::shared_ptr<MediaStream> stream_;
    std::shared_ptr<MediaCamera> cam_;
    std::shared_ptr<MediaMicrophone> mic_;
    Text streamName_;
    std::optional<VideoMetaData> metadata_;
    double playTime_ = 0;
    double startOffset_ = 0;
    double startTime_ = 0;
    bool hasMetadataReceived_ = false;
    bool brokenMetadata_ = false;
    bool streamIsLoading_ = false;
    bool isReconnecting_ = false;
    bool hasStoppedFlag_ = false;
    bool buffercurrentlyEmpty_ = false;
    int32_t resumptions_ = 0;
    double volume_ = 0.7;
    double pausedVolume_ = 0;
    int32_t counter_ = 0;
    std::shared_ptr<QueuedLoader> flickrLoader_;
    std::shared_ptr<platform::DisplayObject> loadedFlickrImage_;
    platform::PendingTimer loadingTimer_;
    platform::PendingTimer reConnectionTimer_;
    Subscription connectionStatus_;
    Subscription managerStatus_;
    Subscription streamStatus_;
    std::vector<Subscription> cameraEvents_;
    std::vector<Subscription> flickrEvents_;
};

}  // namespace sharedVideo
}  // namespace kalvo

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "core/queue/IQueue.h"
#include "domain/room/RoomItemInterfaces.h"
#include "module/world2/objects/view/World2PartSprite.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class BubbleVideoControls;
class IMediaLayer;
class IVideoScreenHost;
class KalvoVideoEvents;
class VideoControlEvent;
class VideoFlickrParser;
class IVideoLinkWindow;
class IVideoProgressBar;
class IVideoScreen;
class IVideoViewFactory;
class VideoResponseEvent;
class VideoRoomBlazeProxy;
class VideoScreenState;
class WebcamParam;
class World2SharedVideoPartImpl;
class YoutubeVideoDataClient;

// The display of a shared video part, and the screen's controller: it builds the screen from the
// player, the controls bubble and the progress bar, fixes the user's rights, connects the screen
// to the room's video service, turns the service's messages and the player's news into state
// changes and service calls, handles the typed words and the controls' requests, and follows the
// shared power switch, the room's edit mode and the room's request to hide video content. Its
// set-up waits in the shared loading queue at priority 5.
class World2SharedVideoPartSprite : public World2PartSprite, public IInteractive, public IQueueItem {
public:
    static constexpr int32_t QUEUE_PRIORITY = 5;
    static constexpr int64_t LOADED_DELAY_MS = 50;
    static constexpr double PLACEHOLDER_Y = 28;
    static constexpr double PROGRESS_Y = 330;

    // The host answers what the screen and its link window need of the client around them.
    // The factory makes the screen's views.
    World2SharedVideoPartSprite(std::shared_ptr<IHaveViewComponent> part, std::shared_ptr<IVideoScreenHost> host,
                                std::shared_ptr<IVideoViewFactory> views);
    ~World2SharedVideoPartSprite() override;

    // The media layer new screens play on, per runtime; the desktop client's reports that no
    // media server can be reached.
    static std::shared_ptr<IMediaLayer>& mediaLayer();
    // Screens are the displays of shared video parts.
    static void registerMaker(PartDisplays& displays);

    void showVideoScreenBubble();
    void dispose() override;

    // IQueueItem
    double queueStartTime() const override { return queueStartTime_; }
    void setQueueStartTime(double ms) override { queueStartTime_ = ms; }
    int32_t queuePriority() const override { return QUEUE_PRIORITY; }
    void setQueuePriority(int32_t) override {}
    void doQueueTask(const std::shared_ptr<IQueue>& queue) override;
    Text getQueueId() override;

    const std::shared_ptr<VideoScreenState>& videoScreenState() const { return state_; }
    const std::shared_ptr<IVideoScreen>& basicVideoScreen() const { return screen_; }
    const std::shared_ptr<BubbleVideoControls>& videoControls() const { return controls_; }
    const std::shared_ptr<VideoRoomBlazeProxy>& roomProxy() const { return proxy_; }
    const std::shared_ptr<IVideoProgressBar>& progressBar() const { return progressBar_; }
    const Text& webcamHostUrl() const { return webcamHostUrl_; }
    const std::shared_ptr<IVideoLinkWindow>& urlCanvas() const { return urlCanvas_; }
    const std::shared_ptr<IContextFacade>& playlistContext() const { return playlistContext_; }
    bool needToRemoveMeFromQueue() const { return needToRemoveMeFromQueue_; }

protected:
    friend class World2PartSprite;  // make() runs the construction
    void construct() override;
    void loadAsset() override;

private:
    World2SharedVideoPartImpl* part() const;
    void initScreen();
    void fillRights();
    void initAppConnection();
    void changeVideoScreen();
    void handleProxyEvents(Event& event);
    void blazeResponseHandler(Event& event);
    void handleVideoStatusEvents(Event& event);
    void handleUIEvents(Event& event);
    void onVideoControlEvent(Event& event);
    void notifyUI(const char* notification, std::shared_ptr<WebcamParam> params = nullptr);
    void runNotification(const Text& notification, const std::shared_ptr<WebcamParam>& params);
    void parseURL(const Text& typed);
    void requestLink(const Text& notification);
    void youtubeVideoDataLoadSuccessHandler(Event& event);
    void videoDataLoadFaultHandler(Event& event);
    void onFlickrHandler(Event& event);
    void videoSet(const std::shared_ptr<Object>& record);
    void videoUnset();
    void playFrom(const std::shared_ptr<Object>& order);
    void handleVideoStop();
    void stopVideo();
    void stopRunningVideo();
    void switchOffVideo();
    void setWebCamParam(const std::shared_ptr<WebcamParam>& params);
    void deactivateWebCamStatus();
    void setWebcamStatus(bool on);
    void handlePowerStateChanged();
    void roomStateChange(Event& event);
    void handleVideoForSnapshot(bool hide);
    void openUrlCanvas();
    void closeUrlCanvas();
    void openPlaylist();
    void deletePlaylist();
    void onStreamNcConnect();
    void removeProgressBar();
    void showPlayer(bool visible);
    bool isOwnUser(const Value& requesterId) const;
    std::shared_ptr<IContextFacade> roomContext() const;
    std::shared_ptr<Object> webcamRequest(const Text& streamUrl, const Text& app, const Text& server, const Text& id,
                                          const Text& isLive) const;

    std::shared_ptr<IVideoScreenHost> host_;
    std::shared_ptr<IVideoViewFactory> views_;
    std::shared_ptr<VideoScreenState> state_;
    std::shared_ptr<VideoRoomBlazeProxy> proxy_;
    std::shared_ptr<BubbleVideoControls> controls_;
    std::shared_ptr<IVideoScreen> screen_;
    std::shared_ptr<IVideoProgressBar> progressBar_;
    std::shared_ptr<VideoFlickrParser> flickrParser_;
    std::shared_ptr<YoutubeVideoDataClient> dataClient_;
    std::shared_ptr<platform::Sprite> placeholder_;
    std::shared_ptr<IVideoLinkWindow> urlCanvas_;
    std::shared_ptr<IContextFacade> playlistContext_;
    platform::Point lastUrlCanvasLocation_{0, 0};
    std::vector<Subscription> urlCanvasEvents_;
    std::shared_ptr<IQueue> queue_;
    // The room's controller as it was when the screen was built: the webcam's on-air mark goes there.
    std::optional<IRoomControllerImpl::Stub> roomController_;
    Text webcamHostUrl_;
    bool needToRemoveMeFromQueue_ = false;
    double queueStartTime_ = 0;
    Text queueId_;
    bool hasContext_ = false;
    std::vector<Subscription> proxyEvents_;
    std::vector<Subscription> controlEvents_;
    std::vector<Subscription> screenEvents_;
    std::vector<Subscription> roomEvents_;
    std::vector<Subscription> dataEvents_;
    Subscription flickrEvents_;
    Subscription powerEvents_;
    platform::PendingTimer loaded_;
};

}  // namespace kalvo

#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IVideoControl;
class IYoutubeVideoScreen;
class KalvoVideoEvents;
class VideoControlEvent;
class VideoData;
class VideoResponseEvent;
class VideoRoomBlazeProxy;
class VideoScreenState;
class YoutubeProxy;
class YoutubeVideoDataClient;
namespace platform {
class EventDispatcher;
}

// The controller "YoutubeController" of the room video window: it follows the user's room as the
// screen "<room id>_youtube" of the room's video service, keeps the window's screen state, turns
// the service's news into actions on the player, takes the typed links and commands, looks
// videos up before queueing them, and announces a video the user started in the room chat.
// Pausing or moving the video leaves the room's sequence until the video ends or the user asks
// to come back.
class YoutubeController : public ControllerMediator, public IYoutubeController {
public:
    static constexpr std::string_view NAME = "YoutubeController";
    static constexpr const char* SCREEN_SUFFIX = "_youtube";
    static constexpr const char* STREAM_URL = "youtube";
    static constexpr const char* DEFAULT_REGION = "DE";

    // videoControls: the window's view, an event source that raises the user's requests.
    YoutubeController(std::shared_ptr<IVideoControl> videoControls, bool connectAtEnterRoom);
    ~YoutubeController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IYoutubeController::desc}; }
    void initialize() override;
    void dispose() override;

    void roomEntered(Text isrn) override;
    void leaveRoom(const Text& isrn);
    void disconnectAndStop();
    // userRequested: the user asked to come back to the room's video.
    void reconnect(bool userRequested = false);
    void hideVideo();
    void unhideVideo();
    const std::shared_ptr<VideoScreenState>& getVideoScreenState() const { return state_; }
    // The view's player; the responses that came before it are handled now, in order.
    void setScreen(std::shared_ptr<IYoutubeVideoScreen> player);

    bool connectAtEnterRoom = false;

    // What tests look at.
    const std::shared_ptr<VideoRoomBlazeProxy>& client() const { return client_; }
    const Text& currentRoom() const { return currentRoom_; }
    const std::shared_ptr<YoutubeProxy>& model() const { return model_; }

private:
    using Response = std::shared_ptr<VideoResponseEvent>;

    void connectTo(const Text& isrn);
    void disconnect(bool markDisconnected);
    void stopPlayer();
    void buildIdentity(const Text& isrn);
    bool roomRight(const char* privilege) const;
    bool userPrivilege(const char* privilege) const;
    bool intrinsicPrivilege(const char* privilege) const;
    int32_t ownProfileId() const;

    void clientVideoEvent(platform::Event& e);
    void clientResponse(platform::Event& e);
    void handleResponse(const VideoResponseEvent& response);
    void controlEvent(platform::Event& e);
    void viewVideoEvent(platform::Event& e);
    void handleUiEvent(const Text& notification);
    void playerStatus(const Text& notification);

    void parseTyped(const Text& typed);
    void requestVideo(const Text& token);
    void lookupSucceeded(platform::Event& e);
    void lookupFailed(platform::Event& e);
    void sendRequest(const Text& token, const VideoData& data);
    void announce();

    std::shared_ptr<IVideoControl> controls_;
    std::shared_ptr<VideoScreenState> state_;
    std::shared_ptr<YoutubeProxy> model_;
    std::shared_ptr<IYoutubeVideoScreen> player_;
    std::shared_ptr<VideoRoomBlazeProxy> client_;
    std::shared_ptr<YoutubeVideoDataClient> lookup_;
    Text currentRoom_;
    std::deque<Response> pending_;
    std::optional<std::pair<Text, std::shared_ptr<VideoData>>> requestOnConnect_;
    std::vector<Subscription> viewListening_;
    std::vector<Subscription> clientListening_;
    std::vector<Subscription> lookupListening_;
};

}  // namespace kalvo

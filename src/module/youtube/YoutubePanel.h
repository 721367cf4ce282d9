#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/sharedVideo/view/IVideoControl.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/util/Subscription.h"
#include "texts/Texts.gen.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class IUserData;
class VideoScreenState;
class YoutubeVideoScreen;

// The room video window: the link box, the player with the video's title, the error and hint
// line and the control that leads back to the room's video. It is the controller's view
// (IVideoControl): typed links leave it as "playUrl" requests, the back control as "reconnect",
// and the player's news as video events raised on the window itself.
class YoutubePanel : public KalvoWindow, public IVideoControl {
public:
    static constexpr double WIDTH = 480;
    static constexpr double HEIGHT = 360;
    static constexpr const char* SHOW_PROFILE = "showProfile";

    YoutubePanel();
    ~YoutubePanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // --- IVideoControl
    void showWrongVideoError() override;
    void showVideoNotAllowedByOwner() override;
    void showVideoDefaultError() override;
    void showIndexedVideoError() override;
    void showError(Text text) override;
    void dispose() override;
    Text url() const override { return url_; }
    void setUrl(Text url) override { url_ = std::move(url); }
    bool showPlaylistButton() const override { return showPlaylistButton_; }
    void setShowPlaylistButton(bool show) override { showPlaylistButton_ = show; }
    bool showYoutubeButton() const override { return showYoutubeButton_; }
    void setShowYoutubeButton(bool show) override { showYoutubeButton_ = show; }
    void removeVideoBubble() override {}
    void showVideoBubble() override {}
    void isDisconnected(bool disconnected) override;
    bool disconnected() const { return disconnected_; }

    // --- what the mediator sets and calls
    std::shared_ptr<IUserData> userData;
    bool isMobile = false;
    bool isAir = false;
    const std::shared_ptr<VideoScreenState>& videoScreenState() const { return state_; }
    void setVideoScreenState(std::shared_ptr<VideoScreenState> state);
    bool enableControls() const { return enableControls_; }
    void setEnableControls(bool enable);
    bool isFullScreenHintVisible() const { return fullScreenHint_; }
    void setIsFullScreenHintVisible(bool visible);
    // The player; it exists from the window's construction on.
    const std::shared_ptr<YoutubeVideoScreen>& getVideoScreen() const { return screen_; }
    // The number of windows in the modal layer: the player hides while one covers the GUI.
    void updateVisibilty(int32_t modalWindowCount);
    int32_t modalWindowCount() const { return modalWindows_; }
    void addedManually();
    void removedManually();
    void unminimized();
    void mute();
    void unMute();

    // What tests and the shell look at.
    const std::shared_ptr<platform::TextInput>& linkBox() const { return linkBox_; }
    // Hands the link box's text on as the request to play it.
    void submitLink();

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void stateChanged();
    void showHint(Text text);
    void forwardVideoEvent(platform::Event& e);
    void reconnectClicked();

    Text url_{""};
    bool showPlaylistButton_ = false;
    bool showYoutubeButton_ = false;
    bool disconnected_ = false;
    bool enableControls_ = true;
    bool fullScreenHint_ = false;
    int32_t modalWindows_ = 0;
    std::shared_ptr<VideoScreenState> state_;
    std::shared_ptr<YoutubeVideoScreen> screen_;
    std::shared_ptr<platform::TextInput> linkBox_ = std::make_shared<platform::TextInput>();
    std::shared_ptr<platform::Label> hint_ = std::make_shared<platform::Label>();
    std::shared_ptr<platform::Button> reconnect_ = std::make_shared<platform::Button>();
    Subscription stateWatch_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo

#pragma once

#include <memory>
#include <vector>

#include "framework/sharedVideo/view/VideoViewInterfaces.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/util/Subscription.h"
#include "texts/Texts.gen.h"

namespace kalvo {

class IVideoControl;
class VideoScreenState;

// The controls view a screen's bubble shows: the link box (a typed text leaves as "playUrl"), the
// power switch, the buttons that open the link window and the playlist and take the own video
// out of the queue, and the message line. Its view states are the screen's video states, the
// free error message and the four error views; the requests are raised on the controls layer,
// where the screen's controller listens.
class VideoControlContainer : public platform::UIComponent, public IVideoControlPanel {
public:
    VideoControlContainer();
    ~VideoControlContainer() override;

    const std::shared_ptr<VideoScreenState>& videoScreenState() const { return state_; }
    std::shared_ptr<platform::UIComponent> component() override {
        return std::static_pointer_cast<platform::UIComponent>(shared_from_this());
    }
    void setVideoScreenState(std::shared_ptr<VideoScreenState> state) override;
    // The layer the requests are raised on (the controls bubble); held weakly, it owns this view.
    void setVideoControl(std::weak_ptr<platform::EventDispatcher> control) override;
    bool showPlaylistButton() const { return showPlaylistButton_; }
    void setShowPlaylistButton(bool show) override;
    bool showYoutubeButton() const override { return showYoutubeButton_; }
    void setShowYoutubeButton(bool show) override { showYoutubeButton_ = show; }
    const Text& bubbleText() const { return bubbleText_; }
    void setBubbleText(Text text) override;
    // Back to the view of the shared state.
    void videoScreenStateChange() override;

    const std::shared_ptr<platform::TextInput>& linkBox() const { return linkBox_; }
    const std::shared_ptr<platform::Button>& powerButton() const { return power_; }
    const std::shared_ptr<platform::Button>& enterUrlButton() const { return enterUrl_; }
    const std::shared_ptr<platform::Button>& playlistButton() const { return playlist_; }
    const std::shared_ptr<platform::Button>& dequeueButton() const { return dequeue_; }
    const std::shared_ptr<platform::Label>& messageLabel() const { return message_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void request(const char* subType, Text url = Text(""));
    void submitLink();
    void showMessage();
    void stateChanged();

    std::shared_ptr<VideoScreenState> state_;
    std::weak_ptr<platform::EventDispatcher> control_;
    bool showPlaylistButton_ = false;
    bool showYoutubeButton_ = false;
    Text bubbleText_{""};
    std::shared_ptr<platform::TextInput> linkBox_ = std::make_shared<platform::TextInput>();
    std::shared_ptr<platform::Button> power_ = std::make_shared<platform::Button>();
    std::shared_ptr<platform::Button> enterUrl_ = std::make_shared<platform::Button>();
    std::shared_ptr<platform::Button> playlist_ = std::make_shared<platform::Button>();
    std::shared_ptr<platform::Button> dequeue_ = std::make_shared<platform::Button>();
    std::shared_ptr<platform::Label> message_ = std::make_shared<platform::Label>();
    Subscription stateWatch_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo

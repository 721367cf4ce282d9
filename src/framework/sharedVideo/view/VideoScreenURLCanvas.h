#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/sharedVideo/view/VideoViewInterfaces.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/util/Subscription.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/CheckBox.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class IVideoScreenHost;
class VideoScreenState;
class WebcamParam;

// The commands the link window's controls stand for.
enum class AdminCommands { GET_CONTROL, RELEASE, CANCEL, RELOAD_EPG, RESET_SCREEN, WEBCAM, RTMP };

// A control of the link window: using it raises the bubbling "AdminControlClick".
class AdminControlsBase : public platform::VBox {
public:
    static constexpr const char* ADMIN_CONTROL_CLICK = "AdminControlClick";
    explicit AdminControlsBase(AdminCommands command) : resource(command) {}
    AdminCommands resource;

protected:
    void raiseClick();
};

// A command button with its box for "every instance of the cloned room".
class AdminControlButton : public AdminControlsBase {
public:
    AdminControlButton(AdminCommands command, Text label);
    const std::shared_ptr<platform::Button>& button() const { return button_; }
    const std::shared_ptr<CheckBox>& masterCheckBox() const { return masterCheckBox_; }

protected:
    void createChildren() override;

private:
    std::shared_ptr<platform::Button> button_ = std::make_shared<platform::Button>();
    std::shared_ptr<CheckBox> masterCheckBox_ = std::make_shared<CheckBox>();
    Subscription click_;
};

// A value between a minimum and a maximum, set by a click on its track.
class AdminSlider : public platform::UIComponent {
public:
    AdminSlider(double minimum, double maximum, double value);
    double value() const { return value_; }
    void setValue(double v);

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    double minimum_;
    double maximum_;
    double value_;
    Subscription click_;
};

class AdminControlSlider : public platform::VBox {
public:
    AdminControlSlider(Text name, Text label, double minimum, double maximum, double value);
    const std::shared_ptr<AdminSlider>& slider() const { return slider_; }

protected:
    void createChildren() override;

private:
    std::shared_ptr<platform::Label> label_ = std::make_shared<platform::Label>();
    std::shared_ptr<AdminSlider> slider_;
};

// The own microphone, as the broadcast will use it.
class AdminControlMicrophone : public platform::Label {
public:
    AdminControlMicrophone();
};

// A stream address to relay on the screen.
class AdminControlRTMP : public AdminControlsBase {
public:
    AdminControlRTMP();
    const std::shared_ptr<platform::TextInput>& rtmpUrl() const { return rtmpUrl_; }
    const std::shared_ptr<platform::Button>& button() const { return button_; }

protected:
    void createChildren() override;

private:
    std::shared_ptr<platform::TextInput> rtmpUrl_ = std::make_shared<platform::TextInput>();
    std::shared_ptr<platform::Button> button_ = std::make_shared<platform::Button>();
    Subscription click_;
};

// The link window of a room screen: whether the screen takes a video from the user now, and the
// moderation, webcam and stream commands the user's rights allow, in up to three tabs. Every
// command leaves as a VideoControlEvent to the screen, which checks the rights again.
class VideoScreenURLCanvas : public ExceptionalKalvoWindow, public IVideoLinkWindow {
public:
    static constexpr double WIDTH = 320;
    static constexpr const char* CONTROLS = "controls";
    static constexpr const char* WEBCAM = "webcam";
    static constexpr const char* ADVANCED = "advanced";

    struct TabConfig {
        Text label;
        int32_t id;
    };

    // The host is the screen's: the webcam's adult-content warning goes through it.
    explicit VideoScreenURLCanvas(std::shared_ptr<IVideoScreenHost> host);
    ~VideoScreenURLCanvas() override;

    const std::shared_ptr<VideoScreenState>& videoScreenState() const { return state_; }
    std::shared_ptr<KalvoWindow> window() override { return std::static_pointer_cast<KalvoWindow>(shared_from_this()); }
    void setVideoScreenState(std::shared_ptr<VideoScreenState> state) override;

    const std::vector<TabConfig>& tabConfigCollection() const { return tabs_; }
    const Text& infoText() const { return infoText_; }
    bool inputEnabled() const { return inputEnabled_; }
    const Text& viewState() const { return viewState_; }
    // A click on the tab bar's item at index.
    void selectTab(int index);
    // The controls the content box shows now.
    const std::vector<std::shared_ptr<platform::UIComponent>>& controls() const { return controls_; }

protected:
    void createChildren() override;

private:
    void stateChanged();
    void buildTabs();
    void showViewState(const Text& state);
    void adminControlClick(Event& event);
    void raise(const char* subType, std::shared_ptr<WebcamParam> params = nullptr);
    void raiseWebcam(const AdminControlButton& button);
    std::shared_ptr<WebcamParam> sliderRecord() const;
    Text allowedKinds() const;

    std::shared_ptr<IVideoScreenHost> host_;
    std::shared_ptr<VideoScreenState> state_;
    std::vector<TabConfig> tabs_;
    Text infoText_{""};
    bool inputEnabled_ = false;
    Text viewState_{""};
    std::shared_ptr<ToggleButtonBar> toggleButtons_;
    std::shared_ptr<platform::VBox> stateVBox_ = std::make_shared<platform::VBox>();
    std::shared_ptr<platform::Label> info_ = std::make_shared<platform::Label>();
    std::vector<std::shared_ptr<platform::UIComponent>> controls_;
    std::shared_ptr<AdminControlButton> pendingWebcam_;
    Subscription stateWatch_;
    Subscription adminClicks_;
    std::vector<Subscription> tabClicks_;
};

}  // namespace kalvo

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {

namespace platform {
class Button;
class DisplayObject;
class HBox;
class Label;
class TextField;
class UIComponent;
class VBox;
}  // namespace platform
class ActionBubbleActionDescription;
class ActionBubbleDescription;
class DecoratedImage;
class IActionBubbleHost;
class ITrayContent;

// The card beside a row of the side bar: the user's decorated picture, the name (a link to the
// profile), a short html text and a row of action buttons; a button may open a tray of further
// buttons instead. It raises the bubbling "close" once it is done; closing it is its owner's duty.
class ActionBubble : public platform::Canvas {
public:
    static constexpr double HEIGHT = 148;
    static constexpr double MIN_WIDTH = 285;
    static constexpr double TRAY_HEIGHT = 75;
    static constexpr int64_t DOTS_RECHECK_MS = 234;
    static constexpr const char* CLOSE = "close";
    static constexpr const char* TRIGGER_SOCIAL_STREAM_PROFILE = "Trigger_OtherProfileViaSocialStream";

    ActionBubble();
    ~ActionBubble() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ActionBubbleDescription>& bubbleDescription() const { return description_; }
    void setBubbleDescription(std::shared_ptr<ActionBubbleDescription> description);
    int32_t userLevel() const { return userLevel_; }
    void setUserLevel(int32_t level);
    bool friendIsOnline() const { return friendIsOnline_; }
    void setFriendIsOnline(bool v) { friendIsOnline_ = v; }
    const std::weak_ptr<platform::DisplayObject>& actionBubbleOwner() const { return owner_; }
    void setActionBubbleOwner(std::weak_ptr<platform::DisplayObject> owner) { owner_ = std::move(owner); }
    // Who answers the buttons: the mediator that shows the bubble.
    void setHost(std::weak_ptr<const IActionBubbleHost> host) { host_ = std::move(host); }
    bool trayIsOpen() const { return trayIsOpen_; }
    double trayHeight() const { return TRAY_HEIGHT; }

    // Whole pixels, toward zero.
    void move(double x, double y);
    void updateActionButtons();
    static Text getNameText(const ActionBubbleDescription& description);
    void closeTray();

    // The button row's buttons with the description each carries, in row order.
    struct ActionButton {
        std::shared_ptr<platform::UIComponent> button;
        std::shared_ptr<ActionBubbleActionDescription> action;
        // The frame with the level star of a locked button; none otherwise.
        std::shared_ptr<platform::UIComponent> lockFrame;
        // The locked star in that frame, showing the level needed.
        std::shared_ptr<platform::UIComponent> lockStar;
    };
    const std::vector<ActionButton>& buttons() const { return buttons_; }
    const std::vector<ActionButton>& trayButtons() const { return trayButtons_; }
    // Runs a button's description as a click on it does.
    void clickAction(const std::shared_ptr<ActionBubbleActionDescription>& action);
    // A button's click: its action, if the description still holds it.
    void clickShownAction(const std::weak_ptr<ActionBubbleActionDescription>& action);
    // A click on the picture or on the name's link.
    void openProfile();
    // A link of the content text followed.
    void followContentLink(const Text& link);

    const std::shared_ptr<platform::TextField>& contentText() const { return contentText_; }
    const std::shared_ptr<platform::VBox>& controls() const { return controls_; }
    const std::shared_ptr<platform::Button>& closeButton() const { return closeButton_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double width, double height) override;

private:
    void descriptionChanged(platform::Event& event);
    void applyEnabling();
    void openTray(const std::shared_ptr<ITrayContent>& tray);
    std::shared_ptr<ActionBubbleActionDescription> shownAction(const std::shared_ptr<ActionBubbleActionDescription>& a);
    std::shared_ptr<platform::UIComponent> makeButton(const std::shared_ptr<ActionBubbleActionDescription>& action,
                                                      bool round);
    void showContent();
    void checkDots();
    void completeProfileTask();
    void raiseClose();
    std::optional<IActionUtil::Stub> actionUtil() const;

    std::shared_ptr<ActionBubbleDescription> description_;
    int32_t userLevel_ = 0;
    bool friendIsOnline_ = false;
    std::weak_ptr<platform::DisplayObject> owner_;
    std::weak_ptr<const IActionBubbleHost> host_;
    bool trayIsOpen_ = false;
    bool created_ = false;

    std::shared_ptr<platform::UIComponent> background_;
    std::shared_ptr<DecoratedImage> picture_;
    std::shared_ptr<platform::Label> nameText_;
    std::shared_ptr<platform::TextField> contentText_;
    std::shared_ptr<platform::Label> contentDots_;
    std::shared_ptr<platform::VBox> controls_;
    std::shared_ptr<platform::HBox> buttonContainer_;
    std::shared_ptr<platform::Button> closeButton_;
    std::vector<std::shared_ptr<platform::DisplayObject>> trayParts_;
    std::vector<ActionButton> buttons_;
    std::vector<ActionButton> trayButtons_;
    std::vector<Subscription> buttonListeners_;
    std::vector<Subscription> trayListeners_;
    std::vector<Subscription> partListeners_;
    Subscription descriptionListener_;
    Subscription disabledListener_;
    Subscription nextFrame_;
    platform::PendingTimer dotsTimer_;
};

}  // namespace kalvo

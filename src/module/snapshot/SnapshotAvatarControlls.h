#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/ui/containers/StagePointer.h"
#include "platform/util/Subscription.h"

namespace kalvo {
namespace platform {
class ComboBox;
class Label;
}  // namespace platform
namespace uikit {
class Button;
class CloseButton;
}  // namespace uikit
}  // namespace kalvo

namespace kalvo::snapshot {

class SnapshotWindow;

// The controls over one booth avatar, as large as its view and always at the same place: a drag
// surface that moves the avatar (a double-click puts it back on the bottom line), the animation
// list, the turn arrows and the close button. It asks the window to redraw the picture on each step.
class SnapshotAvatarControlls : public platform::Canvas {
public:
    static constexpr double WIDTH = 400, HEIGHT = 475;
    static constexpr double INNER_SIDE = 100, INNER_TOP = 25;
    static constexpr double DEFAULT_AVATAR_BOTTOM_PADDING = 50;
    static constexpr double ARROW_SIZE = 37;
    static constexpr double COMBO_WIDTH = 125, COMBO_HEIGHT = 24;
    static constexpr int CURSOR_PRIORITY = 2;
    static constexpr const char* CLOSE = "close";
    static constexpr const char* ROTATE_LEFT = "autoRotateLeft";
    static constexpr const char* ROTATE_RIGHT = "autoRotateRight";
    static constexpr const char* ROTATE_STOP = "autoRotateStop";
    // The animations the list offers, each shown with the text of "animation_" and the name.
    static const std::vector<const char*>& animationNames();

    SnapshotAvatarControlls();
    ~SnapshotAvatarControlls() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& avatarName() const { return avatarName_; }
    void setAvatarName(Text name);
    bool preloading() const { return preloading_; }
    void setPreloading(bool v);
    bool isOver() const { return isOver_; }

    const std::shared_ptr<SnapshotWindow> window() const { return window_.lock(); }
    void setWindow(const std::shared_ptr<SnapshotWindow>& window) { window_ = window; }
    // Releases the pointer listeners and forgets the window.
    void discard();

    // The parts.
    const std::shared_ptr<platform::UIComponent>& controls() const { return controls_; }
    const std::shared_ptr<platform::UIComponent>& panel() const { return panel_; }
    const std::shared_ptr<uikit::CloseButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<uikit::Button>& leftArrow() const { return leftArrow_; }
    const std::shared_ptr<uikit::Button>& rightArrow() const { return rightArrow_; }
    const std::shared_ptr<platform::Label>& nameLabel() const { return nameLabel_; }
    bool dragging() const { return dragMove_.active(); }

    // The pointer steps, as the stage's pointer listeners call them (stage coordinates).
    void pointerMoved(double stageX, double stageY);
    void startDrag(double stageX, double stageY);
    void endDrag();
    // Puts the avatar back on the bottom line of the layer it is in.
    void putBack();

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void onAddedToStage();
    void showPanel();
    void send(const char* type);
    void animationChosen();
    void changed();
    void showAnimationNames();

    Text avatarName_;
    bool preloading_ = true;
    bool isOver_ = false;
    std::weak_ptr<SnapshotWindow> window_;
    int cursorId_ = 0;
    double lastX_ = 0, lastY_ = 0;

    std::shared_ptr<platform::UIComponent> controls_, dragSurface_, panel_;
    std::shared_ptr<platform::ComboBox> animateComboBox_;
    std::shared_ptr<uikit::CloseButton> closeButton_;
    std::shared_ptr<uikit::Button> leftArrow_, rightArrow_;
    std::shared_ptr<platform::Label> nameLabel_;
    std::vector<Subscription> parts_;
    platform::StagePointerFollower hover_, dragMove_, dragUp_;
    // The animation names follow the bundle, which may arrive after the controls were made.
    Subscription texts_;
};

}  // namespace kalvo::snapshot

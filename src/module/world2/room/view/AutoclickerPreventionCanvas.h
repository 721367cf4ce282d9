#pragma once

#include <functional>
#include <memory>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class KalvoWindow;
namespace platform {
class Label;
class Random;
}  // namespace platform
namespace uikit {
class Button;
}

// The anti-auto-click overlay: a transparent area that blocks the room, with a small window at a
// random place in it. A click on the window's button takes the overlay away again; a program
// clicking at fixed places cannot find it.
class AutoclickerPreventionCanvas : public platform::Canvas {
public:
    static constexpr double AREA_WIDTH = 650;
    static constexpr double AREA_HEIGHT = 480;
    static constexpr double WINDOW_WIDTH = 350;
    static constexpr double WINDOW_HEIGHT = 150;

    AutoclickerPreventionCanvas();
    ~AutoclickerPreventionCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Moves the window to a random place inside the area: each axis the whole part of the free
    // room times a number in [0, 1).
    void placeWindow(platform::Random& random);
    // What the button does: set by whoever shows the overlay.
    void setOnConfirm(std::function<void()> fn) { onConfirm_ = std::move(fn); }
    // The button's click, as the pointer gives it.
    void confirm();

    const std::shared_ptr<KalvoWindow>& window() const { return window_; }
    const std::shared_ptr<uikit::Button>& button() const { return button_; }

protected:
    void createChildren() override;

private:
    std::shared_ptr<KalvoWindow> window_;
    std::shared_ptr<platform::Label> message_;
    std::shared_ptr<uikit::Button> button_;
    std::function<void()> onConfirm_;
    Subscription buttonClick_;
};

}  // namespace kalvo

#pragma once

#include <memory>

#include "platform/store/LocalStore.h"  // ahead of the kit window, which names the store itself
#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

namespace platform {
class Button;
}  // namespace platform

// Invites the user to full screen: "close" when dismissed, "enterFullscreen" from its button.
class FullScreenTeaser : public KalvoWindow {
public:
    static constexpr const char* ENTER_FULLSCREEN = "enterFullscreen";

    FullScreenTeaser();
    void requestFullscreen();

protected:
    void createChildren() override;

private:
    std::shared_ptr<platform::Button> button_;
    Subscription click_;
};

// Shown as a modal dialog while the platform asks the user to accept full screen with keyboard
// input.
class FullScreenInfoWindow : public KalvoWindow {
public:
    FullScreenInfoWindow();
};

}  // namespace kalvo

#pragma once

#include <memory>

#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

namespace platform {
class Button;
class Label;
}  // namespace platform

// Tells the user that the exchange is for VIP members; its OK and its close button dispatch
// "close".
class DimesAlertWindow : public KalvoWindow {
public:
    DimesAlertWindow();
    ~DimesAlertWindow() override;

    const std::shared_ptr<platform::Label>& textLabel() const { return text_; }
    const std::shared_ptr<platform::Button>& okButton() const { return ok_; }

protected:
    void createChildren() override;

private:
    void close();

    std::shared_ptr<platform::Label> text_;
    std::shared_ptr<platform::Button> ok_;
    Subscription click_;
};

}  // namespace kalvo

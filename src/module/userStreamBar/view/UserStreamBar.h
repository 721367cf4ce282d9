#pragma once

#include <memory>

#include "platform/ui/containers/Box.h"

namespace kalvo {

class IGuiManager;

// The side bar's view: the sub-views stacked in the order they were added. It stands narrow at
// the screen's right edge, between the top bar and the buttons above the toolbar, and widens
// leftwards while the pointer rests on it, so it never covers the chat at the left.
class UserStreamBar : public platform::VBox {
public:
    static constexpr double BROUGHT_IN_WIDTH = 50;
    static constexpr double EXTENDED_WIDTH = 230;
    // Clear of the top bar and room status above, and of the toolbar, the minimize bar and the
    // bets button below.
    static constexpr double TOP_MARGIN = 30;
    static constexpr double BOTTOM_MARGIN = 112;
    // The bar's thickness in the compact mobile layout.
    static constexpr double MOBILE_SIZE = 80;
    // Raised when the pointer leaves the bar for good: the ticker's rows lose their new mark.
    static constexpr const char* USB_OUT = "usbOut";

    explicit UserStreamBar(std::shared_ptr<IGuiManager> guiManager = nullptr);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool extended() const { return extended_; }
    void extendUSB();
    // Also tells "usbOut" when the bar was extended.
    void bringInUSB();
    // The pointer's horizontal position in the bar's own coordinates: 0 at its left edge,
    // negative to the left of it; 0 while the bar is off the stage.
    double pointerX() const;

private:
    std::shared_ptr<IGuiManager> guiManager_;
    bool extended_ = false;
};

}  // namespace kalvo

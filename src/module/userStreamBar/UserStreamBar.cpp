/*
 * Switches the side bar between its two widths and gives the pointer's position in the bar's own
 * coordinates.
 */
#include "module/userStreamBar/UserStreamBar.h"

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "platform/display/Stage.h"
#include "uikit/StreamBarSize.h"

namespace kalvo {

// The same size is declared in two places; the build stops if they drift apart.
static_assert(UserStreamBar::MOBILE_SIZE == StreamBarSize::MOBILE_SIZE);

UserStreamBar::UserStreamBar(std::shared_ptr<IGuiManager> guiManager) : guiManager_(std::move(guiManager)) {
    setName(Text("userStreamBar"));
    setWidth(BROUGHT_IN_WIDTH);
    setPercentHeight(100);
}

void UserStreamBar::extendUSB() {
    if (extended_) return;
    extended_ = true;
    setWidth(EXTENDED_WIDTH);
}

void UserStreamBar::bringInUSB() {
    if (!extended_) return;
    extended_ = false;
    setWidth(BROUGHT_IN_WIDTH);
    // Sent only on a real change from extended to brought in, and after the width is set, so
    // listeners already read the narrow width.
    dispatchEvent(std::make_shared<platform::Event>(Text(USB_OUT)));
}

double UserStreamBar::pointerX() const {
    const auto* s = stage();
    // Off the stage the answer is 0, the same as for a pointer on the bar's left edge.
    if (!s) return 0;
    return globalToLocal({s->mouseX(), s->mouseY()}).x;
}

}  // namespace kalvo

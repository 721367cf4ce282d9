#include "module/userStreamBar/view/UserStreamBar.h"

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "platform/display/Stage.h"
#include "uikit/view/controls/StreamBarSize.h"

namespace kalvo {

static_assert(UserStreamBar::MOBILE_SIZE == StreamBarSize::MOBILE_SIZE);

UserStreamBar::UserStreamBar(std::shared_ptr<IGuiManager> guiManager) : guiManager_(std::move(guiManager)) {
    setName(Text("userStreamBar"));
    setWidth(BROUGHT_IN_WIDTH);
    // Anchored in the side-bar layer: at its right edge, its height what the margins leave.
    setStyle(Text("right"), Value(0));
    setStyle(Text("top"), Value(TOP_MARGIN));
    setStyle(Text("bottom"), Value(BOTTOM_MARGIN));
    setMinWidth(0);
    setMinHeight(0);
    // The sub-views take the bar's width; what is wider is cut, never scrolled.
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    setClipContent(true);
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
    dispatchEvent(std::make_shared<platform::Event>(Text(USB_OUT)));
}

double UserStreamBar::pointerX() const {
    const auto* s = stage();
    if (!s) return 0;
    return globalToLocal({s->mouseX(), s->mouseY()}).x;
}

}  // namespace kalvo

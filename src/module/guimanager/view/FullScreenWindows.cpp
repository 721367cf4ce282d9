/*
 * Sets up the two full-screen windows with their titles, sizes and automation names, and gives the
 * teaser a button. A click runs requestFullscreen, which only dispatches ENTER_FULLSCREEN; a
 * listener has to act on it.
 */
#include "module/guimanager/view/FullScreenWindows.h"

#include "module/guimanager/GuiManager.texts.h"
#include "platform/events/Event.h"
#include "platform/ui/controls/Button.h"

namespace kalvo {

FullScreenTeaser::FullScreenTeaser() {
    setTitle(texts::toolbar::fullScreenTitle());
    setShowCloseButton(true);
    setAutomationName(Text("fullScreenTeaser"));
    setWidth(260);
    setHeight(120);
}

void FullScreenTeaser::requestFullscreen() {
    dispatchEvent(std::make_shared<platform::Event>(Text(ENTER_FULLSCREEN)));
}

void FullScreenTeaser::createChildren() {
    KalvoWindow::createChildren();
    button_ = std::make_shared<platform::Button>();
    button_->setLabel(texts::toolbar::fullScreenPlay());
    // The lambda captures a bare this, so its subscription lives in click_ and ends with the
    // window.
    click_ = button_->addEventListener(Text("click"), [this](platform::Event&) { requestFullscreen(); });
    addChild(button_);
}

FullScreenInfoWindow::FullScreenInfoWindow() {
    setTitle(texts::toolbar::fullScreenTitle());
    setAutomationName(Text("fullScreenInfo"));
    setWidth(300);
    setHeight(100);
}

}  // namespace kalvo

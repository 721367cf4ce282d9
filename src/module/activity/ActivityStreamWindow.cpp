/*
 * Gives the window its fixed size and placeholder title, and adds one container filling it for the
 * stream view.
 */
#include "module/activity/ActivityStreamWindow.h"

namespace kalvo {

ActivityStreamWindow::ActivityStreamWindow() {
    setAutomationName(Text("activityStreamWindow"));
    // The owner's name follows once the profile is there.
    setTitle(Text("..."));
    setShowCloseButton(true);
    setWidth(WIDTH);
    setHeight(HEIGHT);
}

void ActivityStreamWindow::createChildren() {
    // The base class runs first, so the container comes after whatever it creates.
    KalvoWindow::createChildren();
    container_ = std::make_shared<platform::VBox>();
    container_->setName(Text("activityStreamContainer"));
    container_->setPercentWidth(100);
    container_->setPercentHeight(100);
    addChild(container_);
}

}  // namespace kalvo

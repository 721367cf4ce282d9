/*
 * Builds an overlay of fixed size holding one small window with a message and a button. The
 * constructor makes all the parts, createChildren attaches the window, and placeWindow puts it at
 * a random spot. A click on the button goes through confirm() to the callback given to
 * setOnConfirm; the overlay does not remove itself, so that is left to the callback.
 */
#include "module/world2/room/view/AutoclickerPreventionCanvas.h"

#include <cmath>

#include "module/world2/World2.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/Random.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/CallSlot.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

namespace {

// The locale's text, or the given one while the bundle does not have it.
Text orElse(const Text& text, const char* fallback) {
    return text.isNull() || text.empty() ? Text(fallback) : text;
}

}  // namespace

AutoclickerPreventionCanvas::AutoclickerPreventionCanvas() {
    setWidth(AREA_WIDTH);
    setHeight(AREA_HEIGHT);
    setClipContent(false);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);

    window_ = std::make_shared<KalvoWindow>();
    window_->setWidth(WINDOW_WIDTH);
    window_->setHeight(WINDOW_HEIGHT);
    // With no close or minimize control, and neither moving nor resizing, the window stays where
    // placeWindow put it and the button is its one control for answering.
    window_->setShowCloseButton(false);
    window_->setShowMinimizeButton(false);
    window_->setIsMoveable(false);
    window_->setResizable(false);
    window_->setStayOnTop(true);
    window_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    window_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);

    auto column = std::make_shared<platform::VBox>();
    column->setPercentWidth(100);
    column->setPercentHeight(100);
    column->setStyle(Text("verticalGap"), Value(5));
    column->setStyle(Text("horizontalAlign"), Value(Text("center")));
    column->setStyle(Text("verticalAlign"), Value(Text("middle")));

    message_ = std::make_shared<platform::TextControl>();
    message_->setPercentWidth(100);
    message_->setStyle(Text("textAlign"), Value(Text("center")));
    message_->setSelectable(false);
    message_->setText(
        orElse(texts::world::autoclickerPreventionText(), "Are you still there? Click the button to go on."));
    column->addChild(message_);

    button_ = std::make_shared<uikit::Button>();
    button_->setStyleName(Text("StandardButton"));
    button_->setUseHandCursor(true);
    button_->setButtonMode(true);
    button_->setLabel(orElse(texts::world::autoclickerPreventionButton(), "I am here"));
    // The subscription goes with the overlay, so the button never calls a dead overlay.
    buttonClick_ = button_->addEventListener(Text(platform::MouseEvent::CLICK), [this](Event&) { confirm(); });
    column->addChild(button_);

    window_->addChild(column);
}

// The window is attached only here but exists since construction, so placeWindow can be called
// earlier.
void AutoclickerPreventionCanvas::createChildren() {
    platform::Canvas::createChildren();
    addChild(window_);
}

AutoclickerPreventionCanvas::~AutoclickerPreventionCanvas() = default;

void AutoclickerPreventionCanvas::placeWindow(platform::Random& random) {
    // The free room is 650 - 350 = 300 across and 480 - 150 = 330 down. A draw of 0.5 for each
    // gives (150, 165); as draws stay below 1, the largest place is (299, 329) and the window
    // never leaves the area.
    const double x = std::floor((AREA_WIDTH - WINDOW_WIDTH) * random.next());
    const double y = std::floor((AREA_HEIGHT - WINDOW_HEIGHT) * random.next());
    window_->setX(x);
    window_->setY(y);
}

void AutoclickerPreventionCanvas::confirm() {
    callSlot(onConfirm_);
}

}  // namespace kalvo

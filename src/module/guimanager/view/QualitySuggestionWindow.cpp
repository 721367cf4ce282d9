/*
 * Puts a question to the user and turns the answer into an event. The children are built in
 * createChildren, where the two buttons and the inherited close event are tied to confirm and
 * cancel. Those two only dispatch, so acting on the answer is left to whoever listens.
 */
#include "module/guimanager/view/QualitySuggestionWindow.h"

#include <memory>

#include "module/guimanager/GuiManager.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/Button.h"

namespace kalvo {

QualitySuggestionWindow::QualitySuggestionWindow() {
    setAutomationName(Text("qualitySuggestionWindow"));
    setTitle(texts::toolbar::qualitySuggestionTitle);
    setShowCloseButton(true);
    setWidth(WIDTH);
}

void QualitySuggestionWindow::createChildren() {
    KalvoWindow::createChildren();
    // The handlers hold the window weakly: it owns the buttons and so their handlers, and a strong
    // reference back would be a cycle that keeps it alive.
    clicks_.push_back(addEventListener(Text(KalvoWindow::CLOSE), weakly(this, &QualitySuggestionWindow::cancel)));
    auto column = std::make_shared<platform::VBox>();
    column->setPercentWidth(100);
    column->setStyle(Text("horizontalAlign"), Value(Text("center")));
    auto copy = std::make_shared<platform::TextControl>();
    copy->setName(Text("suggestionText"));
    copy->setPercentWidth(100);
    copy->setText(texts::toolbar::qualitySuggestionText);
    column->addChild(copy);
    auto buttons = std::make_shared<platform::HBox>();
    // Captures the local row by reference, so it can be used only inside this function; the order
    // of the calls is the order of the buttons in the row.
    auto button = [&](const char* name, texts::TextRef<0> label, void (QualitySuggestionWindow::*answer)()) {
        auto b = std::make_shared<uikit::Button>();
        b->setName(Text(name));
        b->setLabel(label);
        clicks_.push_back(b->addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, answer)));
        buttons->addChild(b);
    };
    button("confirmButton", texts::toolbar::qualitySuggestionConfirm, &QualitySuggestionWindow::confirm);
    button("cancelButton", texts::toolbar::qualitySuggestionCancel, &QualitySuggestionWindow::cancel);
    column->addChild(buttons);
    addChild(column);
}

void QualitySuggestionWindow::confirm() {
    dispatchEvent(std::make_shared<platform::Event>(Text(CONFIRM)));
}

void QualitySuggestionWindow::cancel() {
    dispatchEvent(std::make_shared<platform::Event>(Text(CANCEL)));
}

}  // namespace kalvo

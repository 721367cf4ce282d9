/*
 * Builds a small fixed window with a notice above a continue button, and turns a click on that
 * button into the panel's "close" event through done().
 */
#include "module/logindialog/view/DorvasPanel.h"

#include "module/logindialog/Auth.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "uikit/view/controls/Button.h"

namespace kalvo {

DorvasPanel::DorvasPanel() {
    setAutomationName(Text("dorvasPanel"));
    setShowCloseButton(true);
    setIsMoveable(false);
    setWidth(WIDTH);
    setTitle(texts::auth::dorvasPanel_headline);
}

DorvasPanel::~DorvasPanel() = default;

void DorvasPanel::createChildren() {
    // The base class creates its children first, so the column is added after them.
    KalvoWindow::createChildren();
    auto column = std::make_shared<platform::VBox>();
    column->setPercentWidth(100);
    auto notice = std::make_shared<platform::Label>();
    notice->setText(texts::auth::dorvasPanel_text);
    column->addChild(notice);
    continueButton_ = std::make_shared<uikit::ResourceBoundedButton>(Text(texts::auth::BUNDLE),
                                                                     Text(texts::auth::keys::dorvasPanel_continue));
    continueButton_->setName(Text("continueButton"));
    // The subscription is kept in a member because the handler captures `this` and belongs to this
    // panel.
    continueClick_ = continueButton_->addEventListener(Text(MouseEvent::CLICK), [this](Event&) { done(); });
    column->addChild(continueButton_);
    addChild(column);
}

void DorvasPanel::done() {
    // This only announces the end; whoever listens has to take the panel away.
    dispatchEvent(std::make_shared<Event>(Text(CLOSE)));
}

}  // namespace kalvo

/*
 * Shows a warning text above a confirm and a cancel button, and turns a click on either into an
 * event of its own. makeButton ties a button to its event name, and announce raises that name when
 * the click comes. The info type picks the text and may be set before or after the children exist.
 */
#include "module/world2/room/view/ConfirmAdultWarningInfoLayer.h"

#include "module/world2/World2.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/ui/containers/Box.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

ConfirmAdultWarningInfoLayer::ConfirmAdultWarningInfoLayer() {
    setAutomationName(Text("confirmAdultWarning"));
    setTitle(texts::world::adultWarningTitle());
    setShowCloseButton(false);
    setWidth(360);
    setHeight(160);
}

void ConfirmAdultWarningInfoLayer::setInfoType(Text type) {
    infoType_ = std::move(type);
    updateMessage();
}

void ConfirmAdultWarningInfoLayer::updateMessage() {
    // A type set before the children exist is only stored; createChildren calls this again once
    // the label is there.
    if (!message_) return;
    // Any type other than INFO_TYPE_CONFIRM_BEFORE_START, even an unknown one, shows the text for
    // entering.
    message_->setText(infoType_ == INFO_TYPE_CONFIRM_BEFORE_START ? texts::world::adultWarningBeforeStart()
                                                                  : texts::world::adultWarningBeforeEnter());
}

std::shared_ptr<platform::Button> ConfirmAdultWarningInfoLayer::makeButton(const Text& label, const char* name,
                                                                           const char* event) {
    auto button = std::make_shared<platform::Button>();
    button->setLabel(label);
    button->setName(Text(name));
    // The event name is bound as a bare pointer and read at click time, so pass a string that
    // outlives the window, such as the class constants.
    clicks_.push_back(button->addEventListener(Text(platform::MouseEvent::CLICK),
                                               weakly(this, &ConfirmAdultWarningInfoLayer::announce, event)));
    return button;
}

void ConfirmAdultWarningInfoLayer::announce(const char* event) {
    dispatchEvent(std::make_shared<Event>(Text(event)));
}

void ConfirmAdultWarningInfoLayer::createChildren() {
    KalvoWindow::createChildren();
    auto column = std::make_shared<platform::VBox>();
    column->setPercentWidth(100);
    message_ = std::make_shared<platform::Label>();
    column->addChild(message_);
    auto row = std::make_shared<platform::HBox>();
    confirmButton_ = makeButton(texts::world::adultWarningContinue(), "confirmButton", CLICK_EVENT_CONFIRM);
    cancelButton_ = makeButton(texts::world::adultWarningCancel(), "cancelButton", CLICK_EVENT_CANCEL);
    row->addChild(confirmButton_);
    row->addChild(cancelButton_);
    column->addChild(row);
    addChild(column);
    updateMessage();
}

}  // namespace kalvo

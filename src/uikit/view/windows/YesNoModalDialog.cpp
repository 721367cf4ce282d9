/*
 * Sets up a row of two buttons and turns their clicks into CONFIRM and CLOSE events on the dialog
 * itself. The three text setters store their value and go through applyTexts, which builds both
 * texts anew from the current bundle and keys, so they can be called in any order.
 */
#include "uikit/view/windows/YesNoModalDialog.h"

#include "platform/display/MouseEvent.h"

namespace kalvo {

YesNoModalDialog::YesNoModalDialog() {
    // Neither button gets a callback; the click listeners below do the answering.
    yes_ = std::make_shared<MultipleChoicesDialogButton>(Text("toolbar"), Text("generalYesButtonLabel"), nullptr);
    cancel_ = std::make_shared<MultipleChoicesDialogButton>(Text("toolbar"), Text("generalCancel"), nullptr,
                                                            Text("buttonGrey"));
    // The dialog owns the subscriptions, so a click never reaches a dialog that is gone.
    answers_[0] = yes_->addEventListener(Text(MouseEvent::CLICK),
                                         [this](Event&) { dispatchEvent(std::make_shared<Event>(Text(CONFIRM))); });
    answers_[1] = cancel_->addEventListener(Text(MouseEvent::CLICK),
                                            [this](Event&) { dispatchEvent(std::make_shared<Event>(Text(CLOSE))); });
    // The array's order is the order on screen, "yes" on the left.
    setButtons(Buttons{yes_, cancel_});
}

YesNoModalDialog::~YesNoModalDialog() = default;

void YesNoModalDialog::setResourceBundleName(const Text& bundle) {
    bundle_ = bundle;
    applyTexts();
}

void YesNoModalDialog::setTitleResourceName(const Text& key) {
    title_ = key;
    applyTexts();
}

void YesNoModalDialog::setConfirmResourceName(const Text& key) {
    confirm_ = key;
    applyTexts();
}

void YesNoModalDialog::applyTexts() {
    // A null key takes the text away instead of looking one up.
    setHeadline(title_.isNull() ? nullptr : std::make_shared<DialogTextProvider>(bundle_, title_));
    setCopyText(confirm_.isNull() ? nullptr : std::make_shared<DialogTextProvider>(bundle_, confirm_));
}

}  // namespace kalvo

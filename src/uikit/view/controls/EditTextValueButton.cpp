/*
 * Swaps a button for a text input and writes the typed text back to a form property. Both parts
 * exist from construction and take turns being visible; the input's visibility is itself the
 * editing state. A click leads to openInput, Enter or loss of focus to closeInput, and both do
 * without the form when it or the property name is unset.
 */
#include "uikit/view/controls/EditTextValueButton.h"

#include "domain/forms/FormBase.h"
#include "platform/display/FocusEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "uikit/model/SoftKeyboardUtil.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/KalvoTextInputMX.h"

namespace kalvo {

EditTextValueButton::EditTextValueButton()
    : button_(std::make_shared<uikit::Button>()), input_(std::make_shared<KalvoTextInputMX>()) {
    button_->setName(Text("editButton"));
    button_->setStyleName(Text("editTextValueButton"));
    button_->setLabel(Text("..."));
    input_->setName(Text("editInput"));
    input_->setVisible(false);
    listening_.push_back(button_->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) {
        auto* self = this;
        if (!self) return;
        self->dispatchEvent(std::make_shared<platform::Event>(Text(EDIT_CLICKED)));
        // Runs after the event, so a listener can still set the form; without a form openInput
        // does nothing.
        self->openInput();
    }));
    auto done = [this](platform::Event&) {
        if (auto* self = this) self->closeInput();
    };
    // One edit can raise both events; the second finds the input hidden and closeInput returns.
    listening_.push_back(input_->addEventListener(Text(platform::TextInput::ENTER), done));
    listening_.push_back(input_->addEventListener(Text(platform::FocusEvent::FOCUS_OUT), done));
}

EditTextValueButton::~EditTextValueButton() = default;

void EditTextValueButton::createChildren() {
    // The parts are made in the constructor, so a repeated call must not add them again.
    if (button_->parent()) return;
    addChild(button_);
    addChild(input_);
}

void EditTextValueButton::measure() {
    setMeasuredWidth(SIZE);
    setMeasuredHeight(SIZE);
}

void EditTextValueButton::updateDisplayList(double w, double h) {
    button_->setActualSize(w, h);
    input_->move(0, yOffset);
    // The input is sized by its own fields and may reach beyond the button, whose SIZE is all that
    // measure reports.
    input_->setActualSize(inputWidth, inputHeight);
    const Text style = getStyle("inputStyleName").isNull() ? Text() : platform::coerceText(getStyle("inputStyleName"));
    if (!style.isNull() && input_->styleName() != style) input_->setStyleName(style);
}

Text EditTextValueButton::formValue() const {
    if (!form_ || propertyName_.isNull()) return Text("");
    const Value v = form_->get(propertyName_.view());
    // Null and undefined read as empty text, so leaving an unset property's input empty does not
    // count as a change.
    return v.isNull() || v.isUndefined() ? Text("") : platform::coerceText(v);
}

bool EditTextValueButton::isEditing() const {
    return input_->visible();
}

void EditTextValueButton::openInput() {
    if (!form_ || propertyName_.isNull()) return;
    input_->setText(formValue());
    input_->setVisible(true);
    button_->setVisible(false);
    invalidateDisplayList();
}

void EditTextValueButton::closeInput() {
    if (!isEditing()) return;
    // Hiding comes first because it ends the editing state: a focus event raised from here on
    // meets the check above and does not store the text twice.
    input_->setVisible(false);
    button_->setVisible(true);
    const Text typed = input_->text();
    if (!form_ || propertyName_.isNull() || typed == formValue()) return;
    // Listeners to "change" already find the new value in the form, and they run before the
    // commit.
    form_->set(propertyName_, Value(typed));
    dispatchEvent(std::make_shared<platform::Event>(Text(CHANGE)));
    if (commitOnChange) form_->commitForm();
}

void EditTextValueButton::unwatchTextInput() {
    SoftKeyboardUtil::unwatch(*input_);
}

}  // namespace kalvo

/*
 * Adds buttons below the content of a BaseDialog, in two variants. StandardDialog has one button
 * with a localized label and reports its click as an event, while MultipleChoicesDialog shows a
 * row of buttons given by its owner, each running its own callback. Both add them in
 * createChildren, after the base class, because they append to its vBoxContainer_. A label
 * provider or button list that is set later is marked with a flag and applied in commitProperties.
 */
#include "uikit/view/windows/StandardDialog.h"

#include "platform/display/MouseEvent.h"

namespace kalvo {

namespace {

// The 10 x 5 gap between the texts and the buttons.
UIComponentPtr makeSpacer() {
    auto spacer = std::make_shared<UIComponent>();
    spacer->setWidth(StandardDialog::SPACER_WIDTH);
    spacer->setHeight(StandardDialog::SPACER_HEIGHT);
    return spacer;
}

}  // namespace

// Starts with the okay label, and the setter ignores null, so a label source is there even if the
// owner sets none.
StandardDialog::StandardDialog()
    : buttonLabelProvider_(std::make_shared<DialogTextProvider>(Text("toolbar"), Text("generalOkayButtonLabel"))) {}

StandardDialog::~StandardDialog() = default;

void StandardDialog::setIsButtonHidden(bool v) {
    if (v == isButtonHidden_) return;
    isButtonHidden_ = v;
    // Before the button exists only the flag is kept; addButtons applies it when it makes the
    // button.
    if (!button_) return;
    button_->setVisible(!v);
    button_->setIncludeInLayout(!v);
}

void StandardDialog::setButtonLabelProvider(DialogTextProviderPtr provider) {
    // Providers are compared by pointer: setting the same object again does not refresh the label,
    // even if its text would now resolve differently.
    if (!provider || provider == buttonLabelProvider_) return;
    Value old(std::static_pointer_cast<Object>(buttonLabelProvider_));
    buttonLabelProvider_ = std::move(provider);
    // Stays set until a commit finds a button to label.
    labelPending_ = true;
    invalidateProperties();
    dispatchPropertyChange(Text("buttonLabelProvider"), old,
                           Value(std::static_pointer_cast<Object>(buttonLabelProvider_)));
}

void StandardDialog::createChildren() {
    BaseDialog::createChildren();
    addButtons();
}

void StandardDialog::addButtons() {
    button_ = std::make_shared<uikit::Button>();
    applyLabel();
    // The click is only passed on as an event; closing the dialog is left to whoever listens.
    click_ = button_->addEventListener(Text(MouseEvent::CLICK), [this](Event&) {
        dispatchEvent(std::make_shared<Event>(Text(DIALOG_BUTTON_CLICKED)));
    });
    if (!spacer_) {
        spacer_ = makeSpacer();
        vBoxContainer_->addChild(spacer_);
    }
    button_->setVisible(!isButtonHidden_);
    button_->setIncludeInLayout(!isButtonHidden_);
    vBoxContainer_->addChild(button_);
}

void StandardDialog::applyLabel() {
    if (button_ && buttonLabelProvider_) button_->setLabel(buttonLabelProvider_->resolve());
}

void StandardDialog::commitProperties() {
    BaseDialog::commitProperties();
    if (labelPending_ && button_) {
        applyLabel();
        labelPending_ = false;
    }
}

void StandardDialog::localeChanged() {
    BaseDialog::localeChanged();
    // The provider stays the same but is resolved anew, directly and without the pending flag.
    // Before the button exists this does nothing.
    applyLabel();
}

MultipleChoicesDialogButton::MultipleChoicesDialogButton(const Text& bundle, const Text& labelKey, Callback callback,
                                                         const Text& styleName, const Value& icon)
    : uikit::ResourceBoundedButton(bundle, labelKey), callback(std::move(callback)) {
    // An empty name keeps the style the base class gave the button.
    if (!styleName.empty()) setButtonStyleName(styleName);
    setButtonIcon(icon);
    click_ = addEventListener(Text(MouseEvent::CLICK), [this](Event&) {
        // Reads the member at the time of the click, so a callback replaced later is the one that
        // runs. The copy keeps the function alive if the callback itself replaces the member or
        // drops the button.
        if (auto f = this->callback) f();
    });
}

void MultipleChoicesDialogButton::setButtonStyleName(const Text& name) {
    buttonStyleName_ = name;
    setStyleName(name);
}

void MultipleChoicesDialogButton::setButtonIcon(const Value& icon) {
    buttonIcon_ = icon;
    // No icon means removing the button's own style value, not storing an empty one.
    if (icon.isUndefined() || icon.isNull())
        clearStyle(Text("icon"));
    else
        setStyle(Text("icon"), icon);
}

MultipleChoicesDialog::MultipleChoicesDialog() = default;
MultipleChoicesDialog::~MultipleChoicesDialog() = default;

void MultipleChoicesDialog::setButtons(std::optional<Buttons> buttons) {
    buttons_ = std::move(buttons);
    buttonsChanged_ = true;
    invalidateProperties();
}

void MultipleChoicesDialog::createChildren() {
    BaseDialog::createChildren();
    addButtons();
}

void MultipleChoicesDialog::addButtons() {
    // Without a list nothing is touched, whereas an empty list still creates the spacer and an
    // empty row.
    if (!buttons_) return;
    if (!row_) {
        spacer_ = makeSpacer();
        vBoxContainer_->addChild(spacer_);
        row_ = std::make_shared<HBox>();
        row_->setStyle(Text("horizontalGap"), Value(BUTTON_GAP));
    }
    // Emptied first, so a new list replaces the old one: going from three buttons to two leaves
    // two. Null entries are skipped.
    row_->removeAllChildren();
    for (const auto& b : *buttons_)
        if (b) row_->addChild(b);
    // The row is always the box's last part.
    if (row_->parentRaw()) vBoxContainer_->removeChild(row_);
    vBoxContainer_->addChild(row_);
}

void MultipleChoicesDialog::commitProperties() {
    BaseDialog::commitProperties();
    // The flag waits until the container exists. A list set before creation is added in
    // createChildren and again by the first commit, which merely rebuilds the same row.
    if (buttonsChanged_ && vBoxContainer_) {
        buttonsChanged_ = false;
        addButtons();
    }
}

}  // namespace kalvo

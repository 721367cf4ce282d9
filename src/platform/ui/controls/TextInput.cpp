/*
 * Wraps a single TextField as a styled component: the field holds the text and does the editing,
 * while this class adds border, paddings, measuring and events. Both user edits and setText end in
 * answerText, which copies the field's text to the value "text". Style and enabled changes only
 * set formatsChanged_, and commitProperties later applies the format once for all of them.
 */
#include "platform/ui/controls/TextInput.h"

#include <algorithm>
#include <cmath>

#include "platform/display/KeyboardEvent.h"
#include "platform/display/Stage.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/skins/ProgrammaticSkin.h"

namespace kalvo::platform {

TextInput::TextInput() : field_(std::make_shared<TextField>()) {
    // Made at once so that every setting goes straight to the field; it joins the display list
    // with the other children.
    field_->setType(TextFieldType::Input);
    field_->setWordWrap(false);
    field_->setMultiline(false);
    partListeners_.push_back(field_->addEventListener(Text(Event::CHANGE), [this](Event& e) {
        if (e.target() != field_.get()) return;
        // The field's own event ends here, and listeners on the component get the one dispatched
        // below instead of both.
        e.stopPropagation();
        // What the user entered is never replaced by a locale change.
        declaredText_ = BoundText();
        // Comes before the dispatch so that a listener reading the value "text" finds the new
        // text.
        answerText();
        dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
    }));
    partListeners_.push_back(field_->addEventListener(Text(KeyboardEvent::KEY_DOWN), [this](Event& e) {
        auto& k = static_cast<KeyboardEvent&>(e);
        // In a multiline field the enter key belongs to the text, so a TextArea does not dispatch
        // "enter".
        if (k.keyCode == 13 && !field_->multiline() && editable_ && enabled())
            dispatchEvent(std::make_shared<Event>(Text(ENTER)));
    }));
    answerText();
}

void TextInput::setText(const Text& t) {
    // Ends the declared text first, or its next lookup would overwrite the text given here.
    declaredText_ = BoundText();
    showText(t);
}

void TextInput::setText(texts::TextRef<0> t) {
    declaredText_ = BoundText(t, [this](const Text& shown) { showText(shown); });
}

void TextInput::showText(const Text& t) {
    field_->setText(t);
    answerText();
    invalidateDisplayList();
}

void TextInput::answerText() {
    setValue(Text(TEXT_PROPERTY), Value(field_->text()));
}

void TextInput::setEditable(bool v) {
    editable_ = v;
    updateFieldType();
}

void TextInput::setEnabled(bool v) {
    // The base class must store the new state first, because updateFieldType reads it through
    // enabled().
    UIComponent::setEnabled(v);
    updateFieldType();
    formatsChanged_ = true;
    invalidateProperties();
}

void TextInput::updateFieldType() {
    // Typing needs both flags, but selecting needs only enabled: a read-only input that is enabled
    // still lets its text be selected.
    field_->setType(editable_ && enabled() ? TextFieldType::Input : TextFieldType::Dynamic);
    field_->setSelectable(enabled());
}

void TextInput::setFocus() {
    if (Stage* s = stage()) s->setFocus(field_);
}

void TextInput::styleChanged(const Text& name) {
    UIComponent::styleChanged(name);
    formatsChanged_ = true;
    invalidateProperties();
}

void TextInput::createChildren() {
    addChild(field_);
}

void TextInput::commitProperties() {
    if (!formatsChanged_) return;
    formatsChanged_ = false;
    TextFormat f = textFormatFromStyles(*this);
    // The default format covers text entered later, and setTextFormat covers the text already
    // there.
    field_->setDefaultTextFormat(f);
    field_->setTextFormat(f);
}

void TextInput::measure() {
    double border = borderSkinMetrics(*this).left;
    double chrome = 2 * border + getStyleNumber("paddingTop", 0) + getStyleNumber("paddingBottom", 0);
    // Lines are multiplied before rounding: at a line height of 14.3, one line gives 15 and the
    // three of a TextArea give 43, not 45. Gutters, borders and paddings are added after that.
    double h =
        std::ceil(textLineHeight(textFormatFromStyles(*this)) * measuredLines()) + 2 * TextField::kGutter + chrome;
    setMeasuredWidth(kDefaultWidth);
    setMeasuredHeight(h);
    setMeasuredMinWidth(2 * border + 2 * TextField::kGutter);
    setMeasuredMinHeight(h);
}

void TextInput::updateDisplayList(double w, double h) {
    double border = borderSkinMetrics(*this).left;
    Graphics& g = graphics();
    g.clear();
    drawBorderSkin(g, *this, w, h);
    double pl = getStyleNumber("paddingLeft", 0), pt = getStyleNumber("paddingTop", 0);
    field_->setX(border + pl);
    field_->setY(border + pt);
    // Borders and paddings can exceed a small size: a width of 10 with border 1 and side paddings
    // of 6 would give -4, so it is held at 0.
    field_->setFieldSize(std::max(0.0, w - 2 * border - pl - getStyleNumber("paddingRight", 0)),
                         std::max(0.0, h - 2 * border - pt - getStyleNumber("paddingBottom", 0)));
}

TextArea::TextArea() {
    textField()->setMultiline(true);
    textField()->setWordWrap(true);
}

}  // namespace kalvo::platform

/*
 * Keeps the full text beside the shown one, so each new width cuts from the whole text and not
 * from an earlier cut.
 */
#include "uikit/view/controls/TruncatingUITextField.h"

#include "platform/ui/controls/ControlSupport.h"

namespace kalvo {

TruncatingUITextField::TruncatingUITextField() {
    setWordWrap(false);
    setMultiline(false);
    setSelectable(false);
    fullText_ = text();
}

void TruncatingUITextField::setText(const Text& t) {
    declaredText_ = platform::BoundText();
    showText(t);
}

void TruncatingUITextField::setText(texts::TextRef<0> t) {
    declaredText_ = platform::BoundText(t, [this](const Text& shown) { showText(shown); });
}

void TruncatingUITextField::showText(const Text& t) {
    TextField::setText(t);
    // Read back from the field, so that setWidth() compares the shown text with the field's own
    // form of it.
    fullText_ = text();
    truncated_ = false;
}

void TruncatingUITextField::setWidth(double w) {
    setFieldSize(w, fieldHeight());
    if (text() != fullText_) TextField::setText(fullText_);
    truncated_ = truncateFieldText(*this, fullText_.toUtf16(), fieldWidth());
}

}  // namespace kalvo

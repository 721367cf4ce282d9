/*
 * A single-line field that shortens its text to its width but remembers the full text, so widening
 * can bring it back.
 */
#include "uikit/TruncatingUITextField.h"

#include "platform/ui/controls/ControlSupport.h"

namespace kalvo {

const ClassInfo& TruncatingUITextField::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.uikit::TruncatingUITextField",
         .base = &TextField::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<TruncatingUITextField>()); }});
    return info;
}

TruncatingUITextField::TruncatingUITextField() {
    setWordWrap(false);
    setMultiline(false);
    setSelectable(false);
    fullText_ = text();
}

// Does not shorten anything; that happens in setWidth.
void TruncatingUITextField::setText(const Text& t) {
    TextField::setText(t);
    fullText_ = text();
    truncated_ = false;
}

void TruncatingUITextField::setWidth(double w) {
    setFieldSize(w, fieldHeight());
    // Measuring starts from the full text, restored through the base class so that fullText_ and
    // truncated_ stay untouched.
    if (text() != fullText_) TextField::setText(fullText_);
    truncated_ = truncateFieldText(*this, fullText_.toUtf16(), fieldWidth());
}

}  // namespace kalvo

#pragma once

#include <memory>

#include "platform/display/TextField.h"
#include "platform/ui/resources/BoundText.h"

namespace kalvo {

// A one-line text field that cuts its text to its width (ending it with "...") and shows it
// whole again when it is widened enough: window titles use it. Only text set through setText
// counts as the full text; text shown otherwise (HTML, say) gives way to it at the next width.
//
// setText and setWidth hide the field's own: call them on this class.
class TruncatingUITextField : public TextField {
public:
    TruncatingUITextField();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // A given text ends a declared one; a declared text is looked up again on every change of
    // the runtime's texts.
    void setText(const Text& t);
    void setText(texts::TextRef<0> t);
    // The width of the field's box (its height stays); the full text is cut to it.
    void setWidth(double w);
    // The full text, as the field reported it when it was set.
    const Text& fullText() const { return fullText_; }
    // Whether the text shown is cut short.
    bool isTruncated() const { return truncated_; }

private:
    void showText(const Text& t);

    Text fullText_;
    bool truncated_ = false;
    // Last: ended before the rest of the field goes.
    platform::BoundText declaredText_;
};

using TruncatingUITextFieldPtr = std::shared_ptr<TruncatingUITextField>;

}  // namespace kalvo

#pragma once

#include <memory>

#include "platform/ui/controls/TextInput.h"
#include "uikit/model/SoftKeyboardUtil.h"

namespace kalvo {

// The kit's text area: the several-line counterpart of KalvoTextInputMX. Made, it asks for the
// soft keyboard and has the keyboard facade watch it; destroyed while still watched, it is
// unwatched then, so the keyboard handler never holds a dead input.
class KalvoTextAreaInputMX : public TextArea, public IKalvoTextInput {
public:
    explicit KalvoTextAreaInputMX(bool watchFlag = false);
    ~KalvoTextAreaInputMX() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // A device keyboard keeps its enter key for new lines here.
    bool hideOnMobileEnter() const override { return false; }
    bool needsSoftKeyboard() const { return true; }
    Text softKeyboardType() const override { return Text("default"); }
    Text autoCapitalize() const override { return Text("sentence"); }
    bool skipSymbols() const override { return true; }

    Text text() const override { return TextArea::text(); }
    void setText(const Text& t) override { TextArea::setText(t); }
    void setText(texts::TextRef<0> t) { TextArea::setText(t); }
    bool displayAsPassword() const override { return false; }
    int32_t maxChars() const override { return TextArea::maxChars(); }
    Text restrict() const override;
    bool editable() const override { return TextArea::editable(); }
    void setEditable(bool v) override { TextArea::setEditable(v); }
    void validateNow() override { TextArea::validateNow(); }
    void setStyle(const Text& name, Value value) override { TextArea::setStyle(name, std::move(value)); }
    Value getStyle(std::string_view name) const override { return TextArea::getStyle(name); }
    void setFocus() override { TextArea::setFocus(); }
    platform::FocusManager* focusManager() const override;
};

using KalvoTextAreaInputMXPtr = std::shared_ptr<KalvoTextAreaInputMX>;

}  // namespace kalvo

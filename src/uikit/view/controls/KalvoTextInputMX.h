#pragma once

#include <memory>

#include "platform/ui/controls/TextInput.h"
#include "uikit/model/SoftKeyboardUtil.h"

namespace kalvo {

// The kit's one-line text input: made, it asks for the soft keyboard and has the keyboard
// facade watch it (with the flag it was made with). The form that owns it unwatches it when
// the form closes; an input that is destroyed still watched is unwatched then, so the
// keyboard handler never holds a dead input.
class KalvoTextInputMX : public TextInput, public IKalvoTextInput {
public:
    explicit KalvoTextInputMX(bool watchFlag = false);
    ~KalvoTextInputMX() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Whether a press on the enter key hides a device keyboard; only stored.
    bool hideOnMobileEnter() const override { return hideOnMobileEnter_; }
    void setHideOnMobileEnter(bool v) { hideOnMobileEnter_ = v; }
    bool unwatchAutomatically() const { return unwatchAutomatically_; }
    // Stored, and passed on to the keyboard facade.
    void setUnwatchAutomatically(bool v);
    // Set when made: the input wants a device keyboard when it takes the focus.
    bool needsSoftKeyboard() const { return needsSoftKeyboard_; }

    Text softKeyboardType() const override { return Text("default"); }
    Text autoCapitalize() const override { return Text("sentence"); }
    bool skipSymbols() const override { return true; }

    // The base input's.
    Text text() const override { return TextInput::text(); }
    void setText(const Text& t) override { TextInput::setText(t); }
    void setText(texts::TextRef<0> t) { TextInput::setText(t); }
    bool displayAsPassword() const override { return TextInput::displayAsPassword(); }
    int32_t maxChars() const override { return TextInput::maxChars(); }
    // The allowed characters; null when any may be entered.
    Text restrict() const override;
    bool editable() const override { return TextInput::editable(); }
    void setEditable(bool v) override { TextInput::setEditable(v); }
    void validateNow() override { TextInput::validateNow(); }
    void setStyle(const Text& name, Value value) override { TextInput::setStyle(name, std::move(value)); }
    Value getStyle(std::string_view name) const override { return TextInput::getStyle(name); }
    void setFocus() override { TextInput::setFocus(); }
    // The runtime's focus manager; null where there is none.
    platform::FocusManager* focusManager() const override;

private:
    bool hideOnMobileEnter_ = true;
    bool unwatchAutomatically_ = false;
    bool needsSoftKeyboard_ = false;
};

using KalvoTextInputMXPtr = std::shared_ptr<KalvoTextInputMX>;

}  // namespace kalvo

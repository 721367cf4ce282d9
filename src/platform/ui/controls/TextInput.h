#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/display/TextField.h"
#include "platform/ui/UIComponent.h"

namespace kalvo::platform {

// A one-line text the user edits: an input field inside a border drawn as a border skin
// ("borderStyle", "borderThickness", "borderColor", "backgroundColor"), with the paddings
// inside the border. Edits by the
// user dispatch "change" from this component; the enter key dispatches "enter". What the user
// enters is held to `restrict` and `maxChars`; code that sets `text` is not. The component
// answers its text as the value "text", which is what a form's validators read.
class TextInput : public UIComponent {
public:
    static constexpr const char* ENTER = "enter";
    static constexpr const char* TEXT_PROPERTY = "text";
    static constexpr double kDefaultWidth = 160;

    TextInput();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text text() const { return field_->text(); }
    // A given text, or the user's edit, ends a declared one; a declared text is looked up again
    // on every change of the runtime's texts until then.
    void setText(const Text& t);
    void setText(texts::TextRef<0> t);
    const std::optional<Text>& restrict() const { return field_->restrict(); }
    void setRestrict(std::optional<Text> r) { field_->setRestrict(std::move(r)); }
    int maxChars() const { return field_->maxChars(); }
    void setMaxChars(int n) { field_->setMaxChars(n); }
    bool editable() const { return editable_; }
    void setEditable(bool v);
    bool displayAsPassword() const { return field_->displayAsPassword(); }
    void setDisplayAsPassword(bool v) { field_->setDisplayAsPassword(v); }
    int selectionBeginIndex() const { return field_->selectionBeginIndex(); }
    int selectionEndIndex() const { return field_->selectionEndIndex(); }
    void setSelection(int begin, int end) { field_->setSelection(begin, end); }
    void setEnabled(bool v) override;

    // Gives the inner field the stage's keyboard focus.
    void setFocus();
    const TextFieldPtr& textField() const { return field_; }

    void styleChanged(const Text& name) override;

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;
    // The lines of text the measured height holds.
    virtual int measuredLines() const { return 1; }

private:
    void updateFieldType();
    // Keeps the value "text" in step with the field, after every edit and every `setText`.
    void answerText();
    void showText(const Text& t);

    TextFieldPtr field_;
    bool editable_ = true;
    bool formatsChanged_ = true;
    // The listeners on its own parts, ended with it: a part may outlive it.
    std::vector<Subscription> partListeners_;
    // Last: ended before the rest of the input goes.
    BoundText declaredText_;
};

using TextInputPtr = std::shared_ptr<TextInput>;

// Several lines of edited text that wrap at the width; the enter key starts a new line.
class TextArea : public TextInput {
public:
    TextArea();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    int measuredLines() const override { return 3; }
};

using TextAreaPtr = std::shared_ptr<TextArea>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::TextArea;
using platform::TextAreaPtr;
using platform::TextInput;
using platform::TextInputPtr;
}  // namespace kalvo

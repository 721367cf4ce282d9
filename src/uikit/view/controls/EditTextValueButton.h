#pragma once

#include <memory>

#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class FormBase;
class KalvoTextInputMX;
namespace uikit {
class Button;
}

// A small edit button that changes one property of a form in place: a click raises
// "editClicked" (the owner makes or fills the form then) and opens a text input holding the
// property's value, inputWidth x inputHeight, yOffset below the button, in the style
// inputStyleName. Enter or leaving the input closes it; a changed text goes into the form's
// property, "change" is raised and, with commitOnChange, the form is committed.
class EditTextValueButton : public platform::UIComponent {
public:
    static constexpr const char* EDIT_CLICKED = "editClicked";
    static constexpr const char* CHANGE = "change";
    static constexpr double SIZE = 16;

    EditTextValueButton();
    ~EditTextValueButton() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<FormBase>& form() const { return form_; }
    void setForm(std::shared_ptr<FormBase> form) { form_ = std::move(form); }
    const Text& propertyName() const { return propertyName_; }
    void setPropertyName(Text name) { propertyName_ = std::move(name); }
    bool commitOnChange = false;
    double inputWidth = 100;
    double inputHeight = 21;
    double yOffset = 0;

    // Opens the input with the form's current value (what a click does after "editClicked").
    void openInput();
    // Takes the input's text (when it differs from the form's) and closes the input.
    void closeInput();
    bool isEditing() const;
    // Ends the device keyboard's watch of the input.
    void unwatchTextInput();

    const std::shared_ptr<uikit::Button>& editButton() const { return button_; }
    const std::shared_ptr<KalvoTextInputMX>& textInput() const { return input_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    Text formValue() const;

    std::shared_ptr<FormBase> form_;
    Text propertyName_;
    std::shared_ptr<uikit::Button> button_;
    std::shared_ptr<KalvoTextInputMX> input_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo

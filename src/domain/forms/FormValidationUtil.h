#pragma once

#include <string_view>

#include "domain/forms/FormBase.h"

namespace kalvo {

// Makes a form's client validators from the constraint tags of its data properties, for the
// fields ("field_" + property) of the view that shows the form. Validators read a field's "text".
class FormValidationUtil {
public:
    FormValidationUtil() = delete;

    static constexpr std::string_view FIELD_PROPERTY = "text";

    static void createFormValidators(FormBase& form, const UIComponentPtr& view);
    static void removeFormValidators(FormBase& form);
    static Text getPropertyForComponent(const UIComponentPtr& component);

    // The rule of one tag for one value: whether the value satisfies it.
    static bool satisfies(std::string_view tag, std::span<const FormConstraintArg> args, const Value& value);
};

}  // namespace kalvo

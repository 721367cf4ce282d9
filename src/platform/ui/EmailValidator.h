#pragma once

#include <string_view>
#include <vector>

#include "platform/ui/Validator.h"

namespace kalvo::platform {

// Checks an e-mail address: one "@" between a local part and a domain of at least two labels
// ("a.b"), letters, digits and the usual marks only, no blanks or control characters, no empty
// or dotted-at-the-edge parts. A missing address fails only when required.
class EmailValidator : public Validator {
public:
    static constexpr const char* REQUIRED_FIELD = "requiredField";
    static constexpr const char* INVALID_EMAIL = "invalidEmail";

    EmailValidator() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool required = true;
    Text requiredFieldError{"This field is required."};
    Text invalidEmailError{"This is an invalid email address."};

    static bool isEmail(std::string_view address);
    std::vector<ValidationResult> check(const Value& value) const { return doValidation(value); }

protected:
    std::vector<ValidationResult> doValidation(const Value& value) const override;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::EmailValidator;
}  // namespace kalvo

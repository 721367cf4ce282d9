#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/Validator.h"

namespace kalvo::platform {

// Checks a text: present when required (no value or only blanks is missing), and within the
// lengths given (counted in UTF-16 units, as the fields count them; -1 for no limit).
class StringValidator : public Validator {
public:
    static constexpr const char* REQUIRED_FIELD = "requiredField";
    static constexpr const char* TOO_SHORT = "tooShort";
    static constexpr const char* TOO_LONG = "tooLong";

    StringValidator() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool required = true;
    int32_t minLength = -1;
    int32_t maxLength = -1;
    Text requiredFieldError{"This field is required."};
    Text tooShortError{"This string is shorter than the minimum allowed length."};
    Text tooLongError{"This string is longer than the maximum allowed length."};

    // The verdict on a value, without marking the source.
    std::vector<ValidationResult> check(const Value& value) const { return doValidation(value); }

protected:
    std::vector<ValidationResult> doValidation(const Value& value) const override;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::StringValidator;
}  // namespace kalvo

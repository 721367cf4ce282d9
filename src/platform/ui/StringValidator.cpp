/*
 * Turns a value into text and reports at most one failure, testing for blanks before length.
 */
#include "platform/ui/StringValidator.h"

#include "platform/value/Coerce.h"

namespace kalvo::platform {

namespace {

bool blank(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

}  // namespace

std::vector<ValidationResult> StringValidator::doValidation(const Value& value) const {
    // No value counts as empty text. An optional blank passes even with a minLength of 3;
    // otherwise surrounding blanks count, so " ab " has length 4.
    const Text text = value.isNull() || value.isUndefined() ? Text("") : toDisplayText(value);
    if (blank(text.view())) {
        if (!required) return {};
        return {ValidationResult{true, Text(), Text(REQUIRED_FIELD), requiredFieldError}};
    }
    const auto length = static_cast<int32_t>(text.utf16Length());
    if (minLength >= 0 && length < minLength) return {ValidationResult{true, Text(), Text(TOO_SHORT), tooShortError}};
    if (maxLength >= 0 && length > maxLength) return {ValidationResult{true, Text(), Text(TOO_LONG), tooLongError}};
    return {};
}

}  // namespace kalvo::platform

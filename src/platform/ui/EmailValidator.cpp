/*
 * Checks an e-mail address by its form alone. doValidation turns the value into text, settles the
 * empty case itself and hands the rest to isEmail, which splits at the single @ and tests both
 * sides. An empty result list means the value passed.
 */
#include "platform/ui/EmailValidator.h"

#include "platform/value/Coerce.h"

namespace kalvo::platform {

namespace {

// Compares ASCII ranges directly, so the locale plays no part and accented letters are refused.
bool alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool localChar(char c) {
    return alnum(c) || std::string_view("!#$%&'*+-/=?^_`{|}~.").find(c) != std::string_view::npos;
}

// Dot-separated parts, none empty (so no dot at either edge and no two in a row).
template <class Ok>
bool dottedParts(std::string_view s, Ok ok) {
    if (s.empty() || s.front() == '.' || s.back() == '.') return false;
    char previous = 0;
    for (char c : s) {
        if (c == '.' && previous == '.') return false;
        if (c != '.' && !ok(c)) return false;
        previous = c;
    }
    return true;
}

}  // namespace

bool EmailValidator::isEmail(std::string_view address) {
    const auto at = address.find('@');
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view local = address.substr(0, at), domain = address.substr(at + 1);
    if (local.size() > 64 || domain.size() > 253) return false;
    if (!dottedParts(local, localChar)) return false;
    if (!dottedParts(domain, [](char c) { return alnum(c) || c == '-'; })) return false;
    const auto lastDot = domain.rfind('.');
    if (lastDot == std::string_view::npos) return false;
    // Labels neither start nor end with a hyphen; the top level has two letters at least.
    std::size_t start = 0;
    // Walks the labels between dots. For "a.bc" the first pass takes "a" (0 to 1), the second "bc"
    // (2 to 4), and start becomes 5, which ends the loop. dottedParts has already refused empty
    // labels, so front and back are valid to call.
    while (start <= domain.size()) {
        const auto end = std::min(domain.find('.', start), domain.size());
        const std::string_view label = domain.substr(start, end - start);
        if (label.front() == '-' || label.back() == '-') return false;
        start = end + 1;
    }
    const std::string_view top = domain.substr(lastDot + 1);
    if (top.size() < 2) return false;
    for (char c : top)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

std::vector<ValidationResult> EmailValidator::doValidation(const Value& value) const {
    // Null and undefined count as empty text, so they meet the required check instead of being
    // converted and tested as an address.
    const Text text = value.isNull() || value.isUndefined() ? Text("") : toDisplayText(value);
    if (text.empty()) {
        if (!required) return {};
        return {ValidationResult{true, Text(), Text(REQUIRED_FIELD), requiredFieldError}};
    }
    if (!isEmail(text.view())) return {ValidationResult{true, Text(), Text(INVALID_EMAIL), invalidEmailError}};
    return {};
}

}  // namespace kalvo::platform

/*
 * Turns the constraint tags of a form into validators for the fields of its view and holds the
 * rule behind each tag known to the client. createFormValidators pairs a constraint with its field
 * and stores the validators and the view in the form. When FormBase validates, ConstraintValidator
 * asks satisfies about the field's value and, on failure, builds the message from the configured
 * locale texts. The helpers above it parse arguments, decode UTF-8 and test characters and
 * addresses.
 */
#include "domain/forms/FormValidationUtil.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "domain/forms/FormUtil.h"

namespace kalvo {

namespace {

// A missing argument gives an empty view, just like one declared empty; number() turns both into
// NaN.
std::string_view argument(std::span<const FormConstraintArg> args, std::string_view name) {
    for (const FormConstraintArg& a : args) {
        if (a.name == name) return a.value;
    }
    return {};
}

// The whole text must be a number: "12" gives 12, while "12a", " 12" and "" give NaN. Comparisons
// with NaN are false, so a limit that cannot be read rejects the value.
double number(std::string_view text) {
    double out = NAN;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() ? out : NAN;
}

// Code points of UTF-8 text; a malformed byte stands for itself.
std::vector<char32_t> codePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        // A sequence cut off by the end of the text is not decoded, which keeps the loop below
        // from reading past the end; its lead byte is taken alone.
        if (i + extra >= s.size() + (extra == 0 ? 1 : 0) && extra > 0) extra = 0;
        // The shift keeps the payload bits of the lead byte. For C3 A9, extra is 1, C3 & 1F is 3,
        // and (3 << 6) | 29 gives E9.
        char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += 1 + extra;
    }
    return out;
}

// Empty text counts as blank.
bool blank(const Text& t) {
    for (char c : t.view()) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
}

// "a,b-c,...": single characters and inclusive ranges; the first item may end in the separator.
bool hasForbidden(std::string_view list, const Text& text) {
    std::vector<char32_t> items = codePoints(list);
    std::vector<std::pair<char32_t, char32_t>> ranges;
    for (std::size_t i = 0; i < items.size();) {
        char32_t lo = items[i];
        char32_t hi = lo;
        // A range needs a character after the hyphen. In "a-" both characters stand for
        // themselves.
        if (i + 2 < items.size() && items[i + 1] == U'-') {
            hi = items[i + 2];
            i += 3;
        } else {
            i += 1;
        }
        ranges.emplace_back(lo, hi);
        // Only a comma after an item separates. In ",,a" the first comma is itself forbidden, the
        // second separates, and "a" follows.
        if (i < items.size() && items[i] == U',') ++i;
    }
    for (char32_t c : codePoints(text.view())) {
        for (auto [lo, hi] : ranges) {
            if (c >= lo && c <= hi) return true;
        }
    }
    return false;
}

bool emailFormat(const Text& t) {
    std::string_view s = t.view();
    auto at = s.find('@');
    if (at == std::string_view::npos || at == 0 || s.find('@', at + 1) != std::string_view::npos) return false;
    if (s.find_first_of(" \t\r\n") != std::string_view::npos) return false;
    std::string_view domain = s.substr(at + 1);
    auto dot = domain.rfind('.');
    return dot != std::string_view::npos && dot != 0 && dot + 1 < domain.size();
}

class ConstraintValidator : public Validator {
public:
    ConstraintValidator(const FormConstraint& c, UIComponentPtr field)
        : Validator(std::move(field), Text(FormValidationUtil::FIELD_PROPERTY)), constraint_(c) {}

protected:
    std::vector<ValidationResult> doValidation(const Value& value) const override {
        if (FormValidationUtil::satisfies(constraint_.tag, constraint_.args, value)) return {};
        // A constraint may name its own text ("bundle" and "message"); the others take the
        // shared one of its tag, with the constraint's values as the parameter.
        std::string parameter;
        for (const FormConstraintArg& a : constraint_.args)
            if (a.name != "bundle" && a.name != "message") parameter += a.value;
        const std::string_view ownBundle = argument(constraint_.args, "bundle");
        const std::string_view ownKey = argument(constraint_.args, "message");
        // Bundle and key count only as a pair; one without the other falls back to the shared
        // text.
        const bool own = !ownBundle.empty() && !ownKey.empty();
        Text bundle = own ? Text(ownBundle) : Text("toolbar");
        Text key = own ? Text(ownKey) : Text("validation_") + Text(constraint_.tag) + "Violation";
        const FormUtil::Configuration& config = FormUtil::configuration();
        Text message = config.localeText ? config.localeText(bundle, key, Value(Text(parameter))) : key;
        return {{true, Text(), Text(), message}};
    }

private:
    // The copy still holds views of the tag and its arguments, so the form's constraint table must
    // outlive the validator.
    FormConstraint constraint_;
};

}  // namespace

bool FormValidationUtil::satisfies(std::string_view tag, std::span<const FormConstraintArg> args, const Value& value) {
    // A value that is not text is judged as empty text: it passes a maximum length but fails the
    // e-mail rule.
    Text text = value.isText() ? value.asText() : Text();
    if (tag == "NotBlankConstraint") return value.isText() && !blank(text);
    if (tag == "MinLengthConstraint") return text.utf16Length() >= number(argument(args, "value"));
    if (tag == "MaxLengthConstraint") return text.utf16Length() <= number(argument(args, "value"));
    if (tag == "MinValueConstraint") {
        // Typed text is parsed as a number; text that is not one becomes NaN and fails the
        // minimum.
        double v = value.isNumber() ? value.asNumber() : number(text.view());
        return v >= number(argument(args, "value"));
    }
    if (tag == "EmailFormatConstraint") return emailFormat(text);
    if (tag == "InvalidCharactersConstraint") return !hasForbidden(argument(args, "value"), text);
    return true;  // a tag the client has no rule for is left to the server
}

void FormValidationUtil::createFormValidators(FormBase& form, const UIComponentPtr& view) {
    std::vector<FormFieldValidator> validators;
    for (const FormConstraint& c : form.constraintTags()) {
        UIComponentPtr field = FormUtil::getUIComponent(view, Text("field_") + Text(c.property), form.useDeepSearch());
        // A property without a field in this view gets no client validator.
        if (!field) continue;
        validators.push_back({std::make_shared<ConstraintValidator>(c, field), Text(c.property)});
    }
    // The new list replaces the former one, and the view is kept so that server violations can
    // find their fields later.
    form.setValidators(std::move(validators));
    form.setFormUIComponent(view);
}

void FormValidationUtil::removeFormValidators(FormBase& form) {
    for (const FormFieldValidator& v : form.validators()) {
        // Validators are shared, so they are disabled before the form lets go of them: another
        // holder may still have one.
        if (v.validator) v.validator->setEnabled(false);
    }
    form.setValidators({});
}

Text FormValidationUtil::getPropertyForComponent(const UIComponentPtr& component) {
    return component ? Text(FIELD_PROPERTY) : Text();
}

}  // namespace kalvo

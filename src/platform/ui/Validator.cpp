/*
 * Feeds the source's property value, or null without a source, to the rule; when disabled, leaves
 * the source untouched.
 */
#include "platform/ui/Validator.h"

namespace kalvo::platform {

std::vector<ValidationResult> Validator::validate() {
    if (!enabled_) return {};
    std::vector<ValidationResult> results = doValidation(source_ ? source_->value(property_) : Value::null());
    if (source_) source_->applyValidationResults(property_, results);
    return results;
}

}  // namespace kalvo::platform

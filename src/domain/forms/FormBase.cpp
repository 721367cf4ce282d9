/*
 * Runs a form's commit from validation to the display of the server's answer. commitForm validates
 * first, then either reports success at once because no change is recorded, or hands the form to
 * FormUtil. The answer comes back through updateResult or updateFault, which mark the form as no
 * longer committing and dispatch a FormEvent. The recorded property names decide whether there is
 * something to send and, in changed-only mode, which validators run. Server violations reach the
 * fields through the same applyValidationResults call as client errors.
 */
#include "domain/forms/FormBase.h"

#include <algorithm>

#include "domain/forms/FormEvent.h"
#include "domain/forms/FormUtil.h"
#include "platform/log/Log.h"
#include "platform/remoting/ErrorMessage.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "texts/Texts.gen.h"

namespace kalvo {

bool FormBase::isChanged(std::string_view property) const {
    return std::any_of(changedProperties_.begin(), changedProperties_.end(),
                       [&](const Text& t) { return t.view() == property; });
}

std::shared_ptr<Array> FormBase::changedProperties() const {
    auto list = makeArray();
    for (const Text& t : changedProperties_) list->push(Value(t));
    return list;
}

// Replaces the whole record: null leaves it empty, and entries that are not text are dropped.
void FormBase::setChangedProperties(const std::shared_ptr<Array>& names) {
    changedProperties_.clear();
    if (!names) return;
    for (const Value& v : names->items()) {
        if (v.isText()) changedProperties_.push_back(v.asText());
    }
}

void FormBase::recordChange(std::string_view property) {
    // Names stay unique here, in the order of their first change. Until setRecordChanges(true) is
    // called, setters leave no trace.
    if (recordChanges_ && !isChanged(property)) changedProperties_.emplace_back(property);
}

bool FormBase::validateForm() {
    failedValidationResults_.clear();
    if (validators_.empty()) return true;
    std::size_t errors = 0;
    for (const FormFieldValidator& v : validators_) {
        if (!v.validator) continue;
        // A validator without a form property cannot be tied to a change, so it runs even in
        // changed-only mode.
        if (validateOnlyChangedProperties_ && !v.validatedFormProperty.empty() &&
            !isChanged(v.validatedFormProperty.view())) {
            continue;
        }
        for (const ValidationResult& r : v.validator->validate()) {
            if (!r.isError) continue;
            ++errors;
            failedValidationResults_.push_back({v.validator, r});
        }
    }
    // Several validators may check one field; a later pass must not hide an earlier error.
    for (auto it = failedValidationResults_.rbegin(); it != failedValidationResults_.rend(); ++it) {
        // Going backwards applies the first validator's error last. A validator without a source
        // has no field to mark, but its error still fails the form.
        if (const auto& field = it->validator->source())
            field->applyValidationResults(it->validator->property(), {it->result});
    }
    return errors == 0;
}

bool FormBase::commitForm() {
    if (!validateForm()) return false;
    // Nothing is sent here, so listeners get the success event before this call returns, with a
    // null result.
    if (changedProperties_.empty() && !commitEvenIfNothingChanged_) {
        dispatchEvent(std::make_shared<FormEvent>(Text(FormEvent::COMMITED)));
        return true;
    }
    // Without a registry nothing is sent and no answer would ever come: report the failure.
    if (!FormUtil::commitForm(*this, Text(formDestination()), Text(formMethod()))) return false;
    isNotCommitting_ = false;
    return true;
}

void FormBase::updateResult(const Value& data) {
    // The backing record is updated before the event, so listeners already see the committed
    // values there.
    writeBack();
    isNotCommitting_ = true;
    Value result = data;
    if (auto event = data.as<ResultEvent>()) result = event->result;
    dispatchEvent(std::make_shared<FormEvent>(Text(FormEvent::COMMITED), std::move(result)));
}

void FormBase::updateFault(const Value& info) {
    isNotCommitting_ = true;
    Value fault = info;
    Value extended = Value::null();
    // Violations can come only with a FaultEvent; any other value is passed on as the fault
    // itself.
    if (auto event = info.as<FaultEvent>()) {
        fault = Value(std::static_pointer_cast<Object>(event->fault));
        if (auto message = event->errorMessage()) extended = message->extendedData;
    }
    if (!extended.isNullish()) showViolations(extended);
    dispatchEvent(std::make_shared<FormEvent>(Text(FormEvent::COMMITFAULT), std::move(fault), extended));
}

// Joins the argument values of the first matching constraint without a separator. The found flag
// tells a constraint without values from a missing one, since both give an empty text.
Text FormBase::parameterFor(std::string_view property, std::string_view tag, bool& found) const {
    found = false;
    std::string joined;
    for (const FormConstraint& c : constraintTags()) {
        if (c.property != property || c.tag != tag) continue;
        found = true;
        // A constraint's own text ("bundle", "message") is for the client's validator only.
        for (const FormConstraintArg& a : c.args)
            if (a.name != "bundle" && a.name != "message") joined += a.value;
        break;
    }
    return Text(joined);
}

void FormBase::showViolations(const Value& extendedData) {
    auto map = extendedData.asObject();
    if (!map) return;
    const FormUtil::Configuration& config = FormUtil::configuration();
    for (const auto& [property, violation] : map->members().entries()) {
        auto object = violation.asObject();
        if (!object) continue;
        std::string_view k = object->classInfo().qualifiedName();
        // For a class name ending in "::MinLengthConstraintViolation", k becomes
        // "MinLengthConstraintViolation", the tag "MinLengthConstraint" and the key
        // "validation_MinLengthConstraintViolation", the key client validation uses too.
        if (auto sep = k.find_last_of(":."); sep != std::string_view::npos) k.remove_prefix(sep + 1);
        UIComponentPtr field = FormUtil::getUIComponent(formUIComponent_, Text("field_") + property, useDeepSearch_);
        if (!field) continue;
        std::string tag(k);
        if (auto at = tag.find("Violation"); at != std::string::npos) tag.erase(at, 9);
        bool found = false;
        Text parameter = parameterFor(property.view(), tag, found);
        // An undeclared tag is only traced; the message is still shown, with a null parameter.
        if (!found) trace(Text("no constraint tag ") + Text(tag) + " on form property " + property);
        Text key = Text("validation_") + Text(k);
        Text message = config.localeText ? config.localeText(Text(texts::toolbar::BUNDLE), key,
                                                             found ? Value(parameter) : Value::null())
                                         : key;
        ValidationResult r{true, Text(), Text(), message};
        field->applyValidationResults(FormUtil::getPropertyForComponent(field), {r});
    }
}

}  // namespace kalvo

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "domain/support/IForm.h"
#include "domain/support/WireEventSource.h"
#include "domain/support/WireObject.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/Validator.h"

namespace kalvo {

// One argument of a constraint tag, as declared on a form property.
struct FormConstraintArg {
    std::string_view name;
    std::string_view value;
};

// A constraint tag on a data property, in the order declared.
struct FormConstraint {
    std::string_view property;
    std::string_view tag;
    std::span<const FormConstraintArg> args;
};

// A validator of a form field, with the form property it checks (empty: it always runs).
struct FormFieldValidator {
    ValidatorPtr validator;
    Text validatedFormProperty;
};

// What every server-validated form shares: change recording, validation, the commit and its
// answer with the display of server violations. Generated forms add their data properties.
class FormBase : public WireObject, public IForm, public WireEventSource {
public:
    FormBase() : WireEventSource(this) {}

    virtual std::string_view formDestination() const = 0;
    virtual std::string_view formMethod() const = 0;
    // The fault strategy of the commit where the form has one of its own: a form that creates or
    // sends something must not be committed twice, whichever operation it is committed to.
    virtual std::optional<int32_t> commitFaultStrategy() const { return std::nullopt; }
    // The constraint tags of the data properties.
    virtual std::span<const FormConstraint> constraintTags() const { return {}; }

    bool commitForm();
    bool validateForm();

    const std::vector<FormFieldValidator>& validators() const { return validators_; }
    void setValidators(std::vector<FormFieldValidator> v) { validators_ = std::move(v); }
    const UIComponentPtr& formUIComponent() const { return formUIComponent_; }
    void setFormUIComponent(UIComponentPtr view) { formUIComponent_ = std::move(view); }

    bool commitUninterceptable() const { return commitUninterceptable_; }
    void setCommitUninterceptable(bool v) { commitUninterceptable_ = v; }
    bool validateOnlyChangedProperties() const { return validateOnlyChangedProperties_; }
    void setValidateOnlyChangedProperties(bool v) { validateOnlyChangedProperties_ = v; }
    bool commitEvenIfNothingChanged() const { return commitEvenIfNothingChanged_; }
    void setCommitEvenIfNothingChanged(bool v) { commitEvenIfNothingChanged_ = v; }
    bool isNotCommitting() const { return isNotCommitting_; }
    void setIsNotCommitting(bool v) { isNotCommitting_ = v; }
    bool useDeepSearch() const { return useDeepSearch_; }
    void setUseDeepSearch(bool v) { useDeepSearch_ = v; }

    struct FailedValidation {
        ValidatorPtr validator;
        ValidationResult result;
    };
    const std::vector<FailedValidation>& failedValidationResults() const { return failedValidationResults_; }

    const std::vector<Text>& changedPropertyNames() const { return changedProperties_; }
    bool isChanged(std::string_view property) const;
    // The wire form of changedProperties: a list of texts.
    std::shared_ptr<Array> changedProperties() const;
    void setChangedProperties(const std::shared_ptr<Array>& names);

    // The two callbacks of a commit's responder.
    void updateResult(const Value& data);
    void updateFault(const Value& info);

protected:
    // Called by every data property setter.
    void recordChange(std::string_view property);
    void setRecordChanges(bool on) { recordChanges_ = on; }
    // Forms with a backing record copy their mirrored properties into it on success.
    virtual void writeBack() {}

private:
    void showViolations(const Value& extendedData);
    Text parameterFor(std::string_view property, std::string_view tag, bool& found) const;

    bool commitUninterceptable_ = false;
    bool validateOnlyChangedProperties_ = false;
    bool commitEvenIfNothingChanged_ = false;
    bool recordChanges_ = false;
    bool isNotCommitting_ = true;
    std::vector<FormFieldValidator> validators_;
    UIComponentPtr formUIComponent_;
    bool useDeepSearch_ = false;
    std::vector<FailedValidation> failedValidationResults_;
    std::vector<Text> changedProperties_;
};

}  // namespace kalvo

#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/ui/ValidationResult.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

// Checks one property of a source component and shows the outcome on it. Subclasses give the rule.
class Validator : public Object {
public:
    Validator() = default;
    Validator(std::shared_ptr<UIComponent> source, Text property)
        : source_(std::move(source)), property_(std::move(property)) {}

    const std::shared_ptr<UIComponent>& source() const { return source_; }
    void setSource(std::shared_ptr<UIComponent> s) { source_ = std::move(s); }
    const Text& property() const { return property_; }
    void setProperty(Text p) { property_ = std::move(p); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

    // Runs the rule on the source's property and shows the outcome on the source.
    std::vector<ValidationResult> validate();

protected:
    virtual std::vector<ValidationResult> doValidation(const Value& value) const = 0;

private:
    std::shared_ptr<UIComponent> source_;
    Text property_;
    bool enabled_ = true;
};

using ValidatorPtr = std::shared_ptr<Validator>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::Validator;
using platform::ValidatorPtr;
}  // namespace kalvo

#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/ui/ValidationResult.h"
#include "platform/value/Value.h"

namespace kalvo::platform {

// The part of a UI component that forms rely on: named members (a view's fields by id), values
// of its own properties that validators read, and an invalid state showing one error message.
class UIComponent : public Sprite {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // A member declared by id; a view finds its fields this way before searching its children.
    void setMember(const Text& id, DisplayObjectPtr member);
    DisplayObjectPtr member(const Text& id) const;
    bool hasMember(const Text& id) const { return members_.count(id) != 0; }

    // The value a validator reads for a property of this component (its "text", say).
    Value value(const Text& property) const;
    void setValue(const Text& property, Value v);

    // Shows the outcome of a validation: invalid with the message of the first error, else valid.
    void applyValidationResults(const Text& property, const std::vector<ValidationResult>& results);
    bool invalid() const { return !errorString_.empty(); }

    // Text the runtime's tooltip manager shows while the pointer rests on this component.
    const Text& toolTip() const { return toolTip_; }
    void setToolTip(const Text& t);
    const Text& errorString() const { return errorString_; }
    const Text& invalidProperty() const { return invalidProperty_; }

private:
    std::unordered_map<Text, DisplayObjectPtr> members_;
    std::unordered_map<Text, Value> values_;
    Text errorString_;
    Text invalidProperty_;
    Text toolTip_;
};

using UIComponentPtr = std::shared_ptr<UIComponent>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::UIComponent;
using platform::UIComponentPtr;
}  // namespace kalvo

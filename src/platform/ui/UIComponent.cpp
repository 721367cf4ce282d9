#include "platform/ui/UIComponent.h"

#include <utility>

#include "platform/ui/ToolTipManager.h"

namespace kalvo::platform {

const ClassInfo& UIComponent::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "UIComponent",
        .base = &Sprite::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<UIComponent>()); },
    });
    return info;
}

void UIComponent::setMember(const Text& id, DisplayObjectPtr member) {
    members_[id] = std::move(member);
}

DisplayObjectPtr UIComponent::member(const Text& id) const {
    auto it = members_.find(id);
    return it == members_.end() ? nullptr : it->second;
}

void UIComponent::setToolTip(const Text& t) {
    Text old = std::exchange(toolTip_, t);
    ToolTipManager::getInstance().registerToolTip(*this, old, toolTip_);
}

Value UIComponent::value(const Text& property) const {
    auto it = values_.find(property);
    return it == values_.end() ? Value::null() : it->second;
}

void UIComponent::setValue(const Text& property, Value v) {
    values_[property] = std::move(v);
}

void UIComponent::applyValidationResults(const Text& property, const std::vector<ValidationResult>& results) {
    for (const ValidationResult& r : results) {
        if (r.isError) {
            errorString_ = r.errorMessage.empty() ? Text(" ") : r.errorMessage;
            invalidProperty_ = property;
            return;
        }
    }
    errorString_ = Text();
    invalidProperty_ = Text();
}

}  // namespace kalvo::platform

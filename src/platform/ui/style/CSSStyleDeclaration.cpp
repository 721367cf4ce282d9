/*
 * Stores style values by name and reports changes to the handler, if set: setStyle reports even an
 * equal value, clearStyle only a name that was present.
 */
#include "platform/ui/style/CSSStyleDeclaration.h"

namespace kalvo::platform {

Value CSSStyleDeclaration::getStyle(std::string_view name) const {
    auto it = styles_.find(name);
    return it == styles_.end() ? Value() : it->second;
}

void CSSStyleDeclaration::setStyle(const Text& name, Value value) {
    styles_[name] = std::move(value);
    if (changed_) changed_(name);
}

void CSSStyleDeclaration::clearStyle(const Text& name) {
    if (styles_.erase(name) != 0 && changed_) changed_(name);
}

}  // namespace kalvo::platform

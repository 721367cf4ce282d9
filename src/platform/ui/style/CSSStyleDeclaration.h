#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/value/Value.h"

namespace kalvo::platform {

// The styles of one selector ("Button", ".header", "global"): names to values. A declaration
// held by a StyleManager tells it of every change, so components restyle.
class CSSStyleDeclaration {
public:
    explicit CSSStyleDeclaration(Text selector = Text()) : selector_(std::move(selector)) {}

    const Text& selector() const { return selector_; }
    // Undefined when the declaration has no such style.
    Value getStyle(std::string_view name) const;
    bool hasStyle(std::string_view name) const { return styles_.find(Text(name)) != styles_.end(); }
    void setStyle(const Text& name, Value value);
    void clearStyle(const Text& name);
    const std::unordered_map<Text, Value>& styles() const { return styles_; }

    // Called with the style's name after each change; set by the manager that holds this.
    void setChangeHandler(std::function<void(const Text&)> handler) { changed_ = std::move(handler); }

private:
    Text selector_;
    std::unordered_map<Text, Value> styles_;
    std::function<void(const Text&)> changed_;
};

using CSSStyleDeclarationPtr = std::shared_ptr<CSSStyleDeclaration>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::CSSStyleDeclaration;
using platform::CSSStyleDeclarationPtr;
}  // namespace kalvo

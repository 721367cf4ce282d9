#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/value/Value.h"

namespace kalvo::platform {

// Style names and selectors are looked up by view, without making a text for each lookup.
struct StyleNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
struct StyleNameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
};
template <class T>
using StyleNameMap = std::unordered_map<Text, T, StyleNameHash, StyleNameEqual>;

// The styles of one selector ("Button", ".header", "global"): names to values. A declaration
// held by a StyleManager tells it of every change, so components restyle.
class CSSStyleDeclaration {
public:
    explicit CSSStyleDeclaration(Text selector = Text()) : selector_(std::move(selector)) {}

    const Text& selector() const { return selector_; }
    // Undefined when the declaration has no such style.
    Value getStyle(std::string_view name) const;
    bool hasStyle(std::string_view name) const { return styles_.find(name) != styles_.end(); }
    // The style's value, or null when the declaration has none.
    const Value* findStyle(std::string_view name) const {
        auto it = styles_.find(name);
        return it == styles_.end() ? nullptr : &it->second;
    }
    void setStyle(const Text& name, Value value);
    void clearStyle(const Text& name);
    const StyleNameMap<Value>& styles() const { return styles_; }

    // Called with the style's name after each change; set by the manager that holds this.
    void setChangeHandler(std::function<void(const Text&)> handler) { changed_ = std::move(handler); }

private:
    Text selector_;
    StyleNameMap<Value> styles_;
    std::function<void(const Text&)> changed_;
};

using CSSStyleDeclarationPtr = std::shared_ptr<CSSStyleDeclaration>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::CSSStyleDeclaration;
using platform::CSSStyleDeclarationPtr;
}  // namespace kalvo

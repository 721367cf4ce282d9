#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/ui/style/CSSStyleDeclaration.h"
#include "platform/ui/style/CssParser.h"

namespace kalvo::platform {

class Runtime;
class UIComponent;

// The style sheet of a runtime: declarations by selector ("Button" for a type, ".name" for a
// class, "global" for the defaults) and the names of the styles that children inherit from
// their display parents. A change to a declaration restyles every component made so far
// (their styleChanged). Components are held weakly.
class StyleManager {
public:
    static constexpr const char* GLOBAL = "global";

    // Holds an empty "global" declaration only.
    StyleManager();
    StyleManager(const StyleManager&) = delete;
    StyleManager& operator=(const StyleManager&) = delete;

    // The manager of the current runtime, made with the built-in sheet on first use.
    static StyleManager& getInstance();
    static StyleManager& of(Runtime& runtime);

    // Null when the sheet has no declaration for the selector.
    CSSStyleDeclarationPtr getStyleDeclaration(std::string_view selector) const;
    // The same without sharing it (for lookups).
    const CSSStyleDeclaration* findDeclaration(std::string_view selector) const {
        auto it = declarations_.find(selector);
        return it == declarations_.end() ? nullptr : it->second.get();
    }
    // Replaces the selector's declaration (null removes it); update restyles the components.
    void setStyleDeclaration(const Text& selector, CSSStyleDeclarationPtr declaration, bool update = true);
    void clearStyleDeclaration(const Text& selector, bool update = true);
    // Every selector that has a declaration, in no particular order.
    std::vector<Text> selectors() const;
    // The declaration of the selector, made empty when there is none.
    CSSStyleDeclaration& declaration(const Text& selector);
    // Adds the rules of a sheet: a style already declared for a selector is replaced, other
    // styles of that selector stay. Returns the faults of the sheet (its good rules apply).
    std::vector<CssError> loadStyleSheet(std::string_view css, bool update = true);

    bool isInheritingStyle(std::string_view name) const { return inheriting_.find(name) != inheriting_.end(); }
    void registerInheritingStyle(const Text& name) { inheriting_.insert(name); }

    // Components that restyle when a declaration changes; dead ones are dropped.
    void registerComponent(const std::shared_ptr<UIComponent>& component);
    // Calls styleChanged(name) on every live registered component (empty name: all styles).
    void styleDeclarationsChanged(const Text& name = Text());

private:
    void watch(CSSStyleDeclaration& declaration);

    StyleNameMap<CSSStyleDeclarationPtr> declarations_;
    std::unordered_set<Text, StyleNameHash, StyleNameEqual> inheriting_;
    std::vector<std::weak_ptr<UIComponent>> components_;
    std::size_t sweepAt_ = 64;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::StyleManager;
}  // namespace kalvo

/*
 * Keeps the declarations of a runtime by selector and passes their changes on to the registered
 * components. watch gives a declaration a handler that leads to styleDeclarationsChanged, which
 * calls styleChanged on the components still alive. loadStyleSheet merges parsed rules into the
 * same declarations, with their handlers off while it writes.
 */
#include "platform/ui/style/StyleManager.h"

#include <algorithm>
#include <string>

#include "platform/ui/UIComponent.h"
#include "platform/ui/style/BuiltinStyleSheet.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

namespace {

// Text styles pass from a container to what it holds unless the child sets its own.
constexpr const char* kInheritingStyles[] = {
    "color",          "disabledColor", "fontFamily", "fontSize",          "fontStyle",
    "fontWeight",     "kerning",       "leading",    "letterSpacing",     "textAlign",
    "textDecoration", "textIndent",    "themeColor", "textRollOverColor", "textSelectedColor",
};

}  // namespace

StyleManager::StyleManager() {
    for (const char* name : kInheritingStyles) inheriting_.insert(Text(name));
    declaration(Text(GLOBAL));
}

StyleManager& StyleManager::getInstance() {
    return of(Runtime::current());
}

StyleManager& StyleManager::of(Runtime& runtime) {
    return runtime.lazy<StyleManager>([] {
        auto manager = std::make_shared<StyleManager>();
        // No restyle is asked for, since a manager just made has no components yet.
        std::vector<CssError> errors = manager->loadStyleSheet(builtinStyleSheet(), false);
        // A fault in the built-in sheet is a fault of the build: say so rather than draw wrongly.
        if (!errors.empty())
            throw Error(Text("built-in style sheet, line " + std::to_string(errors.front().line) + ": " +
                             errors.front().message));
        return manager;
    });
}

CSSStyleDeclarationPtr StyleManager::getStyleDeclaration(std::string_view selector) const {
    auto it = declarations_.find(selector);
    return it == declarations_.end() ? nullptr : it->second;
}

void StyleManager::watch(CSSStyleDeclaration& declaration) {
    declaration.setChangeHandler([this](const Text& name) { styleDeclarationsChanged(name); });
}

void StyleManager::setStyleDeclaration(const Text& selector, CSSStyleDeclarationPtr declaration, bool update) {
    auto old = declarations_.find(selector);
    // Others may still share the replaced declaration, so it is detached and its later changes no
    // longer restyle anything. Setting the same declaration again skips this.
    if (old != declarations_.end() && old->second != declaration) old->second->setChangeHandler(nullptr);
    if (declaration) {
        // Must precede the move, which leaves the pointer null.
        watch(*declaration);
        declarations_[selector] = std::move(declaration);
    } else {
        declarations_.erase(selector);
    }
    if (update) styleDeclarationsChanged();
}

void StyleManager::clearStyleDeclaration(const Text& selector, bool update) {
    setStyleDeclaration(selector, nullptr, update);
}

std::vector<Text> StyleManager::selectors() const {
    std::vector<Text> out;
    out.reserve(declarations_.size());
    for (const auto& [selector, d] : declarations_) out.push_back(selector);
    return out;
}

CSSStyleDeclaration& StyleManager::declaration(const Text& selector) {
    // The subscript inserts a null pointer for a new selector and it is filled at once, so lookups
    // elsewhere can rely on every entry having a declaration.
    CSSStyleDeclarationPtr& d = declarations_[selector];
    if (!d) {
        d = std::make_shared<CSSStyleDeclaration>(selector);
        watch(*d);
    }
    return *d;
}

std::vector<CssError> StyleManager::loadStyleSheet(std::string_view css, bool update) {
    CssSheet sheet = parseCss(css);
    for (const CssRule& rule : sheet.rules) {
        for (const Text& selector : rule.selectors) {
            CSSStyleDeclaration& d = declaration(selector);
            // Written directly: one restyle for the whole sheet, not one per style.
            d.setChangeHandler(nullptr);
            // Rules apply in sheet order, so when a style is given twice for a selector the last
            // value stays.
            for (const auto& [name, value] : rule.styles) d.setStyle(name, value);
            watch(d);
        }
    }
    if (update && !sheet.rules.empty()) styleDeclarationsChanged();
    // The explicit move is needed: errors is a member of a local, not a local itself, and would
    // otherwise be copied.
    return std::move(sheet.errors);
}

void StyleManager::registerComponent(const std::shared_ptr<UIComponent>& component) {
    // Sweeping only at a threshold keeps registration cheap. If 50 of 64 entries survive, the next
    // sweep comes at 100 entries; the threshold does not fall below 64.
    if (components_.size() >= sweepAt_) {
        std::erase_if(components_, [](const auto& w) { return w.expired(); });
        sweepAt_ = std::max<std::size_t>(64, components_.size() * 2);
    }
    components_.push_back(component);
}

void StyleManager::styleDeclarationsChanged(const Text& name) {
    // A copy: styleChanged may make or drop components.
    std::vector<std::shared_ptr<UIComponent>> live;
    live.reserve(components_.size());
    // One pass drops the dead entries and locks the rest. The shared pointers keep each component
    // alive until the loop below is over, and a component registered during that loop is not
    // called.
    std::erase_if(components_, [&](const auto& w) {
        auto c = w.lock();
        if (!c) return true;
        live.push_back(std::move(c));
        return false;
    });
    for (const auto& c : live) c->styleChanged(name);
}

}  // namespace kalvo::platform

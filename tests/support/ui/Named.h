#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"

// A test reaches a view's part by the name the view gave it, the way a skin or a script finds it,
// so that no getter is kept for tests alone.
namespace kalvo::testing {

namespace named_detail {

// Every descendant of root (root left out) called name, nearest first: a part of the view itself
// before one of a part's own parts.
inline void collect(const platform::DisplayObject& root, std::string_view name,
                    std::vector<platform::DisplayObjectPtr>& out) {
    const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&root);
    if (!container) return;
    std::vector<const platform::DisplayObjectContainer*> level{container};
    while (!level.empty()) {
        std::vector<const platform::DisplayObjectContainer*> next;
        for (const auto* c : level)
            for (const auto& child : c->children()) {
                if (!child) continue;
                if (child->name().view() == name) out.push_back(child);
                if (const auto* sub = dynamic_cast<const platform::DisplayObjectContainer*>(child.get()))
                    next.push_back(sub);
            }
        level = std::move(next);
    }
}

inline std::string where(const platform::DisplayObject& root) {
    const std::string n = root.name().str();
    return n.empty() ? std::string("the given view") : "\"" + n + "\"";
}

}  // namespace named_detail

// Every part called name below root, nearest first, that is a T.
template <class T = platform::DisplayObject>
std::vector<std::shared_ptr<T>> allNamed(const platform::DisplayObject& root, std::string_view name) {
    std::vector<platform::DisplayObjectPtr> found;
    named_detail::collect(root, name, found);
    std::vector<std::shared_ptr<T>> out;
    for (const auto& o : found)
        if (auto t = std::dynamic_pointer_cast<T>(o)) out.push_back(std::move(t));
    return out;
}

// The nearest part below root called name, as a T. A path "list/okButton" looks for each name
// below the part before it. Throws, naming what is missing, when there is none or it is no T.
template <class T = platform::DisplayObject>
std::shared_ptr<T> named(const platform::DisplayObject& root, std::string_view path) {
    const platform::DisplayObject* at = &root;
    platform::DisplayObjectPtr found;
    while (true) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        std::vector<platform::DisplayObjectPtr> parts;
        named_detail::collect(*at, name, parts);
        if (parts.empty())
            throw std::runtime_error("no part named \"" + std::string(name) + "\" below " + named_detail::where(*at));
        found = parts.front();
        if (slash == std::string_view::npos) break;
        at = found.get();
        path.remove_prefix(slash + 1);
    }
    auto typed = std::dynamic_pointer_cast<T>(found);
    if (!typed)
        throw std::runtime_error("the part named \"" + found->name().str() + "\" is a " +
                                 std::string(found->classInfo().qualifiedName()) + ", not the type asked for");
    return typed;
}

template <class T = platform::DisplayObject>
std::shared_ptr<T> named(const platform::DisplayObjectPtr& root, std::string_view path) {
    if (!root) throw std::runtime_error("no view to look for \"" + std::string(path) + "\" in");
    return named<T>(*root, path);
}

}  // namespace kalvo::testing

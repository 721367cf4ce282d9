/*
 * Finds values by key and shows them to the object traversal; a pointer from find points into the
 * bundle and ends when unlink clears it.
 */
#include "platform/ui/resources/ResourceBundle.h"

namespace kalvo::platform {

const Value* ResourceBundle::find(std::string_view key) const {
    auto it = content_.find(Text(key));
    return it == content_.end() ? nullptr : &it->second;
}

void ResourceBundle::forEachOwnChild(const std::function<void(const Value&)>& visit) const {
    for (const auto& [key, value] : content_) visit(value);
}

void ResourceBundle::unlink() {
    content_.clear();
    Object::unlink();
}

}  // namespace kalvo::platform

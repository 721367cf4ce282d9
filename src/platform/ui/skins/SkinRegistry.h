#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/ui/UIComponent.h"

namespace kalvo::platform {

class Runtime;

// Skins by the class name a style gives ("upSkin: ClassReference("ButtonSkin")"): factories
// registered by name, the framework's own (BorderSkin, ButtonSkin) from the start.
class SkinRegistry {
public:
    using Factory = std::function<std::shared_ptr<UIComponent>()>;

    SkinRegistry();
    static SkinRegistry& getInstance();
    static SkinRegistry& of(Runtime& runtime);

    // A later registration of a name replaces the earlier one.
    void registerSkin(const Text& className, Factory factory);
    bool has(std::string_view className) const { return factories_.count(Text(className)) != 0; }
    // A new skin of the class, or null for a name nobody registered.
    std::shared_ptr<UIComponent> create(std::string_view className) const;
    // The skin the owner's style names: made, named after the style, and given the owner's
    // styles when it is a programmatic skin. Null when the style names no registered class.
    std::shared_ptr<UIComponent> createFromStyle(UIComponent& owner, std::string_view styleName) const;

private:
    std::unordered_map<Text, Factory> factories_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::SkinRegistry;
}  // namespace kalvo

/*
 * Turns the class name held in a style into a new skin, through a table of factories kept once per
 * runtime. createFromStyle reads the style from its owner, passes the text to create, then names
 * the result and links a programmatic skin to that owner.
 */
#include "platform/ui/skins/SkinRegistry.h"

#include "platform/ui/skins/ProgrammaticSkin.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

SkinRegistry::SkinRegistry() {
    registerSkin(Text("BorderSkin"), [] { return std::make_shared<BorderSkin>(); });
    registerSkin(Text("ButtonSkin"), [] { return std::make_shared<ButtonSkin>(); });
}

SkinRegistry& SkinRegistry::getInstance() {
    return of(Runtime::current());
}

SkinRegistry& SkinRegistry::of(Runtime& runtime) {
    return runtime.lazy<SkinRegistry>([] { return std::make_shared<SkinRegistry>(); });
}

void SkinRegistry::registerSkin(const Text& className, Factory factory) {
    // An empty factory erases the name, so the table holds only entries that create can call.
    if (factory)
        factories_[className] = std::move(factory);
    else
        factories_.erase(className);
}

std::shared_ptr<UIComponent> SkinRegistry::create(std::string_view className) const {
    auto it = factories_.find(Text(className));
    return it == factories_.end() ? nullptr : it->second();
}

std::shared_ptr<UIComponent> SkinRegistry::createFromStyle(UIComponent& owner, std::string_view styleName) const {
    Value style = owner.getStyle(styleName);
    if (!style.isText()) return nullptr;
    std::shared_ptr<UIComponent> skin = create(style.asText());
    if (!skin) return nullptr;
    skin->setName(Text(styleName));
    // shared_from_this throws unless a shared_ptr already holds the owner, so a component on the
    // stack cannot be used here.
    if (auto* programmatic = dynamic_cast<ProgrammaticSkin*>(skin.get()))
        programmatic->setOwner(std::static_pointer_cast<UIComponent>(owner.shared_from_this()));
    return skin;
}

}  // namespace kalvo::platform

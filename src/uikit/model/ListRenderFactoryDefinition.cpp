/*
 * Pairs an item class with a factory that builds its renderers from class info.
 */
#include "uikit/model/ListRenderFactoryDefinition.h"

#include "platform/ui/UIComponent.h"

namespace kalvo {

ListRenderFactoryDefinition::ListRenderFactoryDefinition(const ClassInfo* itemClass, const ClassInfo* rendererClass,
                                                         Text rendererStylename, bool selectable)
    : itemClass(itemClass), rendererStylename(std::move(rendererStylename)), selectable(selectable) {
    setRendererClass(rendererClass);
}

void ListRenderFactoryDefinition::setRendererClass(const ClassInfo* cls) {
    rendererClass_ = cls;
    // The class is captured by value, so a factory handed out earlier keeps making the old class
    // after a change. A class that is no UIComponent gives null, like one without a factory.
    factory_ = std::make_shared<const ItemRendererFactory>([cls]() -> std::shared_ptr<UIComponent> {
        if (!cls || !cls->factory()) return nullptr;
        return std::dynamic_pointer_cast<UIComponent>(cls->factory()());
    });
}

}  // namespace kalvo

#pragma once

#include <memory>

#include "platform/ui/controls/ListItemRenderer.h"
#include "platform/value/Object.h"

namespace kalvo {

// One row of a factory-driven list's renderer table: the exact item class it serves, the
// renderer class it makes, an optional style name for those renderers, and whether their items
// can be selected. Every row has a factory, also one for no renderer class (it makes nothing,
// which the list reports when it needs a renderer from it).
class ListRenderFactoryDefinition : public Object {
public:
    explicit ListRenderFactoryDefinition(const ClassInfo* itemClass = nullptr, const ClassInfo* rendererClass = nullptr,
                                         Text rendererStylename = Text(), bool selectable = true);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const ClassInfo* itemClass = nullptr;
    Text rendererStylename;
    bool selectable = true;

    const ClassInfo* rendererClass() const { return rendererClass_; }
    // Also makes a new factory for renderers of that class.
    void setRendererClass(const ClassInfo* cls);
    const ItemRendererFactoryPtr& factory() const { return factory_; }

private:
    const ClassInfo* rendererClass_ = nullptr;
    ItemRendererFactoryPtr factory_;
};

using ListRenderFactoryDefinitionPtr = std::shared_ptr<ListRenderFactoryDefinition>;

}  // namespace kalvo

#pragma once

#include <memory>

#include "platform/ui/controls/ListItemRenderer.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Value.h"

namespace kalvo {

// A list that picks its item renderers from a table of ListRenderFactoryDefinition rows, by
// the exact class of the item or of one of its fields.
class IFactoryDrivenList {
public:
    virtual ~IFactoryDrivenList() = default;
    // What a renderer takes as its style: the style name of the row that made it, else the
    // list's content holder (a component to take the styles from).
    virtual Value getRenderererStyleDefinition(const UIComponent* renderer) const = 0;
    // Rows of ListRenderFactoryDefinition; bindable through "rendererFactoryDefinitionsChanged".
    virtual const std::shared_ptr<ArrayCollection>& rendererFactoryDefinitions() const = 0;
    virtual void setRendererFactoryDefinitions(std::shared_ptr<ArrayCollection> definitions) = 0;
    // Null: the item itself decides. Bindable through "rendererDefinitionFieldChanged".
    virtual const Text& rendererDefinitionField() const = 0;
    virtual void setRendererDefinitionField(const Text& field) = 0;
    // The factory that made a live renderer of the list; null for none.
    virtual ItemRendererFactoryPtr factoryMapDelegate(const UIComponent& renderer) const = 0;
};

}  // namespace kalvo

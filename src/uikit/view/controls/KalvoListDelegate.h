#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/ui/controls/ListItemRenderer.h"
#include "platform/value/ClassInfo.h"
#include "platform/value/Value.h"

namespace kalvo {

class IFactoryDrivenList;

// The renderer-table logic that the kit's factory-driven lists share: built from the list's
// rendererFactoryDefinitions, it maps the exact item class to a factory and each factory to its
// style name and selectable flag.
class KalvoListDelegate {
public:
    using ClassTable = std::unordered_map<const ClassInfo*, ItemRendererFactoryPtr>;

    // The list must outlive the delegate (it owns it).
    KalvoListDelegate(IFactoryDrivenList& list, std::function<void()> purgeRenderers,
                      std::function<Value()> contentHolder);

    // The factory for the item, or null (the list then uses its ordinary renderer). The key is
    // the item's field named by rendererDefinitionField, else the item; an empty key (null,
    // false, 0, "") and a key that is no object find nothing, and base classes are not searched.
    ItemRendererFactoryPtr getItemRendererFactory(const Value& item) const;
    Value getRenderererStyleDefinition(const UIComponent* renderer) const;
    // Rebuilds the three maps from the definitions, in order: a later row for one item class wins.
    void buildDictionary();
    // When marked: rebuilds the maps, purges the renderers and clears the mark.
    void commitProperties();
    // True without a renderer; else the flag of the row that made it, false for no row's.
    bool isItemSelectable(const UIComponent* renderer) const;

    const ClassTable* rendererFactoryDefinition() const { return classTable_.get(); }
    void setRendererFactoryDefinition(std::shared_ptr<ClassTable> table) { classTable_ = std::move(table); }
    bool rendererFactoryDefinitionsChanged() const { return changed_; }
    void setRendererFactoryDefinitionsChanged(bool v) { changed_ = v; }

private:
    IFactoryDrivenList& list_;
    std::function<void()> purgeRenderers_;
    std::function<Value()> contentHolder_;
    std::shared_ptr<ClassTable> classTable_;
    std::unordered_map<const ItemRendererFactory*, Text> styles_;
    std::unordered_map<const ItemRendererFactory*, bool> selectable_;
    bool changed_ = false;
};

}  // namespace kalvo

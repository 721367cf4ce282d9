#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controls/List.h"
#include "platform/util/Subscription.h"
#include "uikit/model/ListRenderFactoryDefinition.h"
#include "uikit/view/controls/IFactoryDrivenList.h"
#include "uikit/view/controls/KalvoListDelegate.h"

namespace kalvo {

// The kit's vertical list: renderers per item from a table of definitions (by the exact class
// of the item or of its field rendererDefinitionField), one-click multi-selection, and caret,
// roll-over and selection indicators that can each be switched off (the selection one is off
// unless switched on).
class List : public platform::ListBase, public IFactoryDrivenList {
public:
    static constexpr const char* RENDERER_FACTORY_DEFINITIONS_CHANGED = "rendererFactoryDefinitionsChanged";
    static constexpr const char* RENDERER_DEFINITION_FIELD_CHANGED = "rendererDefinitionFieldChanged";

    List();
    ~List() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool useOneClickMultiselect = false;
    bool displayListCaretIndicator = true;
    bool displayListHighlightIndicator = true;
    bool displayListSelectionIndicator = false;
    // Off: a press selects nothing, for lists whose rows act on their own clicks.
    bool selectable = true;
    // Rows given before initialisation, as a layout declares them.
    std::vector<ListRenderFactoryDefinitionPtr> initRenderFactoryDefinitions;

    Value getRenderererStyleDefinition(const UIComponent* renderer) const override;
    const std::shared_ptr<ArrayCollection>& rendererFactoryDefinitions() const override { return definitions_; }
    // A different collection is watched for changes and rebuilt at the next properties pass.
    void setRendererFactoryDefinitions(std::shared_ptr<ArrayCollection> definitions) override;
    const Text& rendererDefinitionField() const override { return rendererDefinitionField_; }
    // Acts on every set, also with the same value: the renderers are made again.
    void setRendererDefinitionField(const Text& field) override;
    ItemRendererFactoryPtr factoryMapDelegate(const UIComponent& renderer) const override {
        return factoryOf(renderer);
    }

    KalvoListDelegate& delegate() { return *delegate_; }
    void setDelegate(std::unique_ptr<KalvoListDelegate> d) { delegate_ = std::move(d); }

    ItemRendererFactoryPtr getItemRendererFactory(const Value& item) const override;
    // The item becomes the top row as far as the list can scroll; always true.
    bool scrollToIndex(int index) override;

protected:
    void createChildren() override;
    void commitProperties() override;
    void drawHighlightIndicator(platform::Graphics& g, double x, double y, double w, double h) override;
    void drawSelectionIndicator(platform::Graphics& g, double x, double y, double w, double h) override;
    void drawCaretIndicator(platform::Graphics& g, double x, double y, double w, double h) override;
    void selectItem(int index, bool shiftKey, bool ctrlKey) override;

private:
    void purgeRenderers();
    void definitionsChanged();

    std::unique_ptr<KalvoListDelegate> delegate_;
    std::shared_ptr<ArrayCollection> definitions_;
    Subscription watching_;
    Text rendererDefinitionField_;
};

using KalvoListPtr = std::shared_ptr<List>;

}  // namespace kalvo

/*
 * Connects the framework's list to a KalvoListDelegate, which chooses a renderer for each item
 * from the definition rows. A newly assigned collection is marked and takes effect in
 * commitProperties, while a change inside a watched collection rebuilds the maps at once. Items
 * without a matching row fall back to the framework's ordinary renderer.
 */
#include "uikit/view/controls/List.h"

#include <algorithm>

#include "platform/ui/collections/CollectionEvent.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

// The delegate gets a half-built list here, but merely stores the reference and the callbacks. The
// second callback uses shared_from_this, so the list must be owned by a shared_ptr before it runs.
List::List()
    : delegate_(std::make_unique<KalvoListDelegate>(
          *this, [this] { purgeRenderers(); },
          [this] { return Value(std::static_pointer_cast<Object>(shared_from_this())); })) {}

List::~List() = default;

void List::createChildren() {
    platform::ListBase::createChildren();
    // The collection made here is not watched: rows added to it later change nothing. One
    // assigned before is kept.
    if (definitions_) return delegate_->buildDictionary();
    auto rows = std::make_shared<ArrayCollection>();
    for (const auto& row : initRenderFactoryDefinitions)
        if (row) rows->addItem(Value(std::static_pointer_cast<Object>(row)));
    definitions_ = std::move(rows);
    delegate_->buildDictionary();
}

// Assigning the same collection again does nothing. The old watch ends before the new collection
// is taken; null is accepted and leads to empty maps.
void List::setRendererFactoryDefinitions(std::shared_ptr<ArrayCollection> definitions) {
    if (definitions == definitions_) return;
    watching_.reset();
    definitions_ = std::move(definitions);
    if (definitions_) {
        watching_ =
            collectionEvents(*definitions_)
                .addEventListener(
                    Text(CollectionEvent::COLLECTION_CHANGE), [this](Event&) { definitionsChanged(); }, weakOf(this));
    }
    // The rebuild waits for commitProperties, but the event below goes out now, so its listeners
    // still meet the old maps.
    delegate_->setRendererFactoryDefinitionsChanged(true);
    invalidateProperties();
    dispatchEvent(std::make_shared<Event>(Text(RENDERER_FACTORY_DEFINITIONS_CHANGED)));
}

void List::definitionsChanged() {
    delegate_->buildDictionary();
    // The maps are already new here, so renderers made after the purge follow the changed rows.
    if (initialized()) purgeItemRenderers();
    dispatchEvent(std::make_shared<Event>(Text(RENDERER_FACTORY_DEFINITIONS_CHANGED)));
}

// The maps stay valid, because the field matters only when an item's key is looked up; the
// existing renderers do not, hence the purge. Setting the same field again purges and reports too.
void List::setRendererDefinitionField(const Text& field) {
    rendererDefinitionField_ = field;
    purgeRenderers();
    dispatchEvent(std::make_shared<Event>(Text(RENDERER_DEFINITION_FIELD_CHANGED)));
}

void List::purgeRenderers() {
    if (initialized()) purgeItemRenderers();
    invalidateSize();
    invalidateDisplayList();
}

void List::commitProperties() {
    platform::ListBase::commitProperties();
    // Does nothing unless the definitions were marked as changed.
    delegate_->commitProperties();
}

Value List::getRenderererStyleDefinition(const UIComponent* renderer) const {
    return delegate_->getRenderererStyleDefinition(renderer);
}

ItemRendererFactoryPtr List::getItemRendererFactory(const Value& item) const {
    if (auto factory = delegate_->getItemRendererFactory(item)) return factory;
    return platform::ListBase::getItemRendererFactory(item);
}

// Limits the target to the last scroll position: index 30 with a maximum of 12 scrolls to 12. The
// result is true even if nothing moved.
bool List::scrollToIndex(int index) {
    setVerticalScrollPosition(std::min(index, maxVerticalScrollPosition()));
    return true;
}

// With its flag off, this indicator is not drawn at all; the two below work alike.
void List::drawHighlightIndicator(platform::Graphics& g, double x, double y, double w, double h) {
    if (displayListHighlightIndicator) platform::ListBase::drawHighlightIndicator(g, x, y, w, h);
}

void List::drawSelectionIndicator(platform::Graphics& g, double x, double y, double w, double h) {
    if (displayListSelectionIndicator) platform::ListBase::drawSelectionIndicator(g, x, y, w, h);
}

void List::drawCaretIndicator(platform::Graphics& g, double x, double y, double w, double h) {
    if (displayListCaretIndicator) platform::ListBase::drawCaretIndicator(g, x, y, w, h);
}

void List::selectItem(int index, bool shiftKey, bool ctrlKey) {
    // An unselectable list ignores the click in one-click mode too.
    if (!selectable) return;
    // Each click toggles its item, as with the control key held.
    if (useOneClickMultiselect) return platform::ListBase::selectItem(index, false, true);
    platform::ListBase::selectItem(index, shiftKey, ctrlKey);
}

}  // namespace kalvo

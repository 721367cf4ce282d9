#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/ListItemRenderer.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo::platform {

class KeyboardEvent;

// A vertical list of the items of a collection, one row each. Only the rows in view have
// renderers: made by the itemRenderer factory (a ListItemRenderer without one) and reused,
// as the list scrolls or its items change, for whatever rows are in view then; a renderer
// always shows the item its row holds now.
//
// Rows are rowHeight tall (measured from a renderer when not set); the list measures
// rowCount rows inside its border, drawn as a border skin ("borderStyle", "borderThickness",
// "borderColor", "backgroundColor").
// Behind the rows it draws three indicators: the row under the pointer ("rollOverColor"),
// the selected rows ("selectionColor") and a frame around the caret row, the last one the
// user picked ("selectionColor").
//
// The user selects by pressing a row: alone it replaces the selection; with multiple
// selection allowed, ctrl adds or removes the row and shift selects the range from the
// caret. A press gives the list the keyboard: up, down, page up, page down, home and end move
// the selection (with shift, the range from the caret; with ctrl, the caret alone, and space
// then toggles the caret row) and scroll it into view. Each selection by the user dispatches "change"; a change of the
// first row in view dispatches "scroll".
class ListBase : public UIComponent {
public:
    static constexpr int kDefaultRowCount = 7;
    static constexpr double kDefaultWidth = 160;

    ListBase();
    ~ListBase() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ArrayCollection>& dataProvider() const { return dataProvider_; }
    // Null shows no rows. A new collection resets the selection and scrolls to the top.
    void setDataProvider(std::shared_ptr<ArrayCollection> collection);
    // Null: the default renderer. Renderers made so far are dropped.
    void setItemRenderer(ItemRendererFactoryPtr factory);
    void setItemRenderer(ItemRendererFactory::Make make);
    const ItemRendererFactoryPtr& itemRenderer() const { return itemRenderer_; }
    // The factory for an item's row: the itemRenderer (a subclass may choose by item).
    virtual ItemRendererFactoryPtr getItemRendererFactory(const Value& item) const;
    // The factory that made a renderer of this list; null for none.
    ItemRendererFactoryPtr factoryOf(const UIComponent& renderer) const;
    // Drops every renderer; the rows in view get new ones at the next layout.
    void purgeItemRenderers();

    // The field of an item that its row shows ("label"), or a function that makes the text.
    const Text& labelField() const { return labelField_; }
    void setLabelField(const Text& field);
    void setLabelFunction(std::function<Text(const Value&)> fn);
    Text itemToLabel(const Value& item) const;

    double rowHeight() const;
    void setRowHeight(double h);
    int rowCount() const { return rowCount_; }
    void setRowCount(int n);

    // The first row in view, from 0 to maxVerticalScrollPosition.
    int verticalScrollPosition() const { return verticalScrollPosition_; }
    void setVerticalScrollPosition(int row);
    int maxVerticalScrollPosition() const;
    // Scrolls the least that brings the row fully into view; true when it scrolled.
    virtual bool scrollToIndex(int index);

    int selectedIndex() const { return selectedIndices_.empty() ? -1 : selectedIndices_.front(); }
    void setSelectedIndex(int index);
    Value selectedItem() const;
    void setSelectedItem(const Value& item);
    // In the order they were selected.
    const std::vector<int>& selectedIndices() const { return selectedIndices_; }
    void setSelectedIndices(std::vector<int> indices);
    std::vector<Value> selectedItems() const;
    bool allowMultipleSelection() const { return allowMultipleSelection_; }
    void setAllowMultipleSelection(bool v);
    int caretIndex() const { return caretIndex_; }
    // The row under the pointer, -1 for none.
    int highlightIndex() const { return highlightIndex_; }

    // The renderers of the rows in view, top first, and every renderer made so far.
    const std::vector<std::shared_ptr<UIComponent>>& visibleRenderers() const { return active_; }
    int rendererCount() const { return static_cast<int>(madeBy_.size()); }
    // The renderer showing the row of index, or null when it is not in view.
    std::shared_ptr<UIComponent> indexToItemRenderer(int index) const;
    // The row under a point of this list's space, -1 for none.
    int rowAtPoint(double x, double y) const;

    // The collection's items changed: "add" or "remove" of count items at location,
    // "replace" or "update" in place, "move", "refresh" (sorted or filtered: the items are
    // the same, their rows not) and "reset" (anything else). The selection follows its items
    // where it can; the rows in view show their new items at the next layout.
    void collectionChanged(const Text& kind, int location = -1, int count = 0);

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

    // The three indicators, drawn behind the rows (x, y, w, h of the row in the content's space).
    virtual void drawHighlightIndicator(Graphics& g, double x, double y, double w, double h);
    virtual void drawSelectionIndicator(Graphics& g, double x, double y, double w, double h);
    virtual void drawCaretIndicator(Graphics& g, double x, double y, double w, double h);
    // A selection by the user of the row index with the keys held.
    virtual void selectItem(int index, bool shiftKey, bool ctrlKey);
    // Items side by side in one row, left to right: 1 in a list; a tile list lays out more.
    // Scrolling, paging and the keys go by these rows.
    virtual int columnsPerRow() const { return 1; }
    // The width of one item's cell in a row whose inner width is rowWidth.
    virtual double cellWidth(double rowWidth) const { return rowWidth; }
    // The rows that hold all items.
    int rowTotal() const;

private:
    void onKeyDown(const KeyboardEvent& e);
    // The one way to the collection's items.
    int length() const { return dataProvider_ ? static_cast<int>(dataProvider_->length()) : 0; }
    Value itemAt(int index) const { return dataProvider_->getItemAt(static_cast<std::size_t>(index)); }
    double viewHeight() const;
    // Rows whose top lies in view.
    int rowsInView() const;
    // The index of the first item in view.
    int firstInView() const { return verticalScrollPosition_ * columnsPerRow(); }
    std::shared_ptr<UIComponent> takeRenderer(const ItemRendererFactoryPtr& factory);
    // Hides a renderer until a row wants its factory again.
    void park(std::shared_ptr<UIComponent> renderer);
    void selectionChanged();

    std::shared_ptr<ArrayCollection> dataProvider_;
    ItemRendererFactoryPtr itemRenderer_;
    ItemRendererFactoryPtr defaultFactory_;
    Text labelField_{"label"};
    std::function<Text(const Value&)> labelFunction_;
    double explicitRowHeight_ = NaN;
    mutable double measuredRowHeight_ = NaN;
    int rowCount_ = kDefaultRowCount;
    int verticalScrollPosition_ = 0;
    std::vector<int> selectedIndices_;
    // The selected and the caret items as of the last layout: a sort or filter finds them again.
    std::vector<Value> selectionItems_;
    Value caretItem_;
    bool allowMultipleSelection_ = false;
    int caretIndex_ = -1;
    int highlightIndex_ = -1;
    std::shared_ptr<Sprite> content_;
    std::vector<std::shared_ptr<UIComponent>> active_;
    std::unordered_map<const ItemRendererFactory*, std::vector<std::shared_ptr<UIComponent>>> free_;
    std::unordered_map<const UIComponent*, ItemRendererFactoryPtr> madeBy_;
};

// The list control.
class List : public ListBase {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

using ListPtr = std::shared_ptr<List>;

}  // namespace kalvo::platform

// The kit has a List of its own (uikit/List.h), so only the base is named here.
namespace kalvo {
using platform::ListBase;
}  // namespace kalvo

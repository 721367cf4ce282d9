#pragma once

#include <memory>

#include "platform/util/Subscription.h"
#include "uikit/view/controls/List.h"

namespace kalvo {

// The kit's tile list: the kit's list with its items in cells of a fixed size, left to right
// and then down, rows scrolling vertically; the owner pages it (it shows what its collection
// holds). Renderers come from the same definitions table, and one-click multi-selection and
// the indicator switches act per cell. With allowDragSelection, moving over cells with the
// button held selects each cell reached as a press on it would (with one-click
// multi-selection: toggles it).
class TileList : public List {
public:
    static constexpr double DEFAULT_CELL_SIZE = 50;

    TileList();
    ~TileList() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    double columnWidth() const { return columnWidth_; }
    void setColumnWidth(double w);
    // Cells per row: as set, else as many as the width holds (at least 1).
    int columnCount() const;
    void setColumnCount(int n);

    bool allowDragSelection() const { return allowDragSelection_; }
    void setAllowDragSelection(bool v) { allowDragSelection_ = v; }
    bool isItemSelected(const Value& item) const;

    // The row holding the item becomes the top row as far as the list can scroll; always true.
    bool scrollToIndex(int index) override;

protected:
    int columnsPerRow() const override { return columnCount(); }
    double cellWidth(double) const override { return columnWidth_; }
    void measure() override;

private:
    void onDragOver(double stageX, double stageY, bool ctrlKey);

    double columnWidth_ = DEFAULT_CELL_SIZE;
    int explicitColumnCount_ = 0;
    bool allowDragSelection_ = false;
    bool dragging_ = false;
    int lastDragIndex_ = -1;
    Subscription stageRelease_;
};

using TileListPtr = std::shared_ptr<TileList>;

}  // namespace kalvo

#include "uikit/view/controls/TileList.h"

#include <algorithm>
#include <cmath>

#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/ui/skins/ProgrammaticSkin.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

TileList::TileList() {
    setRowHeight(DEFAULT_CELL_SIZE);
    // The list's own registrations live as long as it does.
    addEventListener(Text(MouseEvent::MOUSE_DOWN), [this](Event& e) {
        if (!enabled() || !allowDragSelection_) return;
        auto& m = static_cast<MouseEvent&>(e);
        Point p = globalToLocal(Point{m.stageX, m.stageY});
        dragging_ = true;
        lastDragIndex_ = rowAtPoint(p.x, p.y);
        // A release anywhere ends the drag, also off the list.
        if (Stage* s = stage())
            stageRelease_ = s->addEventListener(
                Text(MouseEvent::MOUSE_UP),
                [this](Event&) {
                    dragging_ = false;
                    stageRelease_.reset();
                },
                weakOf(this));
    }).detach();
    addEventListener(Text(MouseEvent::MOUSE_MOVE), [this](Event& e) {
        auto& m = static_cast<MouseEvent&>(e);
        if (dragging_) onDragOver(m.stageX, m.stageY, m.ctrlKey);
    }).detach();
}

TileList::~TileList() = default;

void TileList::onDragOver(double stageX, double stageY, bool ctrlKey) {
    if (!enabled() || !allowDragSelection_) return;
    Point p = globalToLocal(Point{stageX, stageY});
    const int index = rowAtPoint(p.x, p.y);
    // Each cell counts once per entry: moving inside it selects nothing more.
    if (index == lastDragIndex_) return;
    lastDragIndex_ = index;
    if (index >= 0) selectItem(index, false, ctrlKey);
}

void TileList::setColumnWidth(double w) {
    columnWidth_ = w > 0 ? w : DEFAULT_CELL_SIZE;
    invalidateSize();
    invalidateDisplayList();
}

int TileList::columnCount() const {
    if (explicitColumnCount_ > 0) return explicitColumnCount_;
    const double inner = width() - 2 * borderSkinMetrics(*this).left;
    return std::max(1, static_cast<int>(std::floor(inner / columnWidth_)));
}

void TileList::setColumnCount(int n) {
    explicitColumnCount_ = std::max(0, n);
    invalidateSize();
    invalidateDisplayList();
}

bool TileList::isItemSelected(const Value& item) const {
    for (const Value& selected : selectedItems())
        if (strictEquals(selected, item)) return true;
    return false;
}

bool TileList::scrollToIndex(int index) {
    setVerticalScrollPosition(std::min(std::max(0, index) / columnCount(), maxVerticalScrollPosition()));
    return true;
}

void TileList::measure() {
    const double border = borderSkinMetrics(*this).left;
    const int columns = explicitColumnCount_ > 0 ? explicitColumnCount_ : 1;
    setMeasuredWidth(columns * columnWidth_ + 2 * border);
    setMeasuredHeight(rowCount() * rowHeight() + 2 * border);
    setMeasuredMinWidth(columnWidth_ + 2 * border);
    setMeasuredMinHeight(rowHeight() + 2 * border);
}

}  // namespace kalvo

/*
 * Lines up cells in columns that the rows of a grid share. The grid takes the widest cell of each
 * column over its rows, in measuring to make itself wide enough and again in layout, where it
 * hands the widths to the rows before the vertical box arranges them. A row then places its cells
 * by the widths it was given instead of their own.
 */
#include "platform/ui/containers/Grid.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/containers/ClassInfoFor.h"

namespace kalvo::platform {

void GridRow::setColumnWidths(std::vector<double> widths) {
    // The grid passes its widths on in every layout pass, so equal ones must not invalidate the
    // row again.
    if (widths == columnWidths_) return;
    columnWidths_ = std::move(widths);
    invalidateDisplayList();
}

void GridRow::layoutContent(double w, double h) {
    if (columnWidths_.empty()) {
        HBox::layoutContent(w, h);
        return;
    }
    const BoxSettings s = boxSettings();
    const double cellHeight = std::max(0.0, h - s.paddingTop - s.paddingBottom);
    double x = s.paddingLeft;
    std::size_t column = 0;
    for (UIComponent* cell : contentLayoutChildren()) {
        // A cell past the last known column keeps its own width.
        const double cw = column < columnWidths_.size() ? columnWidths_[column] : cell->getExplicitOrMeasuredWidth();
        cell->setActualSize(cw, cellHeight);
        cell->move(x, s.paddingTop);
        x += cw + s.gap;
        ++column;
    }
}

std::vector<GridRow*> Grid::rows() const {
    std::vector<GridRow*> out;
    for (UIComponent* c : contentLayoutChildren())
        if (auto* row = dynamic_cast<GridRow*>(c)) out.push_back(row);
    return out;
}

std::vector<double> Grid::columnWidths() const {
    std::vector<double> widths;
    for (GridRow* row : rows()) {
        std::vector<UIComponent*> cells = layoutChildren(row->contentChildren());
        // Rows may differ in length: cells of 40 and 60 in one row and 50, 20 and 30 in the next
        // give columns 50, 60 and 30.
        if (widths.size() < cells.size()) widths.resize(cells.size(), 0);
        for (std::size_t i = 0; i < cells.size(); ++i)
            widths[i] = std::max(widths[i], cells[i]->getExplicitOrMeasuredWidth());
    }
    return widths;
}

namespace {

// The width a row needs for the columns.
double rowWidth(const GridRow& row, const std::vector<double>& widths) {
    const BoxSettings rs = row.boxSettings();
    const EdgeMetrics b = row.borderMetrics();
    double w = rs.paddingLeft + rs.paddingRight + b.left + b.right;
    for (double cw : widths) w += cw;
    // Gaps lie only between columns, and the check keeps the unsigned size() - 1 from wrapping
    // when there are none.
    if (!widths.empty()) w += rs.gap * static_cast<double>(widths.size() - 1);
    return w;
}

}  // namespace

ContentSize Grid::measureContent() {
    ContentSize size = VBox::measureContent();
    // Rows are as wide as the columns together, whatever each row measured alone.
    const std::vector<double> widths = columnWidths();
    double widest = 0;
    for (GridRow* row : rows()) widest = std::max(widest, rowWidth(*row, widths));
    const BoxSettings s = boxSettings();
    size.width = std::max(size.width, widest + s.paddingLeft + s.paddingRight);
    size.minWidth = std::max(size.minWidth, widest + s.paddingLeft + s.paddingRight);
    return size;
}

void Grid::layoutContent(double w, double h) {
    std::vector<double> widths = columnWidths();
    for (GridRow* row : rows()) row->setColumnWidths(widths);
    VBox::layoutContent(w, h);
    // Runs after the box layout, which knows nothing of the columns. Rows with a percent or
    // explicit width keep the size they got; the others grow to hold the columns but never shrink.
    for (GridRow* row : rows())
        if (std::isnan(row->percentWidth()) && std::isnan(row->explicitWidth()))
            row->setActualSize(std::max(row->width(), rowWidth(*row, widths)), row->height());
}

}  // namespace kalvo::platform

#pragma once

#include <vector>

#include "platform/ui/containers/Box.h"

namespace kalvo::platform {

// One cell of a grid: a horizontal box for its own children.
class GridItem : public HBox {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// One row of a grid: its items take the widths of the grid's columns and the row's height.
class GridRow : public HBox {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // Set by the grid before the row lays out; empty: the row lays out as a plain box.
    void setColumnWidths(std::vector<double> widths);

protected:
    void layoutContent(double w, double h) override;

private:
    std::vector<double> columnWidths_;
};

// Rows ("verticalGap" apart) of cells in columns ("horizontalGap" apart); a column is as wide
// as its widest cell. Rows are GridRow children, cells GridItem children of the rows.
class Grid : public VBox {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // The widths of the columns from the cells' explicit or measured widths.
    std::vector<double> columnWidths() const;

protected:
    ContentSize measureContent() override;
    void layoutContent(double w, double h) override;

private:
    std::vector<GridRow*> rows() const;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Grid;
using platform::GridItem;
using platform::GridRow;
}  // namespace kalvo

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/controls/ListItemRenderer.h"
#include "platform/ui/skins/ProgrammaticSkin.h"
#include "platform/value/ArrayCollection.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/controls/TileList.h"

namespace kalvo {
namespace {

using testing::UITestStage;

constexpr double kCellW = 50, kCellH = 40, kSwatch = 20;

// A tile that shows its item's colour ("color") as a swatch in the middle of its cell.
class SwatchTile : public platform::UIComponent, public IListItemRenderer {
public:
    const Value& data() const override { return data_; }
    void setData(const Value& item) override {
        data_ = item;
        invalidateDisplayList();
    }

protected:
    void updateDisplayList(double w, double h) override {
        graphics().clear();
        graphics().beginFill(static_cast<uint32_t>(data_.asObject()->get("color").asNumber()));
        graphics().drawRect((w - kSwatch) / 2, (h - kSwatch) / 2, kSwatch, kSwatch);
        graphics().endFill();
    }

private:
    Value data_;
};

const std::vector<uint32_t> kColors{0x00AA00, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAA00, 0x555555};

std::shared_ptr<ArrayCollection> swatches(std::size_t n) {
    auto items = std::make_shared<ArrayCollection>();
    for (std::size_t i = 0; i < n; ++i) {
        auto o = std::make_shared<Object>();
        o->set(Text("color"), Value(static_cast<double>(kColors[i % kColors.size()])));
        items->addItem(Value(o));
    }
    return items;
}

class TileListTest : public ::testing::Test {
protected:
    // A 3 x 2 grid of fixed cells with one-click multi-selection and its marks shown.
    TileListPtr grid(std::size_t items = 6) {
        auto tiles = std::make_shared<TileList>();
        tiles->setItemRenderer(
            [] { return std::static_pointer_cast<platform::UIComponent>(std::make_shared<SwatchTile>()); });
        tiles->setColumnWidth(kCellW);
        tiles->setRowHeight(kCellH);
        tiles->setColumnCount(3);
        tiles->setRowCount(2);
        tiles->setAllowMultipleSelection(true);
        tiles->useOneClickMultiselect = true;
        tiles->displayListSelectionIndicator = true;
        tiles->displayListHighlightIndicator = false;
        tiles->displayListCaretIndicator = false;
        tiles->setDataProvider(swatches(items));
        ui.add(tiles);
        ui.validate();
        border = platform::borderSkinMetrics(*tiles).left;
        return tiles;
    }
    // The stage point inside cell (column, row), dx/dy from its top left corner.
    double cellX(int column, double dx) const { return border + column * kCellW + dx; }
    double cellY(int row, double dy) const { return border + row * kCellH + dy; }
    void clickCell(int index) { ui.click(cellX(index % 3, kCellW / 2), cellY(index / 3, kCellH / 2)); }

    UITestStage ui;
    double border = 0;
};

TEST_F(TileListTest, GridOfFixedCellsMarksEachOneClickSelection) {
    auto tiles = grid();
    EXPECT_DOUBLE_EQ(tiles->width(), 3 * kCellW + 2 * border);
    EXPECT_DOUBLE_EQ(tiles->height(), 2 * kCellH + 2 * border);

    // Each click toggles its cell without keys: 0 and 4 stay, 2 comes and goes.
    for (int cell : {0, 4, 2, 2}) clickCell(cell);
    EXPECT_EQ(tiles->selectedIndices(), (std::vector<int>{0, 4}));
    const auto items = tiles->dataProvider()->items();
    EXPECT_TRUE(tiles->isItemSelected(items[0]));
    EXPECT_TRUE(tiles->isItemSelected(items[4]));
    EXPECT_FALSE(tiles->isItemSelected(items[2]));

    ui.validate();
    for (int cell = 0; cell < 6; ++cell) {
        const int column = cell % 3, row = cell / 3;
        const bool selected = cell == 0 || cell == 4;
        // The swatch sits in the middle of its own cell: left to right, then down.
        EXPECT_EQ(ui.pixel(static_cast<int>(cellX(column, kCellW / 2)), static_cast<int>(cellY(row, kCellH / 2))),
                  kColors[static_cast<std::size_t>(cell)])
            << cell;
        // The selection mark fills the cell around the swatch, and only that cell.
        const uint32_t margin = ui.pixel(static_cast<int>(cellX(column, 4)), static_cast<int>(cellY(row, 4)));
        if (selected)
            EXPECT_EQ(margin, UITestStage::kSelectionColor) << cell;
        else
            EXPECT_NE(margin, UITestStage::kSelectionColor) << cell;
    }
}

TEST_F(TileListTest, DragSelectionTogglesEachCellReachedOnce) {
    auto tiles = grid();
    tiles->setAllowDragSelection(true);
    // Pressed in cell 0, then across 1 and into 2, with several moves inside each cell.
    ui.drag(cellX(0, 10), cellY(0, 20), cellX(2, 30), cellY(0, 20), 12);
    EXPECT_EQ(tiles->selectedIndices(), (std::vector<int>{0, 1, 2}));
    // Moving with the button up selects nothing.
    ui.moveTo(cellX(1, 20), cellY(1, 20));
    ui.moveTo(cellX(2, 20), cellY(1, 20));
    EXPECT_EQ(tiles->selectedIndices(), (std::vector<int>{0, 1, 2}));
    // A drag from a selected cell removes it and adds the one below.
    ui.drag(cellX(1, 20), cellY(0, 20), cellX(1, 20), cellY(1, 20), 4);
    EXPECT_EQ(tiles->selectedIndices(), (std::vector<int>{0, 2, 4}));

    tiles->setAllowDragSelection(false);
    ui.drag(cellX(0, 20), cellY(1, 20), cellX(2, 20), cellY(1, 20), 6);
    EXPECT_EQ(tiles->selectedIndices(), (std::vector<int>{0, 2, 4, 3}));
}

TEST_F(TileListTest, RowsScrollAndKeysMoveByCellsAndRows) {
    // Fourteen items in rows of three: five rows, two in view.
    auto tiles = grid(14);
    tiles->useOneClickMultiselect = false;
    tiles->setAllowMultipleSelection(false);
    EXPECT_EQ(tiles->maxVerticalScrollPosition(), 3);
    struct Case {
        int index;
        int topRow;
    };
    for (const Case& c : std::vector<Case>{{7, 2}, {13, 3}, {0, 0}, {5, 1}}) {
        EXPECT_TRUE(tiles->scrollToIndex(c.index));
        EXPECT_EQ(tiles->verticalScrollPosition(), c.topRow) << c.index;
    }
    ui.validate();
    // The first cell in view shows item 3, the first of row 1.
    EXPECT_EQ(ui.pixel(static_cast<int>(cellX(0, kCellW / 2)), static_cast<int>(cellY(0, kCellH / 2))), kColors[3]);
    clickCell(0);
    EXPECT_EQ(tiles->selectedIndex(), 3);
    struct Key {
        uint32_t code;
        int selected;
    };
    // Right and left step one cell, down and up one row.
    for (const Key& k : std::vector<Key>{{39, 4}, {40, 7}, {37, 6}, {38, 3}}) {
        ui.key(k.code);
        EXPECT_EQ(tiles->selectedIndex(), k.selected) << k.code;
    }
}

}  // namespace
}  // namespace kalvo

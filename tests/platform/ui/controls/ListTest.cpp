/*
 * Tests a list that shows a window of rows with a small set of reused renderers. Most tests
 * scroll, edit the data or send input, run a frame so the renderers are filled again, and then
 * compare renderers, selection or pixels with the data. An edit is made on the collection or its
 * source array first and then reported to the list by a collectionChanged call that names its
 * kind. The fixture shows ten of 100 rows, so the last scroll position is 90 and a row's place on
 * screen is its index less the scroll position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ControlsStage.h"
#include "platform/ui/controls/List.h"
#include "platform/value/Error.h"

namespace kalvo::platform {
namespace {

// rows("row ", 3) gives "row 0", "row 1", "row 2", so an item's text tells its original index even
// after a sort.
std::shared_ptr<ArrayCollection> rows(const std::string& prefix, int n) {
    ValueList items;
    for (int i = 0; i < n; ++i) items.push_back(Value(prefix + std::to_string(i)));
    return std::make_shared<ArrayCollection>(std::move(items));
}

// A list of 100 rows of 20 pixels with ten rows in view (inside its 1-pixel border).
struct ListFixture {
    ControlsStage ui{300, 300};
    std::shared_ptr<List> list = ui.add(std::make_shared<List>());
    std::shared_ptr<ArrayCollection> data = rows("row ", 100);

    ListFixture() {
        list->setDataProvider(data);
        list->setRowHeight(20);
        list->setWidth(150);
        list->setHeight(10 * 20 + 2);
        ui.runFrames(1);
    }

    // Each renderer in view shows the item its row holds now, in text.
    void expectRowsShown(const std::string& when) {
        int first = list->verticalScrollPosition();
        // The data may be shorter than the view: five items at position 0 give five renderers,
        // while 100 items at position 90 still give ten.
        int expected = std::min(10, static_cast<int>(data->length()) - first);
        ASSERT_EQ(static_cast<int>(list->visibleRenderers().size()), expected) << when;
        for (int i = 0; i < expected; ++i) {
            auto& r = dynamic_cast<ListItemRenderer&>(*list->visibleRenderers()[static_cast<std::size_t>(i)]);
            Value item = data->getItemAt(static_cast<std::size_t>(first + i));
            EXPECT_TRUE(strictEquals(r.data(), item)) << when << ", row " << i;
            EXPECT_EQ(r.textField()->text(), item.asText()) << when << ", row " << i;
            EXPECT_TRUE(r.visible());
            // Rows start below the 1-pixel border, so row 3 in view is at 1 + 60 = 61.
            EXPECT_EQ(r.y(), 1 + 20 * i) << when;
        }
        // Counts spare renderers as well as those in view. The bound stays near the ten rows
        // shown, so a list that made new renderers on each change would break it.
        EXPECT_LE(list->rendererCount(), 12) << when;
    }
};

TEST(List, RenderersShowTheirNewRowsAfterEachChange) {
    // Sorts the source array in place and then reports it. The order is by text, so "row 9" comes
    // between "row 90" and "row 89".
    auto sortDescending = [](ListFixture& f) {
        auto& items = f.data->source()->items();
        std::sort(items.begin(), items.end(),
                  [](const Value& a, const Value& b) { return a.asText().view() > b.asText().view(); });
        f.list->collectionChanged(Text("refresh"));
    };
    // Keeps the items at 0, 7, ... 98, which are 15 of the 100; the last scroll position is then
    // 15 - 10 = 5, and a list scrolled to 80 must come back to it.
    auto keepEvery7th = [](ListFixture& f) {
        auto& items = f.data->source()->items();
        ValueList kept;
        for (std::size_t i = 0; i < items.size(); i += 7) kept.push_back(items[i]);
        items = kept;
        f.list->collectionChanged(Text("refresh"));
    };
    struct Case {
        const char* name;
        std::function<void(ListFixture&)> change;
        int firstRowAfter;
    };
    // A scroll position past the end is held to 100 - 10 = 90, and a wheel delta of -3 scrolls
    // three rows down. The cases that scroll first run a frame in between, so that their renderers
    // already hold other rows when the data changes.
    const Case cases[] = {
        {"scroll", [](ListFixture& f) { f.list->setVerticalScrollPosition(37); }, 37},
        {"scroll past the end", [](ListFixture& f) { f.list->setVerticalScrollPosition(500); }, 90},
        {"wheel", [](ListFixture& f) { f.ui.stage().mouseWheel(20, 20, -3); }, 3},
        {"sort", sortDescending, 0},
        {"sort while scrolled",
         [&](ListFixture& f) {
             f.list->setVerticalScrollPosition(50);
             f.ui.runFrames(1);
             sortDescending(f);
         },
         50},
        {"filter below the scroll position",
         [&](ListFixture& f) {
             f.list->setVerticalScrollPosition(80);
             f.ui.runFrames(1);
             keepEvery7th(f);
         },
         5},
        {"reset",
         [](ListFixture& f) {
             f.list->setVerticalScrollPosition(30);
             f.ui.runFrames(1);
             // With 40 rows position 30 would still be valid, so ending at 0 shows that the reset
             // itself returns to the top.
             f.data->setSource(rows("new ", 40)->source());
             f.list->collectionChanged(Text("reset"));
         },
         0},
        {"new data provider",
         [](ListFixture& f) {
             // The fixture's pointer changes too, because expectRowsShown compares the renderers
             // with it.
             f.data = rows("other ", 5);
             f.list->setDataProvider(f.data);
         },
         0},
        {"remove in view",
         [](ListFixture& f) {
             // The collection changes before the report; the report gives the index and the number
             // of items concerned.
             f.data->removeItemAt(3);
             f.list->collectionChanged(Text("remove"), 3, 1);
         },
         0},
        {"add in view",
         [](ListFixture& f) {
             f.data->addItemAt(Value("inserted"), 2);
             f.list->collectionChanged(Text("add"), 2, 1);
         },
         0},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps one change from affecting the next.
        ListFixture f;
        f.expectRowsShown(std::string(c.name) + ", before");
        c.change(f);
        f.ui.runFrames(1);
        EXPECT_EQ(f.list->verticalScrollPosition(), c.firstRowAfter) << c.name;
        f.expectRowsShown(c.name);
    }
}

// Renderers reused for other rows draw those rows' text, not what they drew before.
TEST(List, AScrolledListDrawsWhatAListOpenedAtThatRowDraws) {
    ListFixture scrolled;
    // Position 37 shares no row with 0, 41 shares rows 41 to 46 with 37, and 3 is a jump back.
    // Rendering at each stop makes the renderers draw a text before they are given another.
    for (int row : {0, 37, 41, 3}) {
        scrolled.list->setVerticalScrollPosition(row);
        scrolled.ui.runFrames(1);
        scrolled.ui.render();
    }
    ListFixture opened;
    opened.list->setVerticalScrollPosition(3);
    opened.ui.runFrames(1);
    auto a = scrolled.ui.render(), b = opened.ui.render();
    // The comparison below reads as many pixels from the second picture as the first one has, so
    // the sizes must match first.
    ASSERT_EQ(a->width(), b->width());
    EXPECT_TRUE(std::equal(a->data(), a->data() + a->width() * a->height(), b->data()));
    // And not what row 0 shows: the picture is of the rows, not of an empty list.
    ListFixture top;
    auto c = top.ui.render();
    EXPECT_FALSE(std::equal(a->data(), a->data() + a->width() * a->height(), c->data()));
}

TEST(List, ScrollingThroughAllRowsKeepsAtMostTwelveRenderers) {
    ListFixture f;
    // Each step brings three new rows into view, and the last stop, 90, is the end of the list.
    for (int row = 0; row <= 90; row += 3) {
        f.list->setVerticalScrollPosition(row);
        f.ui.runFrames(1);
    }
    f.expectRowsShown("at the end");
    EXPECT_LE(f.list->rendererCount(), 12);
}

TEST(List, SelectionByPointerFollowsItsItemsThroughASort) {
    ListFixture f;
    f.list->setAllowMultipleSelection(true);
    int changes = 0;
    f.list->addEventListener(Text(Event::CHANGE), [&](Event&) { ++changes; }).detach();
    // The middle of a row counted from the top of the view, not of the data: row 2 is at 1 + 40 +
    // 10 = 51.
    auto rowY = [](int row) { return 1 + 20 * row + 10; };

    f.ui.click(20, rowY(2));
    f.ui.click(20, rowY(5), {.ctrl = true});
    EXPECT_EQ(f.list->selectedIndices(), (std::vector<int>{2, 5}));
    EXPECT_EQ(changes, 2);
    f.ui.click(20, rowY(2), {.ctrl = true});
    EXPECT_EQ(f.list->selectedIndices(), (std::vector<int>{5})) << "ctrl takes a selected row out";
    // The ctrl click on row 2 deselected it but left the caret there, so the range runs from 2 to
    // 8 and not from the selected row 5.
    f.ui.click(20, rowY(8), {.shift = true});
    EXPECT_EQ(f.list->selectedIndices(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8})) << "shift: from the caret row";
    f.ui.click(20, rowY(4));
    EXPECT_EQ(f.list->selectedIndices(), (std::vector<int>{4}));
    EXPECT_EQ(f.list->caretIndex(), 4);
    // One change for each of the five clicks, including the one that only deselected a row.
    EXPECT_EQ(changes, 5);

    // Indicators by pixel, at the row's right end, clear of its text.
    f.ui.moveTo(140, rowY(6));
    EXPECT_EQ(f.list->highlightIndex(), 6);
    f.ui.runFrames(1);
    EXPECT_EQ(f.ui.pixel(140, rowY(4)), testing::UITestStage::kSelectionColor);
    EXPECT_EQ(f.ui.pixel(140, rowY(6)), testing::UITestStage::kRollOverColor);
    EXPECT_EQ(f.ui.pixel(140, rowY(7)), testing::UITestStage::kBackgroundColor);

    auto& items = f.data->source()->items();
    // Reversing 100 items moves row 4 to 99 - 4 = 95. The selection and the caret are tied to the
    // item, so both must move with it.
    std::reverse(items.begin(), items.end());
    f.list->collectionChanged(Text("refresh"));
    EXPECT_EQ(f.list->selectedIndex(), 95);
    EXPECT_EQ(f.list->selectedItem().asText(), "row 4");
    EXPECT_EQ(f.list->caretIndex(), 95);
    EXPECT_EQ(changes, 5) << "a sort is no selection by the user";

    // Rows 86 to 95 fill the ten places, as 95 - 9 = 86. The result tells whether the list had to
    // scroll, so row 90 gives false.
    EXPECT_TRUE(f.list->scrollToIndex(95));
    f.ui.runFrames(1);
    EXPECT_EQ(f.list->verticalScrollPosition(), 86) << "the row becomes the last one fully in view";
    EXPECT_FALSE(f.list->scrollToIndex(90)) << "already in view";
    EXPECT_EQ(f.ui.pixel(140, rowY(95 - 86)), testing::UITestStage::kSelectionColor);

    // The selected item is swapped for another at the same index, and the reversal then moves it
    // to 99 - 95 = 4. The list must have taken note of the new item, or it would search for the
    // old one and lose the selection.
    f.data->setItemAt(Value("replaced"), 95);
    f.list->collectionChanged(Text("replace"), 95, 1);
    std::reverse(items.begin(), items.end());
    f.list->collectionChanged(Text("refresh"));
    EXPECT_EQ(f.list->selectedIndex(), 4) << "the item that replaced the selected one keeps the selection";
    EXPECT_EQ(f.list->selectedItem().asText(), "replaced");
    // Turns the data round again, which puts the selected item back at 95 for the removals.
    std::reverse(items.begin(), items.end());
    f.list->collectionChanged(Text("refresh"));

    f.data->removeItemAt(0);
    f.list->collectionChanged(Text("remove"), 0, 1);
    EXPECT_EQ(f.list->selectedIndex(), 94) << "a removal above moves the selection up";
    f.data->removeItemAt(94);
    f.list->collectionChanged(Text("remove"), 94, 1);
    EXPECT_EQ(f.list->selectedIndex(), -1) << "the selected item is gone";
}

// The fixture has already shown standard renderers, so the ten made here replace them, one for
// each row in view. A factory whose product is no item renderer is accepted when set and fails
// when the list is validated.
TEST(List, RendererFactoryMakesEveryRowAndMustMakeRenderers) {
    struct Tagged : public ListItemRenderer {};
    ListFixture f;
    int made = 0;
    f.list->setItemRenderer([&] {
        ++made;
        return std::make_shared<Tagged>();
    });
    f.ui.runFrames(1);
    EXPECT_EQ(made, 10);
    for (const auto& r : f.list->visibleRenderers()) EXPECT_NE(dynamic_cast<Tagged*>(r.get()), nullptr);
    f.expectRowsShown("own renderers");

    f.list->setItemRenderer([] { return std::make_shared<UIComponent>(); });
    EXPECT_THROW(f.list->validateNow(), Error);
}

TEST(List, RowsTakeTheRendererTheirItemAsksFor) {
    struct Marked : public ListItemRenderer {};
    // Every third row shows its item with its own renderer.
    class MixedList : public List {
    public:
        // One shared factory object: the list reports by pointer which factory made a renderer,
        // and the test compares it with this one.
        ItemRendererFactoryPtr marked =
            std::make_shared<const ItemRendererFactory>([] { return std::make_shared<Marked>(); });
        ItemRendererFactoryPtr getItemRendererFactory(const Value& item) const override {
            std::string_view t = item.asText().view();
            // Takes the number after the space, so "row 42" gives 42 % 3 = 0 and the marked
            // factory. A null result leaves the row to the list's usual renderer.
            return std::stoi(std::string(t.substr(t.find(' ') + 1))) % 3 == 0 ? marked : nullptr;
        }
    };
    ControlsStage ui(300, 300);
    auto list = ui.add(std::make_shared<MixedList>());
    auto data = rows("row ", 100);
    list->setDataProvider(data);
    list->setRowHeight(20);
    list->setWidth(150);
    list->setHeight(202);
    // Neighbouring positions shift which places in the view hold a marked row, so a renderer of
    // one kind must not be reused for a row of the other. Position 0 shows rows 0, 3, 6 and 9
    // marked; position 1 shows 3, 6 and 9.
    for (int first : {0, 1, 2, 40, 41, 90, 0}) {
        list->setVerticalScrollPosition(first);
        ui.runFrames(1);
        const auto& shown = list->visibleRenderers();
        ASSERT_EQ(shown.size(), 10u);
        for (int i = 0; i < 10; ++i) {
            int row = first + i;
            bool isMarked = dynamic_cast<Marked*>(shown[static_cast<std::size_t>(i)].get()) != nullptr;
            EXPECT_EQ(isMarked, row % 3 == 0) << "row " << row;
            EXPECT_EQ(list->factoryOf(*shown[static_cast<std::size_t>(i)]) == list->marked, row % 3 == 0);
            EXPECT_EQ(dynamic_cast<ListItemRenderer&>(*shown[static_cast<std::size_t>(i)]).textField()->text(),
                      data->getItemAt(static_cast<std::size_t>(row)).asText());
        }
        // Ten rows hold at most four marked and seven plain ones.
        EXPECT_LE(list->rendererCount(), 12) << "from row " << first;
    }
    // Drops the renderers in view along with the spare ones; the next frame makes just the ten it
    // needs.
    list->purgeItemRenderers();
    EXPECT_EQ(list->rendererCount(), 0);
    ui.runFrames(1);
    EXPECT_EQ(list->rendererCount(), 10);
}

// The steps run on one list, so each starts from the selection, caret and scroll position the step
// before left. The click selects row 2 and lets the keys reach the list.
TEST(List, KeysMoveTheSelectionAfterAPress) {
    ListFixture f;
    f.list->setAllowMultipleSelection(true);
    f.ui.click(20, 1 + 20 * 2 + 10);
    struct Step {
        uint32_t key;
        InputModifiers mods;
        std::vector<int> selected;
        int caret;
        int firstRow;
    };
    // Page down goes from 3 to 13, and 13 - 9 = 4 is the first row that brings it into view. Up to
    // 12 then stays within rows 4 to 13 and scrolls nothing; end shows 99 - 9 = 90 first.
    const Step steps[] = {
        {40, {}, {3}, 3, 0},                  // down
        {34, {}, {13}, 13, 4},                // page down: ten rows on, scrolled into view
        {38, {}, {12}, 12, 4},                // up
        {35, {}, {99}, 99, 90},               // end
        {36, {}, {0}, 0, 0},                  // home
        {40, {.shift = true}, {0, 1}, 0, 0},  // shift: the range from the caret
        {40, {.ctrl = true}, {0, 1}, 1, 0},   // ctrl: the caret alone
        {40, {.ctrl = true}, {0, 1}, 2, 0},
        {32, {}, {0, 1, 2}, 2, 0},  // space: toggles the caret row
        {38, {}, {1}, 1, 0},
    };
    for (const Step& s : steps) {
        // Space is sent with its character code as well, the other keys with a character of 0.
        f.ui.key(s.key, s.key == 32 ? 32 : 0, s.mods);
        EXPECT_EQ(f.list->selectedIndices(), s.selected) << "key " << s.key;
        EXPECT_EQ(f.list->caretIndex(), s.caret) << "key " << s.key;
        EXPECT_EQ(f.list->verticalScrollPosition(), s.firstRow) << "key " << s.key;
    }
}

// No height is set, so the row count decides it, even without data: 5 * 20 + 2 = 102.
TEST(List, MeasuresItsRowCount) {
    ControlsStage ui(300, 300);
    auto list = ui.add(std::make_shared<List>());
    list->setRowHeight(20);
    list->setRowCount(5);
    ui.runFrames(1);
    EXPECT_EQ(list->height(), 5 * 20 + 2) << "rows inside the test sheet's 1-pixel border";
    EXPECT_EQ(list->width(), List::kDefaultWidth);
    EXPECT_TRUE(list->visibleRenderers().empty()) << "no data, no rows";
}

}  // namespace
}  // namespace kalvo::platform

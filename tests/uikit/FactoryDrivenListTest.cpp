/*
 * Checks a list that picks the renderer of a row by the class of its item, along with its style
 * names, indicators, click selection and scrolling. Small item and renderer classes carry their
 * own ClassInfo, and definition rows pair an item class with a renderer class. The fixture's
 * make() puts such a list on a 300 by 200 test stage and runs a first layout pass. After that a
 * test changes a property or sends mouse input, calls ui.validate() where the effect waits for a
 * pass, and reads back renderer class names, pixels or indices.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/controls/ListItemRenderer.h"
#include "platform/value/ArrayCollection.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/controls/List.h"

namespace kalvo {
namespace {

using testing::UITestStage;

// Each Self gets its own instantiation and so its own static ClassInfo, built on the first call
// and alive until the program ends. The name is read on that first call only. Building it calls
// Base::classInfoStatic() first, so the base's info exists before the derived one points to it.
// Self must be default-constructible for the factory to compile.
template <class Self, class Base>
const ClassInfo& classOf(const char* name) {
    static const ClassInfo info({.qualifiedName = name, .base = &Base::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<Self>());
                                 }});
    return info;
}

class Song : public Object {
public:
    static const ClassInfo& classInfoStatic() { return classOf<Song, Object>("test::Song"); }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};
// Gives the tests an item that is a Song by inheritance but answers classInfo() with its own info,
// so an exact match can be told from an "is a" match.
class LiveSong : public Song {
public:
    static const ClassInfo& classInfoStatic() { return classOf<LiveSong, Song>("test::LiveSong"); }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};
class Film : public Object {
public:
    static const ClassInfo& classInfoStatic() { return classOf<Film, Object>("test::Film"); }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};
class SongRenderer : public ListItemRenderer {
public:
    static const ClassInfo& classInfoStatic() { return classOf<SongRenderer, ListItemRenderer>("test::SongRenderer"); }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};
class FilmRenderer : public ListItemRenderer {
public:
    static const ClassInfo& classInfoStatic() { return classOf<FilmRenderer, ListItemRenderer>("test::FilmRenderer"); }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};
// A second renderer for Film, so that two rows for the same item class give different results and
// the test can see which one won.
class OtherFilmRenderer : public ListItemRenderer {
public:
    static const ClassInfo& classInfoStatic() {
        return classOf<OtherFilmRenderer, ListItemRenderer>("test::OtherFilmRenderer");
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

Value item(std::shared_ptr<Object> o) {
    return Value(std::move(o));
}

// A menu entry whose "product" field decides its renderer.
Value entry(std::shared_ptr<Object> product) {
    auto e = std::make_shared<Object>();
    // A null product still sets the field, with a null value in it. That differs from an item that
    // has no such field at all, and both cases are tested.
    e->set(Text("product"), product ? Value(std::move(product)) : Value::null());
    return Value(e);
}

// The class infos are handed over by address, which works because classOf keeps them in statics.
// Leaving style out gives a default Text, while a given style, even an empty one, is turned into a
// Text of its own.
std::shared_ptr<ListRenderFactoryDefinition> row(const ClassInfo& itemClass, const ClassInfo& renderer,
                                                 const char* style = nullptr) {
    return std::make_shared<ListRenderFactoryDefinition>(&itemClass, &renderer, style ? Text(style) : Text());
}

std::shared_ptr<ArrayCollection> rows(std::initializer_list<std::shared_ptr<ListRenderFactoryDefinition>> list) {
    auto c = std::make_shared<ArrayCollection>();
    for (const auto& r : list) c->addItem(Value(std::static_pointer_cast<Object>(r)));
    return c;
}

class FactoryDrivenListTest : public ::testing::Test {
protected:
    // The definitions and the data are set before the list joins the stage, so the first
    // validate() already builds rows from both. Five rows of 20 make 100 pixels, which fits the
    // stage's height of 200, so pixel checks and clicks land on visible rows.
    KalvoListPtr make(ValueList items, std::vector<ListRenderFactoryDefinitionPtr> init = {}) {
        auto list = std::make_shared<List>();
        list->initRenderFactoryDefinitions = std::move(init);
        list->setDataProvider(std::make_shared<ArrayCollection>(std::move(items)));
        list->setWidth(200);
        list->setRowHeight(20);
        list->setRowCount(5);
        ui.add(list);
        ui.validate();
        return list;
    }
    // The class of the renderer of each row in view.
    static std::vector<std::string> renderers(const List& list) {
        // simpleName() leaves out the qualifier: "test::SongRenderer" is listed as "SongRenderer".
        std::vector<std::string> out;
        for (const auto& r : list.visibleRenderers()) out.emplace_back(r->classInfo().simpleName());
        return out;
    }
    // The middle and the top edge of a row, on the stage.
    Point rowPoint(const List& list, int index, double dy) {
        // The row must be in view, because the renderer is used without a null check. With rows 20
        // high, dy 10 is the middle and dy 0 the top edge; x lies ten pixels in from the right
        // edge.
        auto r = list.indexToItemRenderer(index);
        return r->localToGlobal(Point{r->width() - 10, dy});
    }

    UITestStage ui{300, 200};
};

TEST_F(FactoryDrivenListTest, TheRendererFollowsTheExactClassOfTheItemOrOfItsField) {
    auto song = std::make_shared<Song>();
    auto live = std::make_shared<LiveSong>();
    auto film = std::make_shared<Film>();
    // Four items cover four outcomes: Song has one row, LiveSong has none of its own, Film has
    // two, and the text is no item class at all. The two without a row fall back to
    // ListItemRenderer.
    auto byItem = make({item(song), item(live), item(film), Value(Text("plain"))},
                       {row(Song::classInfoStatic(), SongRenderer::classInfoStatic()),
                        row(Film::classInfoStatic(), FilmRenderer::classInfoStatic()),
                        row(Film::classInfoStatic(), OtherFilmRenderer::classInfoStatic())});
    EXPECT_EQ(renderers(*byItem),
              (std::vector<std::string>{"SongRenderer", "ListItemRenderer", "OtherFilmRenderer", "ListItemRenderer"}))
        << "a subclass gets the ordinary renderer; the later row wins";

    // Once the field is set, the class of the product counts and not that of the entry. The last
    // item is a Film with no "product" field, so it gets the ordinary renderer although a row for
    // Film exists.
    auto byField = make({entry(song), entry(film), entry(nullptr), item(film)},
                        {row(Song::classInfoStatic(), SongRenderer::classInfoStatic()),
                         row(Film::classInfoStatic(), FilmRenderer::classInfoStatic())});
    int fieldChanges = 0;
    auto listening =
        byField->addEventListener(Text(List::RENDERER_DEFINITION_FIELD_CHANGED), [&](Event&) { ++fieldChanges; });
    byField->setRendererDefinitionField(Text("product"));
    ui.validate();
    EXPECT_EQ(renderers(*byField),
              (std::vector<std::string>{"SongRenderer", "FilmRenderer", "ListItemRenderer", "ListItemRenderer"}));
    // Copying the pointer keeps the old renderer alive, so a new one can't be created at the same
    // address and pass for the old one in the comparison.
    auto before = byField->visibleRenderers().front();
    byField->setRendererDefinitionField(Text("product"));
    ui.validate();
    EXPECT_NE(byField->visibleRenderers().front(), before) << "the same field again makes new renderers";
    // Both assignments raised the event, so the setter doesn't skip a value equal to the present
    // one.
    EXPECT_EQ(fieldChanges, 2);
}

TEST_F(FactoryDrivenListTest, OnlyAnAssignedCollectionIsWatched) {
    auto film = std::make_shared<Film>();
    auto list = make({item(film)}, {row(Song::classInfoStatic(), SongRenderer::classInfoStatic())});
    int changes = 0;
    auto listening =
        list->addEventListener(Text(List::RENDERER_FACTORY_DEFINITIONS_CHANGED), [&](Event&) { ++changes; });
    // This adds to the collection the list made for itself from the initial definitions. The
    // change raises no event and the Film keeps its ordinary renderer even after a pass.
    list->rendererFactoryDefinitions()->addItem(
        Value(std::static_pointer_cast<Object>(row(Film::classInfoStatic(), FilmRenderer::classInfoStatic()))));
    ui.validate();
    EXPECT_EQ(renderers(*list), (std::vector<std::string>{"ListItemRenderer"})) << "the first collection is unwatched";
    EXPECT_EQ(changes, 0);

    auto assigned = rows({row(Film::classInfoStatic(), FilmRenderer::classInfoStatic())});
    list->setRendererFactoryDefinitions(assigned);
    EXPECT_EQ(changes, 1);
    // The event comes at once, but the lookup from class to renderer is older than the assignment
    // until validate() runs. Code that asks for a factory in between still gets the plain
    // itemRenderer.
    EXPECT_EQ(list->getItemRendererFactory(item(film)), list->itemRenderer()) << "rebuilt at the next pass";
    ui.validate();
    EXPECT_EQ(renderers(*list), (std::vector<std::string>{"FilmRenderer"}));

    // A change inside the assigned collection counts like a new assignment, so the event count
    // goes from 1 to 2. The added row is the later one for Film and therefore wins.
    assigned->addItem(
        Value(std::static_pointer_cast<Object>(row(Film::classInfoStatic(), OtherFilmRenderer::classInfoStatic()))));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(list->rendererCount(), 0) << "the renderers are dropped at once";
    ui.validate();
    EXPECT_EQ(renderers(*list), (std::vector<std::string>{"OtherFilmRenderer"}));
}

TEST_F(FactoryDrivenListTest, ARowsStyleNameReachesItsRenderersAndOthersTakeTheList) {
    auto list = make({item(std::make_shared<Song>()), item(std::make_shared<Film>())},
                     {row(Song::classInfoStatic(), SongRenderer::classInfoStatic(), "menuEntry"),
                      row(Film::classInfoStatic(), FilmRenderer::classInfoStatic(), "")});
    const auto& shown = list->visibleRenderers();
    ASSERT_EQ(shown.size(), 2u);
    // The answer has two forms: a text when the row names a style, otherwise the list itself as
    // the style source. An empty style name counts as none, and a null renderer also gets the
    // list.
    EXPECT_EQ(list->getRenderererStyleDefinition(shown[0].get()).asText(), Text("menuEntry"));
    EXPECT_EQ(list->getRenderererStyleDefinition(shown[1].get()).asPtr<Object>(), list.get());
    EXPECT_EQ(list->getRenderererStyleDefinition(nullptr).asPtr<Object>(), list.get());
    EXPECT_TRUE(list->delegate().isItemSelectable(shown[0].get()));
    EXPECT_TRUE(list->delegate().isItemSelectable(nullptr));
}

TEST_F(FactoryDrivenListTest, ANewListDrawsCaretAndRollOverButNoSelection) {
    // The three indicator flags are left at their defaults here. Selecting row 1 also puts the
    // caret there, and the caret is only a frame: its colour shows at the top edge (dy 0) while
    // the middle (dy 10) stays background.
    auto list = make({Value(Text("a")), Value(Text("b")), Value(Text("c"))});
    list->setSelectedIndex(1);
    ui.validate();
    Point selected = rowPoint(*list, 1, 10);
    EXPECT_EQ(ui.pixel(selected.x, selected.y), UITestStage::kBackgroundColor) << "no selection indicator";
    Point caretEdge = rowPoint(*list, 1, 0);
    EXPECT_EQ(ui.pixel(caretEdge.x, caretEdge.y), UITestStage::kSelectionColor) << "the caret's frame";
    Point over = rowPoint(*list, 2, 10);
    ui.moveTo(over.x, over.y);
    ui.validate();
    EXPECT_EQ(ui.pixel(over.x, over.y), UITestStage::kRollOverColor);

    // The flags are assigned directly, so the test asks for the redraw itself. The mouse still
    // rests on row 2, which means the background colour found there comes from the flag and not
    // from the pointer having left.
    list->displayListCaretIndicator = false;
    list->displayListHighlightIndicator = false;
    list->displayListSelectionIndicator = true;
    list->invalidateDisplayList();
    ui.validate();
    EXPECT_EQ(ui.pixel(selected.x, selected.y), UITestStage::kSelectionColor);
    EXPECT_EQ(ui.pixel(over.x, over.y), UITestStage::kBackgroundColor);
}

TEST_F(FactoryDrivenListTest, OneClickMultiSelectToggles) {
    auto list = make({Value(Text("a")), Value(Text("b")), Value(Text("c"))});
    list->setAllowMultipleSelection(true);
    list->useOneClickMultiselect = true;
    // The selection goes {0}, then {0, 2}, then {2}: the second click on row 0 takes it out again
    // and leaves the other row alone.
    for (int index : {0, 2, 0}) {
        Point p = rowPoint(*list, index, 10);
        ui.click(p.x, p.y);
    }
    EXPECT_EQ(list->selectedIndices(), (std::vector<int>{2}));
    list->useOneClickMultiselect = false;
    Point p = rowPoint(*list, 1, 10);
    ui.click(p.x, p.y);
    EXPECT_EQ(list->selectedIndices(), (std::vector<int>{1})) << "a plain click replaces the selection";
}

TEST_F(FactoryDrivenListTest, ScrollToIndexMakesTheItemTheTopRowAsFarAsItCanAndAnswersTrue) {
    ValueList items;
    for (int i = 0; i < 20; ++i) items.push_back(Value(i));
    auto list = make(std::move(items));
    // With 20 items and 5 rows, the last top row is 20 - 5 = 15, which shows items 15 to 19.
    ASSERT_EQ(list->maxVerticalScrollPosition(), 15);
    struct Case {
        int index;
        int top;
    };
    // The cases run in order on one list, each starting where the one before stopped. The second
    // {3, 3} asks for the place already reached and must still answer true. Index 50 is past the
    // end and index 19 can't be the top row, so both stop at 15; index 0 then scrolls back up.
    for (auto [index, top] : {Case{3, 3}, Case{3, 3}, Case{50, 15}, Case{19, 15}, Case{0, 0}}) {
        EXPECT_TRUE(list->scrollToIndex(index)) << index;
        EXPECT_EQ(list->verticalScrollPosition(), top) << index;
    }
}

}  // namespace
}  // namespace kalvo

/*
 * Checks where containers place their children and how large they make them. A table case builds a
 * tree and files components under ids; the test adds the tree to a new stage, runs one frame and
 * compares x, y, width and height exactly with the listed places. The later tests cover relayout
 * after a child grows or is removed, and scroll policies set through their property names. A
 * layout change shows only after a frame, so the checks follow runFrames; the policy test needs no
 * stage.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/containers/Grid.h"
#include "platform/ui/containers/Panel.h"
#include "platform/value/Error.h"
#include "support/ui/Blocks.h"
#include "support/ui/UITestStage.h"

namespace kalvo::platform {
namespace {

using testing::UITestStage;

using Named = std::map<std::string, UIComponentPtr>;

// x and y are relative to the component's parent, not the stage: a block at the start of a nested
// row has 0, 0 wherever the row itself lies.
struct Place {
    std::string id;
    double x, y, w, h;
};

// An id in expected must be one that build puts into the map; the test stops at an id it can't
// find.
struct LayoutCase {
    const char* name;
    // Builds the tree under the stage and names the components to check.
    std::function<UIComponentPtr(Named&)> build;
    std::vector<Place> expected;
};

// NaN leaves that dimension unset, so it is measured or comes from constraints. The test needs
// isnan, because NaN compares unequal even to itself. The concrete type is kept, so setters of the
// container class can still be called on the result.
template <class T>
std::shared_ptr<T> sized(std::shared_ptr<T> c, double w, double h) {
    if (!std::isnan(w)) c->setWidth(w);
    if (!std::isnan(h)) c->setHeight(h);
    return c;
}

// Returns the component it was given, so calls can be nested. The result is typed as the base
// class; callers that need the concrete type keep their own pointer and ignore it.
UIComponentPtr style(UIComponentPtr c, std::initializer_list<std::pair<const char*, Value>> styles) {
    for (const auto& [name, value] : styles) c->setStyle(Text(name), value);
    return c;
}

constexpr double U = UIComponent::NaN;

const LayoutCase kCases[] = {
    {"vbox: explicit, percent sharing the rest, measured, gap",
     [](Named& n) {
         // b gets the height left after a, c and two gaps: 100 - 20 - 10 - 2 * 5 = 60. Hence b
         // starts at 20 + 5 = 25 and c at 25 + 60 + 5 = 90. Its width is 50 percent of 200.
         auto box = sized(std::make_shared<VBox>(), 200, 100);
         box->setStyle(Text("verticalGap"), 5);
         n["a"] = sized(Block::make(0, 0), 50, 20);
         n["b"] = Block::make(10, 10);
         n["b"]->setPercentWidth(50);
         n["b"]->setPercentHeight(100);
         n["c"] = Block::make(30, 10);
         for (const char* id : {"a", "b", "c"}) box->addChild(n[id]);
         return box;
     },
     {{"a", 0, 0, 50, 20}, {"b", 0, 25, 100, 60}, {"c", 0, 90, 30, 10}}},
    {"hbox: padding, gap, a maximum that leaves the rest to the other percent",
     [](Named& n) {
         // Padding and gap leave 300 - 20 - 10 = 270, or 135 for each half. The maximum stops a at
         // 60, so b takes the other 210 and starts at 10 + 60 + 10 = 80.
         auto box = sized(std::make_shared<HBox>(), 300, 50);
         style(box, {{"paddingLeft", 10}, {"paddingRight", 10}, {"horizontalGap", 10}});
         n["a"] = Block::make(20, 20);
         n["a"]->setPercentWidth(50);
         n["a"]->setMaxWidth(60);
         n["b"] = Block::make(20, 20);
         n["b"]->setPercentWidth(50);
         box->addChild(n["a"]);
         box->addChild(n["b"]);
         return box;
     },
     {{"a", 10, 0, 60, 20}, {"b", 80, 0, 210, 20}}},
    {"hbox: percents under 100 leave room, aligned center and middle",
     [](Named& n) {
         // Two quarters of 200 use 100, so centring shifts the pair by (200 - 100) / 2 = 50.
         // Vertically the offset is (40 - 20) / 2 = 10.
         auto box = sized(std::make_shared<HBox>(), 200, 40);
         style(box, {{"horizontalAlign", Text("center")}, {"verticalAlign", Text("middle")}});
         n["a"] = Block::make(5, 20);
         n["a"]->setPercentWidth(25);
         n["b"] = Block::make(5, 20);
         n["b"]->setPercentWidth(25);
         box->addChild(n["a"]);
         box->addChild(n["b"]);
         return box;
     },
     {{"a", 50, 10, 50, 20}, {"b", 100, 10, 50, 20}}},
    {"hbox: a minimum wins over the room left",
     [](Named& n) {
         auto box = sized(std::make_shared<HBox>(), 100, 20);
         // Beside b only 50 px are left, but the minimum holds a at 80 and b ends at 130. With the
         // policy off, this overflow brings no scroll bar that would take height from the row.
         box->setHorizontalScrollPolicy(ScrollPolicy::Off);
         n["a"] = Block::make(5, 20);
         n["a"]->setPercentWidth(100);
         n["a"]->setMinWidth(80);
         n["b"] = Block::make(50, 20);
         box->addChild(n["a"]);
         box->addChild(n["b"]);
         return box;
     },
     {{"a", 0, 0, 80, 20}, {"b", 80, 0, 50, 20}}},
    {"vbox: vertical percents over 100 share in proportion",
     [](Named& n) {
         // The percents add up to 150, so they act as weights: 120 * 100 / 150 = 80 and 120 * 50 /
         // 150 = 40. Neither child has a percent width, so both keep their measured 10.
         auto box = sized(std::make_shared<VBox>(), 50, 120);
         n["a"] = Block::make(10, 10);
         n["a"]->setPercentHeight(100);
         n["b"] = Block::make(10, 10);
         n["b"]->setPercentHeight(50);
         box->addChild(n["a"]);
         box->addChild(n["b"]);
         return box;
     },
     {{"a", 0, 0, 10, 80}, {"b", 0, 80, 10, 40}}},
    {"canvas: constraints, centre offsets, percent less the constraint, maximum",
     [](Named& n) {
         auto canvas = sized(std::make_shared<Canvas>(), 200, 100);
         // Both sides set give the width: 200 - 10 - 20 = 170.
         n["a"] = style(sized(Block::make(0, 0), U, 30), {{"left", 10}, {"right", 20}, {"top", 5}});
         // A centre offset is added to the centred place: x is (200 - 40) / 2 = 80 and y is (100 -
         // 20) / 2 + 10 = 50.
         n["b"] = style(Block::make(40, 20), {{"horizontalCenter", 0}, {"verticalCenter", 10}});
         n["c"] = style(Block::make(30, 10), {{"right", 10}, {"bottom", 10}});
         n["d"] = style(Block::make(10, 10), {{"left", 20}});
         // The percent applies to what the left constraint leaves: half of 200 - 20 is 90, not
         // 100.
         n["d"]->setPercentWidth(50);
         n["e"] = style(Block::make(10, 10), {{"left", 0}, {"right", 0}, {"top", 60}});
         // The sides ask for 200 px but the maximum cuts that to 50, and the block stays at its
         // left constraint.
         n["e"]->setMaxWidth(50);
         for (const char* id : {"a", "b", "c", "d", "e"}) canvas->addChild(n[id]);
         return canvas;
     },
     {{"a", 10, 5, 170, 30},
      {"b", 80, 50, 40, 20},
      {"c", 160, 80, 30, 10},
      {"d", 20, 0, 90, 10},
      {"e", 0, 60, 50, 10}}},
    {"nested: a measured hbox and a percent canvas in a padded vbox",
     [](Named& n) {
         // Padding leaves 180 x 130. The row measures 30 + 5 + 40 = 75 by 25, the tallest block,
         // and the canvas takes the remaining 130 - 25 = 105. The corner block then lies at 180 -
         // 30 = 150, 105 - 10 = 95 within the canvas.
         auto outer = sized(std::make_shared<VBox>(), 200, 150);
         style(outer, {{"paddingLeft", 10}, {"paddingTop", 10}, {"paddingRight", 10}, {"paddingBottom", 10}});
         auto row = std::make_shared<HBox>();
         row->setStyle(Text("horizontalGap"), 5);
         n["row"] = row;
         n["r1"] = Block::make(30, 20);
         n["r2"] = Block::make(40, 25);
         row->addChild(n["r1"]);
         row->addChild(n["r2"]);
         auto canvas = std::make_shared<Canvas>();
         canvas->setPercentWidth(100);
         canvas->setPercentHeight(100);
         n["canvas"] = canvas;
         n["corner"] = style(Block::make(30, 10), {{"right", 0}, {"bottom", 0}});
         canvas->addChild(n["corner"]);
         outer->addChild(row);
         outer->addChild(canvas);
         return outer;
     },
     {{"row", 10, 10, 75, 25},
      {"r1", 0, 0, 30, 20},
      {"r2", 35, 0, 40, 25},
      {"canvas", 10, 35, 180, 105},
      {"corner", 150, 95, 30, 10}}},
    {"measured box: border, padding and gap around its children",
     [](Named& n) {
         auto box = std::make_shared<VBox>();
         // Height is 2 + 3 + 10 + 4 + 10 + 2 = 31 and width 10 + 2 * 2 = 14. The children's
         // coordinates start inside the border: a is at y 3, its padding alone, and b at 3 + 10 +
         // 4 = 17.
         style(box, {{"borderStyle", Text("solid")}, {"borderThickness", 2}, {"paddingTop", 3}, {"verticalGap", 4}});
         n["box"] = box;
         n["a"] = Block::make(10, 10);
         n["b"] = Block::make(6, 10);
         box->addChild(n["a"]);
         box->addChild(n["b"]);
         return box;
     },
     {{"box", 0, 0, 14, 31}, {"a", 0, 3, 10, 10}, {"b", 0, 17, 6, 10}}},
    {"plain container: children keep x and y, percent of the view, constraints unread",
     [](Named& n) {
         auto c = sized(std::make_shared<Container>(), 200, 100);
         n["a"] = style(Block::make(30, 10), {{"left", 50}, {"horizontalCenter", 0}});
         n["a"]->move(7, 9);
         n["b"] = Block::make(10, 10);
         n["b"]->setPercentWidth(50);
         n["b"]->setPercentHeight(20);
         n["b"]->move(0, 40);
         c->addChild(n["a"]);
         c->addChild(n["b"]);
         return c;
     },
     {{"a", 7, 9, 30, 10}, {"b", 0, 40, 100, 20}}},
    {"panels: content below the header, laid out horizontally or by constraints",
     [](Named& n) {
         auto row = std::make_shared<HBox>();
         for (int i = 0; i < 2; ++i) {
             auto panel = sized(std::make_shared<Panel>(), 100, 80);
             panel->setStyle(Text("headerHeight"), 20);
             panel->setLayout(i == 0 ? PanelLayout::Horizontal : PanelLayout::Absolute);
             n["panel" + std::to_string(i)] = panel;
             // The same constraints go to both panels, but the horizontal layout ignores them and
             // puts a0 at 0, 0. In the absolute one the header leaves 100 x 60, so a1 lands at 100
             // - 30 = 70, 60 - 10 = 50.
             n["a" + std::to_string(i)] = style(Block::make(30, 10), {{"right", 0}, {"bottom", 0}});
             n["b" + std::to_string(i)] = Block::make(20, 10);
             panel->addChild(n["a" + std::to_string(i)]);
             panel->addChild(n["b" + std::to_string(i)]);
             row->addChild(panel);
         }
         return row;
     },
     {{"panel1", 100, 0, 100, 80},
      {"a0", 0, 0, 30, 10},
      {"b0", 30, 0, 20, 10},
      {"a1", 70, 50, 30, 10},
      {"b1", 0, 0, 20, 10}}},
    {"grid: columns as wide as their widest cell",
     [](Named& n) {
         auto grid = std::make_shared<Grid>();
         n["grid"] = grid;
         // Columns become max(30, 20) = 30 and max(10, 40) = 40, 70 in all. A cell fills its
         // column even if its block is narrower, as in cell01 with a 10 px block.
         const double widths[2][2] = {{30, 10}, {20, 40}};
         for (int r = 0; r < 2; ++r) {
             auto row = std::make_shared<GridRow>();
             n["row" + std::to_string(r)] = row;
             for (int c = 0; c < 2; ++c) {
                 auto item = std::make_shared<GridItem>();
                 item->addChild(Block::make(widths[r][c], 10));
                 n["cell" + std::to_string(r) + std::to_string(c)] = item;
                 row->addChild(item);
             }
             grid->addChild(row);
         }
         return grid;
     },
     {{"grid", 0, 0, 70, 20},
      {"row1", 0, 10, 70, 10},
      {"cell00", 0, 0, 30, 10},
      {"cell01", 30, 0, 40, 10},
      {"cell10", 0, 0, 30, 10},
      {"cell11", 30, 0, 40, 10}}},
};

TEST(ContainerLayout, PlacesChildrenExactly) {
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.name);
        UITestStage ui;
        // The cases give the gaps they test; without one a box here has none (the sheet's 6
        // is a row of its own below).
        CSSStyleDeclaration& global = ui.styles().declaration(Text(StyleManager::GLOBAL));
        // A gap set on a box itself still wins over this: the first case gets its 5 px.
        global.setStyle(Text("horizontalGap"), 0);
        global.setStyle(Text("verticalGap"), 0);
        Named named;
        ui.add(c.build(named));
        ui.runFrames(1);
        EXPECT_FALSE(ui.layout().isInvalid()) << "one frame settles the layout";
        for (const Place& p : c.expected) {
            SCOPED_TRACE(p.id);
            // Must come before the lookup below, as operator[] on a missing id would insert a null
            // pointer that is then dereferenced.
            ASSERT_TRUE(named.count(p.id));
            const UIComponent& comp = *named[p.id];
            EXPECT_EQ(comp.x(), p.x);
            EXPECT_EQ(comp.y(), p.y);
            EXPECT_EQ(comp.width(), p.w);
            EXPECT_EQ(comp.height(), p.h);
        }
    }
}

// The box has no size of its own, so its height follows the children: 25 + 6 + 10 = 41 after the
// growth. With a single child left there is no gap, and the height is 10.
TEST(ContainerLayout, AChildThatGrowsMovesItsSiblingsInTheNextPass) {
    UITestStage ui;
    auto box = ui.add(std::make_shared<VBox>());
    auto a = Block::make(10, 10);
    auto b = Block::make(10, 10);
    box->addChild(a);
    box->addChild(b);
    ui.runFrames(1);
    constexpr double kSheetGap = 6;  // the built-in sheet's verticalGap
    ASSERT_EQ(b->y(), 10 + kSheetGap);
    a->setHeight(25);
    ui.runFrames(1);
    EXPECT_EQ(b->y(), 25 + kSheetGap);
    EXPECT_EQ(box->height(), 35 + kSheetGap);
    box->removeChild(a);
    ui.runFrames(1);
    EXPECT_EQ(b->y(), 0);
    EXPECT_EQ(box->height(), 10);
    EXPECT_EQ(box->numChildren(), 1);
}

// Goes through the class's property table, where policies are texts, and checks the result with
// the typed getter. An unknown name throws and leaves the policy at Auto.
TEST(ContainerLayout, ScrollPoliciesComeFromTheirNames) {
    auto c = std::make_shared<Container>();
    const PropertyInfo* vertical = c->classInfo().findProperty("verticalScrollPolicy");
    const PropertyInfo* horizontal = c->classInfo().findProperty("horizontalScrollPolicy");
    // Fatal on purpose of the next lines, which dereference both pointers.
    ASSERT_TRUE(vertical && horizontal);
    vertical->setter(*c, Value(Text("off")));
    EXPECT_EQ(c->verticalScrollPolicy(), ScrollPolicy::Off);
    EXPECT_EQ(vertical->getter(*c).asText(), Text("off"));
    EXPECT_THROW(horizontal->setter(*c, Value(Text("sometimes"))), Error);
    EXPECT_EQ(c->horizontalScrollPolicy(), ScrollPolicy::Auto);
}

}  // namespace
}  // namespace kalvo::platform

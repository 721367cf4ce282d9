/*
 * Checks the check box: which skin it shows in its eight states, when it reports a change, and how
 * its own drawing marks a selection. The first test gives the states different flat colours,
 * drives one box through them with setters and pointer moves, and reads the pixel at the box's
 * centre. The other two use the built-in look. Pointer actions use stage coordinates, so they
 * depend on where the box was placed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/controls/CheckBox.h"

namespace kalvo {
namespace {

using testing::UITestStage;

struct StateLook {
    const char* state;
    uint32_t color;
};

// A custom skin: one flat colour per state.
const std::vector<StateLook> kSkin{{"up", 0x102030},
                                   {"over", 0x205080},
                                   {"down", 0x40A0C0},
                                   {"disabled", 0x808080},
                                   {"upAndSelected", 0x30A030},
                                   {"overAndSelected", 0x60C060},
                                   {"downAndSelected", 0x90E090},
                                   {"disabledAndSelected", 0xA0B0A0}};

void applySkin(CheckBox& box) {
    for (const StateLook& look : kSkin) {
        auto skin = std::make_shared<platform::Shape>();
        skin->graphics().beginFill(look.color);
        skin->graphics().drawRect(0, 0, 10, 10);
        skin->graphics().endFill();
        // The style name is the state plus "Skin", for example "upAndSelectedSkin". The cast to
        // Object makes the Value hold the shape as an object.
        box.setStyle(Text(std::string(look.state) + "Skin"), Value(std::static_pointer_cast<Object>(skin)));
    }
}

TEST(CheckBox, EachOfTheEightStatesShowsItsOwnSkin) {
    UITestStage ui;
    auto box = ui.add(std::make_shared<CheckBox>());
    applySkin(*box);
    box->move(20, 20);
    ui.validate();
    // The sample point below is computed from BOX_SIZE, so a box of another width ends the test
    // here instead of giving misleading pixels.
    ASSERT_DOUBLE_EQ(box->width(), CheckBox::BOX_SIZE);
    const double cx = 20 + CheckBox::BOX_SIZE / 2, cy = 20 + CheckBox::BOX_SIZE / 2;

    struct Case {
        bool selected;
        bool enabled;
        const char* pointer;  // "away", "over" or "down"
        const char* state;
    };
    const std::vector<Case> cases{
        {false, true, "away", "up"},
        {false, true, "over", "over"},
        {false, true, "down", "down"},
        {false, false, "away", "disabled"},
        {true, true, "away", "upAndSelected"},
        {true, true, "over", "overAndSelected"},
        {true, true, "down", "downAndSelected"},
        {true, false, "away", "disabledAndSelected"},
    };
    // The same box goes through all rows, so each row sets enabled, selected and the pointer anew
    // and must not leave the mouse button down for the next.
    for (const Case& c : cases) {
        box->setEnabled(c.enabled);
        box->setSelected(c.selected);
        const std::string pointer = c.pointer;
        if (pointer == "away") ui.moveTo(200, 200);
        if (pointer != "away") ui.moveTo(cx, cy);
        if (pointer == "down") ui.press(cx, cy);
        ui.validate();
        EXPECT_EQ(box->skinState(), Text(c.state));
        // Zero is not among the skin colours, so a state name missing from kSkin fails instead of
        // matching by chance.
        uint32_t expected = 0;
        for (const StateLook& look : kSkin)
            if (std::string(look.state) == c.state) expected = look.color;
        EXPECT_EQ(ui.pixel(static_cast<int>(cx), static_cast<int>(cy)), expected) << c.state;
        // The skin covers the box and nothing beside it.
        EXPECT_EQ(ui.pixel(static_cast<int>(20 + CheckBox::BOX_SIZE + 3), static_cast<int>(cy)),
                  UITestStage::kStageColor)
            << c.state;
        // The release lands off the box: no click, so the state set above stays.
        if (pointer == "down") ui.release(200, 200);
    }
}

TEST(CheckBox, OnlyClicksChangeItAndReport) {
    UITestStage ui;
    auto box = ui.add(std::make_shared<CheckBox>());
    box->setLabel(Text("Show details"));
    ui.validate();
    // The label stands right of the box and is part of what takes the click.
    EXPECT_GT(box->width(), CheckBox::BOX_SIZE + CheckBox::LABEL_GAP);
    EXPECT_DOUBLE_EQ(box->textField()->x(), CheckBox::BOX_SIZE + CheckBox::LABEL_GAP);
    int changes = 0;
    auto sub = box->addEventListener(Text(Event::CHANGE), [&](Event&) { ++changes; });

    // Selecting from code is silent. The pair also ends unselected, so the first click below has
    // to select.
    box->setSelected(true);
    box->setSelected(false);
    EXPECT_EQ(changes, 0);
    ui.click(5, 7);
    EXPECT_TRUE(box->selected());
    EXPECT_EQ(changes, 1);
    // Three pixels in from the right edge lies in the label, well away from the box.
    ui.click(box->width() - 3, 7);
    EXPECT_FALSE(box->selected());
    EXPECT_EQ(changes, 2);

    box->setEnabled(false);
    ui.validate();
    ui.click(5, 7);
    EXPECT_FALSE(box->selected());
    EXPECT_EQ(changes, 2);
}

TEST(CheckBox, OwnBoxShowsTheCheckMarkOnlyWhenSelected) {
    UITestStage ui;
    auto box = ui.add(std::make_shared<CheckBox>());
    box->setStyle(Text("iconColor"), Value(0x00AA00));
    ui.validate();
    const int mid = static_cast<int>(CheckBox::BOX_SIZE / 2);
    // The centre is sampled before selecting as well: a box filled with the icon colour throughout
    // would otherwise pass.
    const uint32_t unchecked = ui.pixel(mid, mid);
    EXPECT_NE(unchecked, 0x00AA00u);
    box->setSelected(true);
    ui.validate();
    EXPECT_EQ(ui.pixel(mid, mid), 0x00AA00u);
}

}  // namespace
}  // namespace kalvo

/*
 * Puts three radio buttons in one group and checks that clicks choose exactly one and send change
 * events, while a selection made by code moves the choice silently.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/display/MouseEvent.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/controls/RadioButton.h"

namespace kalvo {
namespace {

TEST(RadioButtonTest, AClickChoosesOneAndOnlyTheUsersChoiceSpeaks) {
    testing::UITestStage ui;
    auto group = std::make_shared<RadioButtonGroup>(Text("reason"));
    std::vector<std::shared_ptr<RadioButton>> buttons;
    for (const char* value : {"NAME", "IMAGE", "OTHER"}) {
        auto b = ui.add(std::make_shared<RadioButton>());
        b->setValue(Value(Text(value)));
        b->setLabel(Text(value));
        b->setGroup(group);
        // Buttons start at y = 0, 30 and 60 and are 20 high, so a click at y = 35 hits IMAGE and
        // one at y = 65 hits OTHER.
        b->move(0, 30.0 * static_cast<double>(buttons.size()));
        b->setActualSize(100, 20);
        buttons.push_back(b);
    }
    ui.runFrames(1);
    int changes = 0;
    auto sub = group->addEventListener(Text(Event::CHANGE), [&](Event&) { ++changes; });
    EXPECT_EQ(group->numRadioButtons(), 3);
    EXPECT_TRUE(group->selectedValue().isNull()) << "nothing chosen at first";

    ui.click(5, 35);
    EXPECT_EQ(group->selectedValue().asText(), "IMAGE");
    ui.click(5, 65);
    EXPECT_EQ(group->selectedValue().asText(), "OTHER");
    EXPECT_FALSE(buttons[1]->selected()) << "the others let go";
    ui.click(5, 65);
    EXPECT_TRUE(buttons[2]->selected()) << "a second click keeps the choice";
    // Three clicks give three events: IMAGE, OTHER and OTHER again. The repeated click is reported
    // although the choice stays the same, so listeners must accept an unchanged value.
    EXPECT_EQ(changes, 3);

    // Code chooses silently.
    group->setSelection(buttons[0]);
    EXPECT_EQ(group->selectedValue().asText(), "NAME");
    EXPECT_EQ(group->selection(), buttons[0]);
    EXPECT_FALSE(buttons[2]->selected());
    EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace kalvo

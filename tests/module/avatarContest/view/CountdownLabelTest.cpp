/*
 * Checks how a countdown given as hour, minute and second texts becomes the label's text, and how
 * caption and value are laid out. Values and captions take effect in a layout pass, while a change
 * of the counter style must show at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "module/avatarContest/view/CountdownLabel.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/ui/Named.h"
#include "support/ui/UITestStage.h"

namespace kalvo {
namespace {

// The parts are passed on as they are, so any leading zeros are up to the caller.
std::vector<Text> value(const char* h, const char* m, const char* s) {
    return {Text(h), Text(m), Text(s)};
}

class CountdownLabelTest : public ::testing::Test {
protected:
    // The word for days comes from the toolbar bundle, which is added before the label first goes
    // on the stage.
    CountdownLabelTest() {
        auto toolbar = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("toolbar"));
        toolbar->set(Text("time_days"), Value(Text("days")));
        platform::ResourceManager::getInstance().addResourceBundle(toolbar);
        ui.add(label);
        ui.validate();
    }
    std::string shown() const { return label->valueLabel()->text().str(); }

    testing::UITestStage ui;
    std::shared_ptr<CountdownLabel> label = std::make_shared<CountdownLabel>();
};

// Exactly 48 hours still show as a clock. Above that, whole days count and the rest is dropped: 49
// / 24 and 71 / 24 both give 2, and 72 / 24 gives 3. The "short" format knows no days, so 100
// hours show just minutes and seconds.
TEST_F(CountdownLabelTest, HoursMinutesAndSecondsUpTo48HoursThenWholeDays) {
    struct Case {
        std::vector<Text> value;
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {value("48", "00", "00"), "standard", "48 : 00 : 00"}, {value("0", "05", "09"), "standard", "0 : 05 : 09"},
        {value("49", "00", "00"), "standard", "2 days"},       {value("71", "59", "59"), "standard", "2 days"},
        {value("72", "00", "00"), "standard", "3 days"},       {value("100", "05", "09"), "short", "05 : 09"},
    };
    for (const Case& c : cases) {
        label->setFormateType(Text(c.format));
        EXPECT_EQ(label->getFormatedCountdown(c.value).str(), c.text);
        label->setCountDownValue(c.value);
        ui.validate();
        EXPECT_EQ(shown(), c.text);
    }
}

TEST_F(CountdownLabelTest, AClearedValueLeavesTheLastTextAndTheLayoutFollowsTheCaption) {
    label->setCountDownValue(value("0", "00", "00"));
    ui.validate();
    // An empty list means no new value, not zero, so the old text stays.
    label->setCountDownValue({});
    ui.validate();
    EXPECT_EQ(shown(), "0 : 00 : 00");
    // Without a caption the value stands at x 12.
    EXPECT_EQ(label->valueLabel()->x(), 12);
    EXPECT_FALSE(testing::named<platform::Label>(*label, "captionLabel")->visible());

    label->setCountDownName(Text("Voting ends in"));
    ui.validate();
    const double captionWidth = testing::named<platform::Label>(*label, "captionLabel")->getExplicitOrMeasuredWidth();
    ASSERT_GT(captionWidth, 0);
    EXPECT_EQ(testing::named<platform::Label>(*label, "captionLabel")->text().str(), "Voting ends in");
    EXPECT_EQ(label->valueLabel()->x(), captionWidth + 5);
    EXPECT_EQ(label->valueLabel()->y(), 0);
    // Of the 8 added here, 5 are the gap before the value. With a caption 60 wide and a value 40
    // wide, the value starts at 65 and the label measures 108.
    EXPECT_EQ(label->measuredWidth(), captionWidth + label->valueLabel()->getExplicitOrMeasuredWidth() + 8);
    EXPECT_EQ(label->measuredHeight(),
              testing::named<platform::Label>(*label, "captionLabel")->getExplicitOrMeasuredHeight() + 2);
}

TEST_F(CountdownLabelTest, TheCounterStyleRestylesTheValueAtOnce) {
    EXPECT_EQ(label->valueLabel()->styleName().str(), "whiteFont11");
    EXPECT_EQ(testing::named<platform::Label>(*label, "captionLabel")->styleName().str(), "greyFont11");
    // No layout pass follows, so the style must reach the value label within this call.
    label->setStyle(Text("counterStyleName"), Value(Text("yellowFont24Bold")));
    EXPECT_EQ(label->valueLabel()->styleName().str(), "yellowFont24Bold");
}

}  // namespace
}  // namespace kalvo

/*
 * Checks that the numeric stepper keeps its value within its range, enables its buttons to match,
 * and raises a change when a step moves the value but not when code sets it. The fixture puts one
 * stepper on a stage and records the value at each change event; tests click the buttons or call
 * the stepper, then compare value, label and that record.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/controls/NumericStepper.h"

namespace kalvo {
namespace {

class NumericStepperTest : public ::testing::Test {
protected:
    NumericStepperTest() {
        ui.add(stepper);
        ui.validate();
        // The listener reads the value back from the stepper, so the record is right only if the
        // value is set before the event is raised.
        sub = stepper->addEventListener(Text(platform::Event::CHANGE),
                                        [this](platform::Event&) { changes.push_back(stepper->value()); });
    }
    void clickOn(const platform::ButtonPtr& button) {
        const auto at = button->localToGlobal({button->width() / 2, button->height() / 2});
        ui.click(at.x, at.y);
    }

    testing::UITestStage ui;
    std::shared_ptr<uikit::NumericStepper> stepper = std::make_shared<uikit::NumericStepper>();
    std::vector<int32_t> changes;
    // Declared last and so destroyed first, before the record and the stepper that its listener
    // uses.
    platform::Subscription sub;
};

TEST_F(NumericStepperTest, ClicksStepByOneWithinTheRangeAndEachMoveRaisesChange) {
    EXPECT_EQ(stepper->value(), 0);
    EXPECT_EQ(stepper->minimum(), 0);
    EXPECT_EQ(stepper->valueLabel()->text().str(), "0");
    // At the minimum only the up button works.
    EXPECT_FALSE(stepper->decrementButton()->enabled());
    EXPECT_TRUE(stepper->incrementButton()->enabled());
    clickOn(stepper->decrementButton());
    EXPECT_EQ(stepper->value(), 0);
    EXPECT_TRUE(changes.empty());

    clickOn(stepper->incrementButton());
    clickOn(stepper->incrementButton());
    clickOn(stepper->decrementButton());
    EXPECT_EQ(stepper->value(), 1);
    EXPECT_EQ(stepper->valueLabel()->text().str(), "1");
    // The three clicks went up, up and down from 0; the blocked click at the minimum left no
    // entry.
    EXPECT_EQ(changes, (std::vector<int32_t>{1, 2, 1}));
    EXPECT_TRUE(stepper->decrementButton()->enabled());

    // At the maximum the up button stops; a further step changes nothing and raises nothing.
    stepper->setMaximum(2);
    clickOn(stepper->incrementButton());
    EXPECT_EQ(stepper->value(), 2);
    EXPECT_FALSE(stepper->incrementButton()->enabled());
    // Calls the step directly, so the limit is tested apart from the disabled button.
    stepper->stepUp();
    EXPECT_EQ(stepper->value(), 2);
    EXPECT_EQ(changes, (std::vector<int32_t>{1, 2, 1, 2}));
}

TEST_F(NumericStepperTest, SetValuesAreClampedRaiseNothingAndADisabledStepperStaysPut) {
    struct Case {
        int32_t minimum, maximum, set, shown;
    };
    // Rows run on one stepper and inherit the range and value before them: the last starts from 5,
    // and its maximum of 3 already pulls that down before 7 is set and cut to 3.
    const Case cases[] = {{0, 10, -3, 0}, {0, 10, 4, 4}, {0, 10, 99, 10}, {5, 10, 0, 5}, {0, 3, 7, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.set));
        stepper->setMinimum(c.minimum);
        stepper->setMaximum(c.maximum);
        stepper->setValue(c.set);
        EXPECT_EQ(stepper->value(), c.shown);
        EXPECT_EQ(stepper->valueLabel()->text().str(), std::to_string(c.shown));
    }
    EXPECT_TRUE(changes.empty());

    // A range narrowed under the value pulls it in.
    stepper->setMinimum(0);
    stepper->setMaximum(10);
    stepper->setValue(8);
    stepper->setMaximum(6);
    EXPECT_EQ(stepper->value(), 6);

    // A step near the end of the whole-number range does not wrap round.
    stepper->setMaximum(INT32_MAX);
    // One below the largest value: adding 5 in 32 bits would overflow, so the step must stop at
    // the limit, 2147483647.
    stepper->setValue(INT32_MAX - 1);
    stepper->setStepSize(5);
    stepper->stepUp();
    EXPECT_EQ(stepper->value(), INT32_MAX);

    // Back to single steps, with the maximum still at the top of the range, so just the disabled
    // state can hold the value at 3.
    stepper->setStepSize(1);
    stepper->setValue(3);
    stepper->setEnabled(false);
    EXPECT_FALSE(stepper->incrementButton()->enabled());
    EXPECT_FALSE(stepper->decrementButton()->enabled());
    stepper->stepUp();
    EXPECT_EQ(stepper->value(), 3);
    stepper->setEnabled(true);
    // 3 lies between both limits, so enabling brings back both buttons.
    EXPECT_TRUE(stepper->incrementButton()->enabled());
    EXPECT_TRUE(stepper->decrementButton()->enabled());
}

}  // namespace
}  // namespace kalvo

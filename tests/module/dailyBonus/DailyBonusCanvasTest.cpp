/*
 * Drives the DailyBonusCanvas through real stage clicks and checks the events its controls send
 * and what it shows in each view state. The fixture turns every event it listens for into a
 * string, fills all slots with prices and rewards, and runs frames so the layout is ready for
 * clicks. State changes and clock steps are followed by frames before the result is read, since
 * the view is checked as it stands after an update.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "module/dailyBonus/DailyBonusCanvas.h"
#include "platform/display/TextField.h"
#include "platform/events/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/ui/Named.h"
#include "support/ui/UITestStage.h"

namespace kalvo {
namespace {

// The wheels on a stage of their own, with the events their controls send.
class DailyBonusCanvasTest : public ::testing::Test {
protected:
    DailyBonusCanvasTest() {
        for (const char* type : {DailyBonusCanvas::START, DailyBonusCanvas::CLOSE, DailyBonusCanvas::CHANGE,
                                 DailyBonusCanvas::SKIP_BY_VIDEO, DailyBonusCanvas::COMPLETE})
            listening.push_back(view->addEventListener(Text(type), [this](platform::Event& e) {
                // Events that carry text get it appended, as in "start slot1"; others are recorded
                // by type alone, as in "close".
                auto* data = dynamic_cast<KalvoVMDataEvent*>(&e);
                sent.push_back(e.type().str() + (data && data->data.isText() ? " " + data->data.asText().str() : ""));
            }));
        stage.add(view);
        for (int i = 0; i < DailyBonusCanvas::SLOT_COUNT; ++i) {
            const std::string slot = "slot" + std::to_string(i);
            // Prices are 0, 50, 100 and 150, so each wheel's price tells which slot it belongs to;
            // slot2 gives the "Spin for 100 coins" checked below.
            view->setPrice(slot, i * 50);
            // Two rewards split a wheel into two segments, which puts the second one half a turn,
            // 180 degrees, from the first.
            view->setRewards(slot, makeArray({Value(Text("50:c50:coins")), Value(Text("10:c10:coins"))}));
        }
        view->setUserLevel(7);
        stage.runFrames(2);
    }
    // A click at the middle of a named part, through the stage.
    void click(const char* name) {
        auto part = testing::named(*view, name);
        // Bounds are taken in the stage's coordinates, the ones a stage click uses.
        const auto box = part->getBounds(&stage.stage());
        stage.click(box.x + box.width / 2, box.y + box.height / 2);
        stage.runFrames(2);
    }
    bool enabled(const char* name) { return testing::named<platform::Button>(*view, name)->enabled(); }
    std::string shown(const char* name) { return testing::named<platform::TextField>(*view, name)->text().str(); }

    testing::UITestStage stage{800, 500};
    std::shared_ptr<DailyBonusCanvas> view = std::make_shared<DailyBonusCanvas>();
    // Keeps the subscriptions for the life of the fixture. Being declared after the view, they are
    // destroyed before it.
    std::vector<Subscription> listening;
    std::vector<std::string> sent;
};

TEST_F(DailyBonusCanvasTest, EachWheelsButtonAsksForItsSpinOnlyWhenThatWheelCanSpin) {
    // Loading: no wheel.
    view->setViewState(Text(DailyBonusCanvas::LOAD));
    stage.runFrames(2);
    click("start1");
    EXPECT_TRUE(sent.empty());
    // Ready: every wheel, each with its own slot.
    view->setViewState(Text(DailyBonusCanvas::FREE));
    stage.runFrames(2);
    for (const char* button : {"start0", "start1", "start2", "start3"}) click(button);
    EXPECT_EQ(sent, (std::vector<std::string>{"start slot0", "start slot1", "start slot2", "start slot3"}));
    EXPECT_EQ(testing::named<platform::Button>(*view, "start2")->label().str(), "Spin for 100 coins");
    // Cooling down: the free wheel's button is off, its video button on.
    sent.clear();
    // 3599 seconds are 59 minutes and 59 seconds, the 0:59:59 expected in the status text.
    view->setSeconds(3599);
    view->setViewState(Text(DailyBonusCanvas::PAY));
    stage.runFrames(2);
    EXPECT_FALSE(enabled("start0"));
    EXPECT_TRUE(enabled("start1"));
    EXPECT_NE(shown("status").find("0:59:59"), std::string::npos) << shown("status");
    click("start0");
    click("skipByVideoButton");
    click("closeButton");
    // The click on start0 leaves no entry, which shows that the disabled button sends nothing.
    EXPECT_EQ(sent, (std::vector<std::string>{"skipByVideo", "close"}));
}

TEST_F(DailyBonusCanvasTest, AStoppedWheelShowsItsPrizeWhoseButtonLeadsBackToTheWheels) {
    view->setViewState(Text(DailyBonusCanvas::FREE));
    // Names the wheel that is to turn, so it has to come before startSpin.
    view->setRewardFor(Text("slot1"));
    view->startSpin();
    stage.runFrames(3);
    // A spin of slot1 locks the buttons of the other wheels too.
    EXPECT_FALSE(enabled("start2"));
    EXPECT_NE(view->angle(1), 0);
    // The reward text is the second one given to slot1, so the wheel has to come to rest on that
    // segment.
    view->setReward(Text("10:c10:coins"));
    // Moving the clock alone does not update the view; the frames after it let the wheel stop and
    // report "complete".
    stage.clock().advance(DailyBonusCanvas::RUN_OUT_MS);
    stage.runFrames(2);
    // On the second segment, under the pointer.
    EXPECT_EQ(view->angle(1), 180);
    EXPECT_EQ(sent, std::vector<std::string>{"complete"});
    EXPECT_TRUE(view->prizeShown());
    EXPECT_EQ(shown("prizeText"), "You won 10 coins!");
    click("changeButton");
    EXPECT_EQ(sent.back(), "change");
}

TEST(DailyBonusCanvasRewardTest, ASegmentShowsTheAmountAndCurrencyOfItsReward) {
    // The label joins the first and third fields between the colons. A fourth field is ignored, a
    // missing third leaves the amount alone, and text without a colon is shown as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"50:coins50:coins", "50 coins"}, {"5:dimes5:dimes:x", "5 dimes"}, {"7:a", "7"}, {"plain", "plain"}};
    for (const auto& [reward, label] : cases) EXPECT_EQ(DailyBonusCanvas::rewardLabel(reward), label) << reward;
}

}  // namespace
}  // namespace kalvo

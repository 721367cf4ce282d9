/*
 * Checks two replacements for the framework's tool tip handling on a test stage.
 * DisabledToolTipManagerImpl takes the place of the regular manager: it shows no tips and ignores
 * settings, but still passes error texts on as events. MobileForcedToolTipManager works beside it
 * with a manager of its own, so chosen tips appear even while the regular ones are disabled. The
 * size of those tips depends on which pop-up manager is installed, so installation comes before
 * the first tip in each test.
 */
#include <gtest/gtest.h>

#include "platform/ui/managers/Singleton.h"
#include "support/ui/UITestStage.h"
#include "uikit/controller/ScaledPopUpManager.h"
#include "uikit/controller/ToolTipManagers.h"
#include "uikit/events/DataEvent.h"

namespace kalvo {
namespace {

using testing::UITestStage;

// A component of a given size with a filled box, so the pointer finds it.
class Box : public UIComponent {
protected:
    // Without an explicit size the box measures 60 by 30, so the pointer position (10, 10) used
    // below lies inside it and (300, 250) outside.
    void measure() override {
        setMeasuredWidth(60);
        setMeasuredHeight(30);
    }
    void updateDisplayList(double w, double h) override {
        // Each layout pass draws anew; without clearing, the rectangles of earlier passes would
        // pile up in the graphics.
        graphics().clear();
        graphics().beginFill(0xC0C0C0);
        graphics().drawRect(0, 0, w, h);
        graphics().endFill();
    }
};

TEST(DisabledToolTipManager, InstalledItShowsNothingAndIgnoresWrites) {
    UITestStage ui;
    DisabledToolTipManagerImpl::install(ui.runtime());
    ToolTipManager& tips = ToolTipManager::getInstance();
    // The framework's accessor and the singleton registry must both lead to the installed object,
    // or code using one of them would still show tips.
    EXPECT_EQ(&tips, &DisabledToolTipManagerImpl::getInstance());
    EXPECT_EQ(&Singleton::getInstance<ToolTipManager>(Text(Singleton::TOOL_TIP_MANAGER)), &tips);

    // None of these writes may stick. The hide delay of 5000, for example, still reads as 0
    // afterwards.
    tips.setEnabled(true);
    tips.setShowDelay(0);
    tips.setHideDelay(5000);
    tips.setToolTipClass([] { return std::make_shared<ToolTip>(); });
    EXPECT_FALSE(tips.enabled());
    EXPECT_EQ(tips.showDelay(), 0);
    EXPECT_EQ(tips.hideDelay(), 0);
    EXPECT_EQ(tips.scrubDelay(), 0);
    EXPECT_FALSE(tips.toolTipClass());

    auto box = ui.add(std::make_shared<Box>());
    box->setToolTip(Text("Hello"));
    ui.validate();
    ui.moveTo(10, 10);
    // Runs enough frames for a tip to have its chance while the pointer rests on the box.
    ui.runFrames(60);
    EXPECT_EQ(tips.currentToolTip(), nullptr);
    EXPECT_EQ(tips.currentTarget(), nullptr);
    // Asking for a tip directly gives null too, so callers have to expect no tip object.
    EXPECT_EQ(tips.createToolTip(Text("forced?"), 5, 5), nullptr);
    EXPECT_EQ(ui.stage().numChildren(), 1) << "no tip on the stage";
}

TEST(DisabledToolTipManager, RelaysErrorTextOnlyToAListener) {
    UITestStage ui;
    DisabledToolTipManagerImpl::install(ui.runtime());
    ToolTipManager& tips = ToolTipManager::getInstance();
    auto quiet = ui.add(std::make_shared<Box>());
    auto listening = ui.add(std::make_shared<Box>());
    std::vector<Text> heard;
    // Both start as true, so the false expected below must have been read from a delivered event.
    bool bubbles = true, cancelable = true;
    auto sub = listening->addEventListener(Text(DataEvent::ERROR_MESSAGE), [&](Event& e) {
        auto* data = dynamic_cast<DataEvent*>(&e);
        ASSERT_NE(data, nullptr);
        heard.push_back(data->data);
        bubbles = e.bubbles();
        cancelable = e.cancelable();
    });
    std::vector<Text> stray;
    // Listens at the stage, where a bubbling event from either box would end up.
    auto onStage = ui.stage().addEventListener(Text(DataEvent::ERROR_MESSAGE),
                                               [&](Event& e) { stray.push_back(dynamic_cast<DataEvent&>(e).data); });
    tips.registerErrorString(*quiet, Text(), Text("Too short"));
    tips.registerErrorString(*listening, Text(), Text("Required"));
    // The second argument is the old text and the third the new one. Clearing the error is relayed
    // as well, as an event with empty text.
    tips.registerErrorString(*listening, Text("Required"), Text());
    EXPECT_EQ(heard, (std::vector<Text>{Text("Required"), Text()}));
    EXPECT_FALSE(bubbles);
    EXPECT_FALSE(cancelable);
    EXPECT_TRUE(stray.empty()) << "the event does not bubble";
}

TEST(MobileForcedToolTipManager, ForcedTipsAreScaledAndOutliveAPress) {
    UITestStage ui;
    // As on the installed application.
    DisabledToolTipManagerImpl::install(ui.runtime());
    ScaledPopUpManagerImpl::install(ui.runtime());
    // The disabled manager is already installed at this point, yet forced tips still get a working
    // manager.
    MobileToolTipManagerImpl* manager = MobileForcedToolTipManager::manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(MobileForcedToolTipManager::manager(), manager) << "one manager for the run";
    // With no delay the tip is there right after the pointer moves, so the test runs no frames in
    // between.
    MobileForcedToolTipManager::setShowDelay(0);
    EXPECT_EQ(manager->showDelay(), 0);

    auto image = ui.add(std::make_shared<Box>());
    ui.validate();
    MobileForcedToolTipManager::registerToolTip(*image, Text(), Text("Locked until level 5"));
    ui.moveTo(10, 10);
    auto tip = MobileForcedToolTipManager::currentToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(dynamic_cast<MobileToolTip*>(tip.get()), nullptr);
    // The factor 1.2 comes with the scaled pop-up manager installed above; without it the scale
    // stays 1, as the last test shows.
    EXPECT_DOUBLE_EQ(tip->scaleX(), 1.2);
    EXPECT_DOUBLE_EQ(tip->scaleY(), 1.2);
    EXPECT_EQ(tip->text(), Text("Locked until level 5"));
    EXPECT_EQ(MobileForcedToolTipManager::currentTarget(), image);

    ui.press(10, 10);
    ui.release(10, 10);
    EXPECT_EQ(MobileForcedToolTipManager::currentToolTip(), tip) << "a press does not hide it";
    EXPECT_NE(tip->parent(), nullptr);

    // The pointer still rests on the target, so changing the registered text shows the new tip
    // without another move.
    MobileForcedToolTipManager::registerToolTip(*image, Text("Locked until level 5"), Text("Locked until level 6"));
    ASSERT_NE(MobileForcedToolTipManager::currentToolTip(), nullptr);
    EXPECT_EQ(MobileForcedToolTipManager::currentToolTip()->text(), Text("Locked until level 6"));

    ui.moveTo(300, 250);
    EXPECT_EQ(MobileForcedToolTipManager::currentToolTip(), nullptr) << "leaving the target still hides it";

    auto made = MobileForcedToolTipManager::createToolTip(Text("Here"), 20, 40);
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(made->scaleX(), 1.2);
    // A tip made directly belongs to no target, so moving the pointer is no way to end it; its
    // creator destroys it, which takes it off its parent.
    MobileForcedToolTipManager::destroyToolTip(made);
    EXPECT_EQ(made->parent(), nullptr);
}

TEST(MobileForcedToolTipManager, WithTheFrameworksPopUpManagerTipsKeepTheirSize) {
    UITestStage ui;
    // The scaled pop-up manager is not installed on this stage, so the same call as in the test
    // above gives an unscaled tip.
    auto tip = MobileForcedToolTipManager::createToolTip(Text("Here"), 20, 40);
    ASSERT_NE(tip, nullptr);
    EXPECT_DOUBLE_EQ(tip->scaleX(), 1);
    EXPECT_DOUBLE_EQ(tip->scaleY(), 1);
}

}  // namespace
}  // namespace kalvo

// The render screen's progress bar and the animation list's entries, committed by the UI
// framework's validation pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/creatorAvatar/view/AnimationItemRenderer.h"
#include "framework/creatorAvatar/view/LoadingBar.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/controls/Label.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/images/LazyImage.h"
#include "uikit/view/images/MarkgroupAssets.h"

namespace kalvo {
namespace {

// Both setProgress() calls fall between two validations, so the inner bar's width goes from 0
// straight to 70 and 40 is never applied.
TEST(RenderScreenViewsTest, TheBarShowsTheLastProgressSetBeforeACommit) {
    testing::UITestStage ui;
    auto bar = ui.add(std::make_shared<LoadingBar>());
    bar->setActualSize(200, 10);
    ui.validate();
    EXPECT_EQ(bar->styleName(), "progressBarGradientBG");
    EXPECT_EQ(bar->bar()->styleName(), "progressBarGradientTop");
    EXPECT_EQ(bar->bar()->percentHeight(), 100);
    bar->setProgress(40);
    bar->setProgress(70);
    EXPECT_EQ(bar->bar()->percentWidth(), 0) << "nothing changes before the commit";
    ui.validate();
    EXPECT_EQ(bar->progress(), 70);
    EXPECT_EQ(bar->bar()->percentWidth(), 70);
}

TEST(RenderScreenViewsTest, AnAnimationEntryShowsItsIconAndName) {
    testing::UITestStage ui;
    struct Case {
        const char* name;
        const char* icon;  // the animation whose icon it shares; none: no icon
        const char* text;
    } cases[] = {
        {"wave", "wave", "Be active"},  {"dance", "dance", "Dance"}, {"still", "dance", "Profile Pose"},
        {"idle2", "dance", "Idle (2)"}, {"jump", nullptr, ""},
    };
    // The rows below tell icons apart by class alone. If both names gave the same class, an entry
    // showing the wrong one of the two would still pass.
    EXPECT_NE(MarkgroupAssets::getAnimationByType("wave"), MarkgroupAssets::getAnimationByType("dance"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh entry, so the missing icon and empty text expected for "jump"
        // can't be confused with what an earlier row left behind.
        auto item = ui.add(std::make_shared<AnimationItemRenderer>());
        item->setData(Value(Text(c.name)));
        ui.validate();
        EXPECT_EQ(item->data(), c.name);
        EXPECT_EQ(item->lbl()->text(), c.text);
        const Value& shown = item->img()->source();
        if (c.icon) {
            ASSERT_TRUE(shown.isObject());
            // The source holds an object of the icon's class, so the check compares the address of
            // its class info and not the object itself.
            EXPECT_EQ(&shown.asObject()->classInfo(), MarkgroupAssets::getAnimationByType(c.icon));
        } else {
            EXPECT_FALSE(shown.isObject());
        }
    }
}

TEST(RenderScreenViewsTest, SettingTheSameNameAgainChangesNothing) {
    testing::UITestStage ui;
    auto item = ui.add(std::make_shared<AnimationItemRenderer>());
    std::vector<std::string> changes;
    // Each change becomes one line, with "null" standing for a value that isn't text, such as the
    // old value before the first setData().
    auto sub = item->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE), [&](platform::Event& e) {
        auto& p = static_cast<platform::PropertyChangeEvent&>(e);
        changes.push_back(p.property().str() + " " + (p.oldValue().isText() ? p.oldValue().asText().str() : "null") +
                          "->" + (p.newValue().isText() ? p.newValue().asText().str() : "null"));
    });
    item->setData(Value(Text("walk")));
    ui.validate();
    // This repeat comes after a commit and "sit" follows before the next one. Two lines in total
    // show that the equal value raised no event, while each real change raised exactly one.
    item->setData(Value(Text("walk")));
    item->setData(Value(Text("sit")));
    ui.validate();
    EXPECT_EQ(changes, (std::vector<std::string>{"data null->walk", "data walk->sit"}));
    EXPECT_EQ(item->lbl()->text(), "Sit");
}

}  // namespace
}  // namespace kalvo

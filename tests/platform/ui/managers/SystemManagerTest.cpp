#include <gtest/gtest.h>

#include "platform/ui/ToolTipManager.h"
#include "support/ui/Screen.h"

namespace kalvo::platform {
namespace {

TEST(SystemManager, LayersInOrderAndTheApplicationFollowsTheStage) {
    Screen s(400, 300);
    std::vector<std::string> names;
    for (const DisplayObjectPtr& c : s.sm->children()) names.push_back(c->name().str());
    EXPECT_EQ(names, (std::vector<std::string>{"application", "popUpChildren", "rawChildren", "toolTipChildren",
                                               "cursorChildren"}));
    EXPECT_EQ(s.app->parentRaw(), s.sm->applicationLayer().get());
    EXPECT_EQ(s.app->width(), 400);
    EXPECT_EQ(s.app->height(), 300);

    int resizes = 0;
    s.sm->addEventListener(Text(Event::RESIZE),
                           [&](Event&) {
                               ++resizes;
                               EXPECT_EQ(s.app->width(), 500) << "the application has followed when the event comes";
                           })
        .detach();
    s.ui.stage().resize(500, 200);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(s.sm->screen().width, 500);
    EXPECT_EQ(s.sm->screen().height, 200);
    EXPECT_EQ(s.app->height(), 200);
}

TEST(SystemManager, IsFoundFromAnyObjectOnItsStage) {
    Screen s;
    auto inApp = Filled::make(10, 10);
    s.app->addChild(inApp);
    auto beside = s.ui.add(std::make_shared<Sprite>());
    EXPECT_EQ(SystemManager::topLevel(), s.sm.get());
    EXPECT_EQ(SystemManager::of(*inApp), s.sm.get());
    EXPECT_EQ(SystemManager::of(*beside), s.sm.get());
    EXPECT_EQ(SystemManager::of(s.ui.stage()), s.sm.get());
    EXPECT_EQ(SystemManager::of(Sprite()), s.sm.get()) << "off the screen: the top-level one";
}

TEST(SystemManager, TooltipsGoToTheTooltipLayerUnderTheCursorLayer) {
    Screen s;
    ToolTipPtr tip = ToolTipManager::getInstance().createToolTip(Text("hint"), 10, 10, Text(), s.app.get());
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->parentRaw(), s.sm->toolTipChildren().get());
    EXPECT_LT(s.sm->getChildIndex(s.sm->toolTipChildren()), s.sm->getChildIndex(s.sm->cursorChildren()));
}

}  // namespace
}  // namespace kalvo::platform

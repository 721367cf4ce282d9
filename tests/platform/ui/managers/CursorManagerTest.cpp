/*
 * Checks which cursor picture is on show as cursors are set and removed, and how that picture
 * tracks the pointer. Each test builds its own Screen and reads results both from the manager and
 * from the display side: the cursor layer, the stage's pointer flag, and rendered pixels.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/display/MouseEvent.h"
#include "platform/ui/managers/CursorManager.h"
#include "platform/value/Error.h"
#include "support/ui/Screen.h"

namespace kalvo::platform {
namespace {

using testing::UITestStage;

// The name lets a test tell which picture is in the layer, and the filled 22 x 22 square gives it
// pixels to find.
SpritePtr picture(const char* name, uint32_t color = 0xFF0000) {
    auto p = std::make_shared<Sprite>();
    p->setName(Text(name));
    p->graphics().beginFill(color);
    p->graphics().drawRect(0, 0, 22, 22);
    p->graphics().endFill();
    return p;
}

TEST(CursorManager, HighestPriorityThenLatestShows) {
    Screen s;
    CursorManager& cm = CursorManager::getInstance();
    EXPECT_EQ(&cm, &s.sm->cursorManager());
    std::map<std::string, int> ids;
    // Maps the current id back to the name it was set under. Removed names stay in the map, so a
    // stale current id would show up as the wrong name.
    auto shown = [&] {
        for (auto& [name, id] : ids)
            if (id == cm.currentCursorID()) return name;
        return std::string("none");
    };
    struct Step {
        const char* op;  // "set" or "remove"
        const char* name;
        int priority;
        const char* expected;
    };
    // Removing medium2 while high shows changes nothing visible. Once high goes, medium is next,
    // then low2 before low, since the later of two equal priorities wins.
    for (const Step& st :
         {Step{"set", "low", CursorManagerPriority::LOW, "low"},
          Step{"set", "medium", CursorManagerPriority::MEDIUM, "medium"},
          Step{"set", "low2", CursorManagerPriority::LOW, "medium"},
          Step{"set", "medium2", CursorManagerPriority::MEDIUM, "medium2"},
          Step{"set", "high", CursorManagerPriority::HIGH, "high"}, Step{"remove", "medium2", 0, "high"},
          Step{"remove", "high", 0, "medium"}, Step{"remove", "medium", 0, "low2"}, Step{"remove", "low2", 0, "low"}}) {
        if (std::string(st.op) == "set")
            ids[st.name] = cm.setCursor(picture(st.name), st.priority);
        else
            cm.removeCursor(ids[st.name]);
        EXPECT_EQ(shown(), st.expected) << st.op << " " << st.name;
        // Stops the test on an empty layer, before getChildAt(0) is asked for a child.
        ASSERT_EQ(s.sm->cursorChildren()->numChildren(), 1);
        EXPECT_EQ(s.sm->cursorChildren()->getChildAt(0)->name().str(), st.expected)
            << "only the one shown is in the layer";
    }
    cm.removeCursor(CursorManager::NO_CURSOR);
    cm.removeCursor(12345);
    EXPECT_EQ(shown(), "low") << "unknown ids change nothing";
    cm.removeAllCursors();
    EXPECT_EQ(cm.currentCursorID(), CursorManager::NO_CURSOR);
    EXPECT_EQ(s.sm->cursorChildren()->numChildren(), 0);
}

TEST(CursorManager, PictureFollowsThePointerAtItsOffsetAndHidesThePointer) {
    Screen s;
    CursorManager& cm = s.sm->cursorManager();
    // A control that keeps pointer moves to itself.
    auto greedy = Filled::make(0, 0);
    // This control covers (0, 0) to (100, 100), so two of the three moves below land on it and
    // never bubble up to the application. The picture has to follow there as well.
    s.app->addChild(greedy);
    greedy->setWidth(100);
    greedy->setHeight(100);
    greedy->addEventListener(Text(MouseEvent::MOUSE_MOVE), [](Event& e) { e.stopPropagation(); }).detach();
    s.ui.runFrames(1);

    s.ui.moveTo(200, 150);
    EXPECT_FALSE(s.ui.stage().pointerHidden());
    int id = cm.setCursor([] { return picture("resize"); }, CursorManagerPriority::MEDIUM, -10, -11);
    // Holding the pointer keeps the picture alive past removeCursor, so its missing parent can be
    // checked at the end.
    DisplayObjectPtr shown = cm.currentCursor();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(s.ui.stage().pointerHidden());
    EXPECT_EQ(cm.currentCursorXOffset(), -10);
    EXPECT_EQ(cm.currentCursorYOffset(), -11);
    struct Case {
        double x, y;
    };
    // At (0, 0) the picture goes to (-10, -11): its position is not clamped to the stage.
    for (Case c : {Case{300, 250}, Case{50, 40}, Case{0, 0}}) {
        s.ui.moveTo(c.x, c.y);
        EXPECT_EQ(shown->x(), c.x - 10);
        EXPECT_EQ(shown->y(), c.y - 11);
    }
    s.ui.moveTo(300, 250);
    // With the pointer at (300, 250) the square starts at (290, 239), so this pixel lies inside
    // it.
    EXPECT_EQ(s.ui.pixel(295, 245), 0xFF0000u) << "drawn in the cursor layer, above the application";
    cm.removeCursor(id);
    EXPECT_FALSE(s.ui.stage().pointerHidden());
    EXPECT_EQ(shown->parentRaw(), nullptr);
}

TEST(CursorManager, PictureLetsThePointerThroughAndNeedsAPicture) {
    Screen s;
    int clicks = 0;
    s.app->addEventListener(Text(MouseEvent::CLICK), [&](Event&) { ++clicks; }).detach();
    s.ui.moveTo(100, 100);
    s.sm->cursorManager().setCursor(picture("arrow"), CursorManagerPriority::HIGH);
    s.ui.click(105, 105);
    EXPECT_EQ(clicks, 1);
    EXPECT_THROW(s.sm->cursorManager().setCursor(DisplayObjectPtr()), Error);
    EXPECT_THROW(s.sm->cursorManager().setCursor(CursorManager::CursorFactory()), Error);
    // A factory that returns null is rejected by setCursor itself, so the factory has to run
    // during that call.
    EXPECT_THROW(s.sm->cursorManager().setCursor([] { return DisplayObjectPtr(); }), Error);
}

}  // namespace
}  // namespace kalvo::platform

/*
 * Moves a simulated pointer over components on a stage and checks when a tooltip appears, what it
 * says, where it stands and what makes it go. Time comes from a manual clock, so a delay passes
 * only when a test advances the loop, and the moment just before a tip is due can be checked as
 * exactly as the moment itself. Tests that run several cases end each one on bare stage and let a
 * second pass, so that the quick switch from one tip to the next does not leak into the following
 * case. The last test works without the fixture and replaces the manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/ToolTipEvent.h"
#include "platform/ui/ToolTipManager.h"
#include "platform/ui/UIComponent.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {
namespace {

// A 200 x 200 stage on a manual clock with two side-by-side targets, a at (10,10) and b at
// (60,10), each 40 x 40, and bare stage elsewhere.
class ToolTipManagerTest : public ::testing::Test {
protected:
    Runtime rt;
    // The members are set up from top to bottom: the runtime first, then the loop with the manual
    // clock installed in it, then the manager, which therefore finds that loop.
    EventLoop& loop = EventLoop::install(rt, std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 1));
    ToolTipManager& tips = ToolTipManager::getInstance();
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 200);
    // component() runs here as an initialiser and already uses the stage, so the stage has to be
    // declared above the targets.
    UIComponentPtr a = component(10, 10, "tip of a");
    UIComponentPtr b = component(60, 10, "tip of b");

    UIComponentPtr component(double x, double y, const char* tip, double size = 40) {
        auto c = std::make_shared<UIComponent>();
        c->graphics().beginFill(0x808080);
        // The filled rectangle gives the component an area that the pointer can hit.
        c->graphics().drawRect(0, 0, size, size);
        c->setX(x);
        c->setY(y);
        stage->addChild(c);
        c->setToolTip(Text(tip));
        return c;
    }

    // The text of the tip on the stage, "" when none is there.
    std::string shown() const {
        // The manager puts its tips directly on the stage, so looking at the stage's own children
        // is enough.
        for (const auto& child : stage->children())
            if (auto* t = dynamic_cast<ToolTip*>(child.get())) return t->text().str();
        return "";
    }
};

TEST_F(ToolTipManagerTest, ShowsAfterTheShowDelayOrInTheSameTurnWithoutOne) {
    struct Case {
        double showDelay;
        int64_t notYet;  // ms after the roll-over at which nothing shows yet; -1: shown at once
    };
    for (Case c : {Case{500, 499}, Case{200, 199}, Case{0, -1}, Case{-5, -1}}) {
        SCOPED_TRACE(c.showDelay);
        tips.setShowDelay(c.showDelay);
        stage->mouseMove(20, 20);
        if (c.notYet >= 0) {
            loop.advance(c.notYet);
            EXPECT_EQ(shown(), "");
            // The target is known from the roll-over on, while its tip is still waiting for the
            // delay.
            EXPECT_EQ(tips.currentTarget(), a);
            loop.advance(1);
        }
        // With a delay of 500 the tip is missing at 499 ms and there at 500. With 0 or -5 it is
        // there when mouseMove returns, without the clock moving.
        EXPECT_EQ(shown(), "tip of a");
        EXPECT_EQ(tips.currentToolTip()->text().str(), "tip of a");
        stage->mouseMove(150, 150);
        EXPECT_EQ(shown(), "");
        EXPECT_EQ(tips.currentTarget(), nullptr);
        loop.advance(1000);  // past the scrub window
    }
}

TEST_F(ToolTipManagerTest, HideDelayEndsTheTipUnlessItIsNegativeOrInfinite) {
    tips.setShowDelay(0);
    const double inf = std::numeric_limits<double>::infinity();
    for (double hideDelay : {10000.0, 300.0, -1.0, inf, std::nan("")}) {
        SCOPED_TRACE(hideDelay);
        tips.setHideDelay(hideDelay);
        stage->mouseMove(20, 20);
        // NaN and infinity are not finite and count as no limit, like a negative delay. The cast
        // to an integer below is reached only for delays that passed this test.
        const bool byTime = std::isfinite(hideDelay) && hideDelay >= 0;
        if (byTime) {
            loop.advance(static_cast<int64_t>(hideDelay) - 1);
            EXPECT_EQ(shown(), "tip of a");
            loop.advance(1);
            EXPECT_EQ(shown(), "");
            EXPECT_EQ(tips.currentToolTip(), nullptr);
            stage->mouseMove(25, 25);  // resting on the same target brings no second tip
            loop.advance(static_cast<int64_t>(hideDelay));
            EXPECT_EQ(shown(), "");
        } else {
            // Ten minutes, far beyond the longest finite delay in the list.
            loop.advance(10 * 60 * 1000);
            EXPECT_EQ(shown(), "tip of a");
        }
        stage->mouseMove(150, 150);
        loop.advance(1000);
    }
}

TEST_F(ToolTipManagerTest, TipGoesWithEachWayOfLeavingIt) {
    tips.setShowDelay(0);
    // Without a hide delay no tip ends by time, so its end must come from the case itself.
    tips.setHideDelay(-1);
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"roll-out to the bare stage", [&] { stage->mouseMove(150, 150); }},
        {"pointer leaves the window", [&] { stage->mouseLeave(); }},
        {"press on the target", [&] { stage->mouseDown(20, 20); }},
        {"press stopped by the target",
         [&] {
             // The handle lives until the end of this case, so the listener is in place during the
             // press and gone for the cases after it.
             auto stop = a->addEventListener(MouseEvent::MOUSE_DOWN, [](Event& e) { e.stopImmediatePropagation(); });
             stage->mouseDown(20, 20);
         }},
        {"text cleared", [&] { a->setToolTip(Text("")); }},
        {"text set to null", [&] { a->setToolTip(Text()); }},
        {"target leaves the stage", [&] { stage->removeChild(a); }},
        {"manager disabled", [&] { tips.setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->mouseMove(20, 20);
        // This also shows that the reset below worked: without it a later case would start with no
        // tip to remove.
        ASSERT_EQ(shown(), "tip of a");
        c.act();
        EXPECT_EQ(shown(), "");
        EXPECT_EQ(tips.currentToolTip(), nullptr);
        // Reset for the next case.
        stage->mouseUp(150, 150);
        stage->mouseMove(150, 150);
        if (!a->parent()) stage->addChild(a);
        a->setToolTip(Text("tip of a"));
        tips.setEnabled(true);
        loop.advance(1000);
    }
}

TEST_F(ToolTipManagerTest, ClearedOrDisabledTargetsShowNothingOnRollOver) {
    tips.setShowDelay(0);
    // A target with an empty text does not become the current target at all, so there is nothing
    // to wait for.
    a->setToolTip(Text(""));
    stage->mouseMove(20, 20);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(tips.currentTarget(), nullptr);

    tips.setEnabled(false);
    stage->mouseMove(70, 20);
    loop.advance(20000);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(tips.currentTarget(), nullptr);

    tips.setEnabled(true);
    // The pointer leaves b and comes back, which gives a new roll-over now that the manager is
    // enabled.
    stage->mouseMove(150, 150);
    stage->mouseMove(70, 20);
    EXPECT_EQ(shown(), "tip of b");
}

TEST_F(ToolTipManagerTest, MovingOnWithinTheScrubDelayShowsTheNextTipAtOnce) {
    // Straight from a to b, through 80 ms of bare stage, and through 150 ms of bare stage.
    struct Case {
        int64_t gapMs;  // -1: b borders on the pointer's path directly
        bool atOnce;
    };
    for (Case c : {Case{-1, true}, Case{80, true}, Case{150, false}}) {
        SCOPED_TRACE(c.gapMs);
        stage->mouseMove(20, 20);
        // This test keeps the default delays: the tip is due 500 ms after the roll-over, and the
        // window for the next tip closes somewhere between 80 and 150 ms.
        loop.advance(500);
        ASSERT_EQ(shown(), "tip of a");
        if (c.gapMs >= 0) {
            stage->mouseMove(55, 150);
            loop.advance(c.gapMs);
        }
        stage->mouseMove(70, 20);
        EXPECT_EQ(shown(), c.atOnce ? "tip of b" : "");
        // After the long gap b has to wait out its full show delay; in the other cases this only
        // confirms that the tip stays.
        loop.advance(500);
        EXPECT_EQ(shown(), "tip of b");
        stage->mouseMove(150, 150);
        loop.advance(1000);
    }

    // A tip that already went by time does not open the scrub window.
    tips.setHideDelay(1000);
    stage->mouseMove(20, 20);
    // 500 ms until the tip shows plus 1000 ms until it hides. The pointer still rests on a when it
    // moves to b, yet b has to wait.
    loop.advance(1500);
    ASSERT_EQ(shown(), "");
    stage->mouseMove(70, 20);
    EXPECT_EQ(shown(), "");
}

TEST_F(ToolTipManagerTest, NestedTargetsShowTheNearestText) {
    tips.setShowDelay(0);
    auto inner = std::make_shared<UIComponent>();
    inner->graphics().beginFill(0);
    inner->graphics().drawRect(0, 0, 10, 10);
    a->addChild(inner);  // (10,10)..(20,20) on the stage
    inner->setToolTip(Text("inner"));
    auto plain = std::make_shared<UIComponent>();  // no tip of its own: a's tip covers it
    plain->graphics().beginFill(0);
    // In stage coordinates this is (30,30) to (40,40), so the move to (35,35) goes from a onto its
    // child and must keep a's tip.
    plain->graphics().drawRect(20, 20, 10, 10);
    a->addChild(plain);

    stage->mouseMove(15, 15);
    EXPECT_EQ(shown(), "inner");
    stage->mouseMove(40, 40);
    EXPECT_EQ(shown(), "tip of a");
    stage->mouseMove(35, 35);
    EXPECT_EQ(shown(), "tip of a");
    EXPECT_EQ(tips.currentTarget(), a);
}

TEST_F(ToolTipManagerTest, TipStandsBelowRightOfThePointerAndInsideTheStage) {
    tips.setShowDelay(0);
    // The stage ends at 200, so this target reaches beyond its lower edge and gives pointer
    // positions close to the right and bottom edges.
    auto big = component(0, 100, "a longer tooltip", 200);  // covers the lower half
    struct Case {
        double mx, my;
    };
    for (Case c : {Case{20, 20}, Case{195, 195}, Case{190, 105}, Case{5, 195}}) {
        SCOPED_TRACE(testing::Message() << c.mx << "," << c.my);
        stage->mouseMove(c.mx, c.my);
        ToolTipPtr tip = tips.currentToolTip();
        ASSERT_NE(tip, nullptr);
        // The tip must be the last child, which is drawn on top of the others.
        EXPECT_EQ(stage->getChildIndex(tip), stage->numChildren() - 1);
        EXPECT_GE(tip->x(), 0);
        EXPECT_GE(tip->y(), 0);
        EXPECT_LE(tip->x() + tip->width(), 200);
        EXPECT_LE(tip->y() + tip->height(), 200);
        EXPECT_EQ(tip->x(), std::floor(tip->x()));
        // The exact offset is required only where the tip fits; near an edge the bounds above are
        // the whole demand. The two axes are judged separately.
        if (c.mx + ToolTipManager::kPointerOffsetX + tip->width() <= 200) {
            EXPECT_EQ(tip->x(), c.mx + ToolTipManager::kPointerOffsetX);
        }
        if (c.my + ToolTipManager::kPointerOffsetY + tip->height() <= 200) {
            EXPECT_EQ(tip->y(), c.my + ToolTipManager::kPointerOffsetY);
        }
        // The tip takes no pointer input: the target under it keeps the pointer.
        EXPECT_NE(stage->hitTarget(tip->x() + 2, tip->y() + 2).get(), tip.get());
        // (150, 50) is bare stage here; the usual resting point (150, 150) lies under the big
        // target in this test.
        stage->mouseMove(150, 50);
        loop.advance(1000);
    }
}

TEST_F(ToolTipManagerTest, TipSizesToItsTextAndWrapsBeyondItsMaximumWidth) {
    auto tip = std::make_shared<ToolTip>();
    tip->setText(Text("Hi"));
    const double narrow = tip->width();
    EXPECT_GT(narrow, tip->textField().textWidth());
    EXPECT_LT(narrow, 60);
    EXPECT_FALSE(tip->textField().wordWrap());
    EXPECT_GE(tip->textField().x(), ToolTip::kPaddingX);

    // There is no blank to break at, so the wrapping has to happen inside the word. The width may
    // stay less than one pixel under the maximum.
    tip->setText(Text(std::string(120, 'x')));
    EXPECT_TRUE(tip->textField().wordWrap());
    EXPECT_LE(tip->width(), ToolTip::kDefaultMaxWidth);
    EXPECT_GT(tip->width(), ToolTip::kDefaultMaxWidth - 1);

    // A wrapped text must leave nothing behind: the short one gets its old width back and no
    // wrapping.
    tip->setText(Text("Hi"));
    EXPECT_EQ(tip->width(), narrow);
    EXPECT_FALSE(tip->textField().wordWrap());
}

TEST_F(ToolTipManagerTest, ChangedTextUpdatesTheShownTipAndEventsMarkItsLife) {
    tips.setShowDelay(0);
    std::vector<std::string> log;
    auto record = [&](Event& e) {
        auto& te = static_cast<ToolTipEvent&>(e);
        log.push_back(e.type().str() + ":" + te.toolTip->text().str());
    };
    // The handles are kept in variables so that both listeners last until the end of the test.
    auto s1 = a->addEventListener(ToolTipEvent::TOOL_TIP_SHOWN, record);
    auto s2 = a->addEventListener(ToolTipEvent::TOOL_TIP_HIDE, record);
    stage->mouseMove(20, 20);
    ToolTipPtr tip = tips.currentToolTip();
    a->setToolTip(Text("changed"));
    // The text is changed in the tip already on the stage, without making a second one, which is
    // why the hide event carries "changed".
    EXPECT_EQ(tips.currentToolTip(), tip);
    EXPECT_EQ(shown(), "changed");
    stage->mouseMove(150, 150);
    EXPECT_EQ(log, (std::vector<std::string>{"toolTipShown:tip of a", "toolTipHide:changed"}));
}

TEST_F(ToolTipManagerTest, ErrorTextWinsAndStandsRightOfItsTarget) {
    tips.setShowDelay(0);
    // The arguments after the target are the old and the new error text; a non-empty new text
    // takes the place of the tooltip text.
    tips.registerErrorString(*a, Text(), Text("required"));
    stage->mouseMove(20, 20);
    ToolTipPtr tip = tips.currentToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text().str(), "required");
    EXPECT_TRUE(tip->isErrorTip());
    // An error tip is placed by its target and not by the pointer: a starts at 10 and is 40 wide,
    // so the tip starts at 50 plus the gap, level with a's top edge.
    EXPECT_EQ(tip->x(), 10 + 40 + ToolTipManager::kErrorTipGap);
    EXPECT_EQ(tip->y(), 10);

    tips.registerErrorString(*a, Text("required"), Text(""));  // valid again: the tooltip text returns
    EXPECT_EQ(shown(), "tip of a");
    EXPECT_FALSE(tips.currentToolTip()->isErrorTip());

    auto noTip = component(100, 100, "");  // an error alone makes a target
    tips.registerErrorString(*noTip, Text(), Text("bad"));
    stage->mouseMove(110, 110);
    EXPECT_EQ(shown(), "bad");
}

TEST_F(ToolTipManagerTest, ToolTipClassMakesTheTips) {
    tips.setShowDelay(0);
    int made = 0;
    tips.setToolTipClass([&made] {
        ++made;
        auto t = std::make_shared<ToolTip>();
        t->setMaxWidth(100);
        return t;
    });
    stage->mouseMove(20, 20);
    EXPECT_EQ(made, 1);
    // The limit of 100 set in the factory shows that the tip in use is the one it returned.
    EXPECT_EQ(tips.currentToolTip()->maxWidth(), 100);

    tips.setToolTipClass([] { return ToolTipPtr(); });  // a factory that gives none: no tip, no crash
    stage->mouseMove(70, 20);
    EXPECT_EQ(shown(), "");
    // b remains the current target even though no tip could be made for it.
    EXPECT_EQ(tips.currentTarget(), b);

    tips.setToolTipClass(nullptr);  // back to the standard tip
    stage->mouseMove(150, 150);
    loop.advance(1000);
    stage->mouseMove(20, 20);
    EXPECT_EQ(shown(), "tip of a");
}

TEST_F(ToolTipManagerTest, CreateAndDestroyPlaceATipByHand) {
    // A tip made by hand goes straight to the stage of the given target, at the given position and
    // without any delay.
    ToolTipPtr tip = tips.createToolTip(Text("by hand"), 30, 40, Text(), a.get());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->parentRaw(), stage.get());
    EXPECT_EQ(tip->x(), 30);
    EXPECT_EQ(tip->y(), 40);
    EXPECT_EQ(shown(), "by hand");
    tips.destroyToolTip(tip);
    EXPECT_EQ(tip->parent(), nullptr);
    tips.destroyToolTip(tip);  // twice is harmless

    // With no target there is no stage to put it on, so the tip comes back without a parent. The
    // style argument makes it an error tip.
    ToolTipPtr loose = tips.createToolTip(Text("x"), 0, 0, Text(ToolTip::kErrorTipRight));
    EXPECT_EQ(loose->parent(), nullptr);
    EXPECT_TRUE(loose->isErrorTip());
}

TEST_F(ToolTipManagerTest, DeadTargetsAreForgotten) {
    tips.setShowDelay(500);
    stage->mouseMove(20, 20);
    stage->removeChild(a);
    // The show delay is still running when the target leaves the stage and the fixture lets go of
    // it. The second that follows goes past the moment the tip was due.
    a.reset();
    loop.advance(1000);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(tips.currentTarget(), nullptr);
}

// Another implementation goes in before the framework first asks for one.
class SilentToolTipManager : public ToolTipManager {
public:
    using ToolTipManager::ToolTipManager;
    // Records the new text and does nothing else, so a test can see that a component's setToolTip
    // reached this object.
    void registerToolTip(DisplayObject&, const Text&, const Text& t) override { last = t.str(); }
    std::string last;
};

TEST(ToolTipManagerInstall, AnInstalledManagerServesTheRuntime) {
    // The fixture is not used because it asks for the manager while it is being built, and an
    // install has to come before that.
    Runtime rt;
    auto silent = std::make_shared<SilentToolTipManager>(EventLoop::of(rt));
    EXPECT_EQ(&ToolTipManager::install(rt, silent), silent.get());
    auto c = std::make_shared<UIComponent>();
    c->setToolTip(Text("hello"));
    EXPECT_EQ(silent->last, "hello");
    EXPECT_EQ(&ToolTipManager::getInstance(), silent.get());
    // Once a manager is in place, a second one is refused with an error instead of replacing it.
    EXPECT_THROW(ToolTipManager::install(rt, std::make_shared<ToolTipManager>(EventLoop::of(rt))), Error);
}

}  // namespace
}  // namespace kalvo::platform

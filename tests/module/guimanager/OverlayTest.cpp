/*
 * Exercises the overlays that a bubble manager puts above the application: pointing arrows,
 * bubbles, simple bubbles and self-positioning pop-ups. A test places an owner on the simulated
 * stage, asks bubbles() for an overlay, lets frames or milliseconds pass so that layout and timers
 * run, and then reads positions, layer membership or screen pixels. Arrows and pop-ups are shown
 * without signing on, while bubbles need signOn() first. The expected coordinates follow from the
 * owner's rectangle and the size of the content.
 */
#include <algorithm>

#include "callproxy/Contexts.gen.h"
#include "module/guimanager/view/MoveablePopUp.h"
#include "module/guimanager/view/PointingArrow.h"
#include "module/guimanager/view/SimpleBubble.h"
#include "support/ui/BubbleFixture.h"
#include "uikit/view/images/YellowArrow.h"
#include "uikit/view/toolbar/ToolbarItem.h"
#include "uikit/view/windows/ToolbarItemPopup.h"

namespace kalvo::testing {
namespace {

// The picture goes to the arrow as a class, not as an instance, so a test reaches the drawn object
// through picture() once a frame has run.
std::shared_ptr<ClassObject> yellowArrow() {
    return std::make_shared<ClassObject>(YellowArrow::classInfoStatic());
}

// The canvas has a fixed size and no parent. That makes it usable both as bubble content and as an
// owner that is off the stage.
CanvasPtr box(double w, double h) {
    auto c = std::make_shared<Canvas>();
    c->setWidth(w);
    c->setHeight(h);
    return c;
}

using ArrowTest = BubbleTest;

TEST_F(ArrowTest, EachRotationPutsTheArrowOnItsEdgeOfTheOwner) {
    auto o = owner(200, 200, 40, 20);  // 200..240 x 200..220
    struct Case {
        int rotation;
        double x, y;
    };
    // The expected points go clockwise round the owner from the middle of its bottom edge: 0 gives
    // x = 200 + 40 / 2 = 220 and y = 200 + 20 = 220, 90 gives the middle of the left edge, 180
    // that of the top, and the odd multiples of 45 give the corners.
    const Case cases[] = {{0, 220, 220},   {45, 200, 220},  {90, 200, 210},  {135, 200, 200},
                          {180, 220, 200}, {225, 240, 200}, {270, 240, 210}, {315, 240, 220}};
    for (const Case& c : cases) {
        auto arrow =
            std::dynamic_pointer_cast<PointingArrow>(bubbles().createPointingArrow(o, yellowArrow(), c.rotation));
        ui.runFrames(2);
        EXPECT_EQ(arrow->x(), c.x) << c.rotation;
        EXPECT_EQ(arrow->y(), c.y) << c.rotation;
        // A display object reports its rotation between -180 and 180, so 225 reads back as -135
        // and 315 as -45, while 180 stays as it is.
        const double turned = c.rotation > 180 ? c.rotation - 360 : c.rotation;
        EXPECT_EQ(arrow->holder()->rotation(), turned) << c.rotation;
    }
    // One arrow per owner, with the rotation of the last call.
    EXPECT_EQ(manager->arrowCount(), 1u);
    EXPECT_EQ(manager->arrowOf(o.get())->arrowRotation(), 315);
    // A rotation of none of the eight leaves the arrow where it was.
    auto arrow = std::dynamic_pointer_cast<PointingArrow>(bubbles().createPointingArrow(o, yellowArrow(), 30));
    // Moving the owner shows that the arrow has stopped following: 240 and 220 are still the
    // corner used for 315 at the owner's old place.
    o->move(300, 300);
    ui.runFrames(2);
    EXPECT_EQ(arrow->x(), 240);
    EXPECT_EQ(arrow->y(), 220);
}

TEST_F(ArrowTest, TheArrowBouncesSeventyFivePixelsAwayAndBackAndIsDrawnThere) {
    auto o = owner(200, 300, 40, 20);
    auto arrow = std::dynamic_pointer_cast<PointingArrow>(bubbles().createPointingArrow(o, yellowArrow(), 180));
    // With both flags off the arrow takes no mouse events, so it does not block what lies beneath
    // it.
    EXPECT_FALSE(arrow->mouseEnabled());
    EXPECT_FALSE(arrow->mouseChildren());
    ui.runFrames(1);
    ASSERT_TRUE(arrow->picture());
    EXPECT_TRUE(arrow->picture()->cacheAsBitmap());
    // The strict comparison below keeps the first moment at which the greatest distance was
    // reached, so a picture resting at the peak does not push the time back.
    double highest = 0, at = 0;
    for (int ms = 10; ms <= 1500; ms += 10) {
        pass(10);
        if (arrow->picture()->y() > highest) highest = arrow->picture()->y(), at = ms;
    }
    // The picture is sampled in steps of 10 ms and moves frame by frame, so the peak and its time
    // are compared with a tolerance.
    EXPECT_NEAR(highest, 75, 1);
    EXPECT_NEAR(at, 750, 50);
    EXPECT_NEAR(arrow->picture()->y(), 0, 3);  // back after another 0.75 s

    // Turned by 180, the arrow hangs above the owner, its tip toward it, and moves up.
    const platform::Point shaft = arrow->picture()->localToGlobal(platform::Point{0, 30});
    // The owner's middle is 200 + 40 / 2 = 220. Half a turn maps the picture's growing local y to
    // a shrinking y on the screen, hence the point above 300.
    EXPECT_NEAR(shaft.x, 220, 0.01);
    EXPECT_LT(shaft.y, 300);
    EXPECT_EQ(ui.pixel(static_cast<int>(shaft.x), static_cast<int>(shaft.y)), YellowArrow::COLOR);
    // Half of the 750 ms way out has passed, so the same local point must be clearly higher.
    pass(375);
    const platform::Point later = arrow->picture()->localToGlobal(platform::Point{0, 30});
    EXPECT_LT(later.y, shaft.y - 20);
    EXPECT_EQ(ui.pixel(static_cast<int>(later.x), static_cast<int>(later.y)), YellowArrow::COLOR);
}

TEST_F(ArrowTest, ATimedArrowIsRemovedWhenItsTimeIsUp) {
    auto o = owner(200, 300);
    auto arrow = std::dynamic_pointer_cast<PointingArrow>(bubbles().createPointingArrow(o, yellowArrow(), 0, 1000));
    ui.runFrames(1);
    // 900 ms is short of the 1000 ms given as the last argument; the 200 ms that follow carry the
    // clock past it.
    pass(900);
    EXPECT_TRUE(inPopUpLayer(*arrow));
    pass(200);
    EXPECT_FALSE(inPopUpLayer(*arrow));
    EXPECT_EQ(manager->arrowCount(), 0u);
    // The bounce has to end with the arrow, or the tween would go on moving a picture that is no
    // longer shown.
    EXPECT_EQ(platform::Tweens::of(ui.runtime()).isTweening(arrow->picture().get()), false);
}

TEST_F(ArrowTest, AnArrowWhoseManagerIsGoneIgnoresItsTimeOut) {
    auto o = owner(200, 300);
    auto arrow = std::dynamic_pointer_cast<PointingArrow>(bubbles().createPointingArrow(o, yellowArrow(), 0, 500));
    ui.runFrames(1);
    // The context and the fixture's own pointer are both given up before the 500 ms are over. The
    // arrow then has no manager to remove it, so it must survive the time-out and stay in the
    // layer.
    client.facade().deleteContext(Text(contexts::BubbleManager));
    manager.reset();
    pass(1000);
    EXPECT_TRUE(inPopUpLayer(*arrow));
    EXPECT_EQ(arrow->bubbleManager(), nullptr);
}

TEST_F(ArrowTest, ArrowsShowBeforeSignOnAndFollowTheVisibilitySwitch) {
    auto o = owner(200, 300);
    // The switch is thrown before the arrow exists, so a new arrow has to take over the current
    // setting. Hidden means invisible but still in the layer, which lets the later switch show it
    // at once.
    bubbles().setPointingArrowVisibility(false);
    auto arrow = std::dynamic_pointer_cast<PointingArrow>(bubbles().createPointingArrow(o, yellowArrow(), 0));
    ui.runFrames(2);
    EXPECT_TRUE(inPopUpLayer(*arrow));
    EXPECT_FALSE(arrow->visible());
    bubbles().setPointingArrowVisibility(true);
    EXPECT_TRUE(arrow->visible());
    bubbles().removePointingArrow(arrow);
    EXPECT_FALSE(inPopUpLayer(*arrow));
    EXPECT_EQ(manager->arrowCount(), 0u);
}

TEST_F(BubbleTest, BeforeSignOnBubblesAreMadeButNotShown) {
    auto o = owner(200, 300);
    auto b = generic(bubbles().createBubble(o, Text("auto"), Value(Text("x"))));
    auto simple = bubbles().createSimpleBubble(o, Text("auto"), box(100, 40));
    ui.runFrames(2);
    ASSERT_TRUE(b && simple);
    // Even an unshown bubble has its "auto" style resolved to a concrete one from the owner's
    // place.
    EXPECT_EQ(b->styleName().str(), "bubbleLeftBottom");
    EXPECT_FALSE(inPopUpLayer(*b));
    EXPECT_FALSE(b->parentRaw());
    EXPECT_TRUE(manager->createdBubbles().empty());
    // Removing bubbles that were never shown, and adding one before sign-on, must leave the
    // manager's list empty.
    bubbles().removeBubble(b);
    bubbles().removeSimpleBubble(simple);
    bubbles().addBubble(o, b);
    EXPECT_TRUE(manager->createdBubbles().empty());
    EXPECT_FALSE(std::dynamic_pointer_cast<DisplayObject>(simple)->parentRaw());

    signOn();
    auto shown = generic(bubbles().createBubble(o, Text("auto"), Value(Text("x"))));
    EXPECT_TRUE(inPopUpLayer(*shown));
    // An owner off the stage gets its bubble unshown and unregistered.
    auto away = box(10, 10);
    auto unshown = generic(bubbles().createBubble(away, Text("auto"), Value(Text("x"))));
    EXPECT_FALSE(inPopUpLayer(*unshown));
    // The count is 1 because of the bubble at the owner on the stage.
    EXPECT_EQ(manager->createdBubbles().size(), 1u);
}

TEST_F(BubbleTest, WithTheOnlyVisibleContainerFlagABubbleSkipsAWindowShowingALocalDialog) {
    signOn();
    auto window = show(100, 100, 300, 200);
    auto o = owner(20, 20, 40, 20);
    // The owner moves from the layer into the window, which makes the window the container for its
    // bubbles.
    layer->removeChild(o);
    window->addChild(o);
    ui.runFrames(2);

    auto inWindow =
        generic(bubbles().createBubble(o, Text("auto"), Value(Text("x")), Value::null(), false, nullptr, true));
    EXPECT_EQ(inWindow->bubbleContainer(), static_cast<IBubbleContainer*>(window.get()));
    EXPECT_FALSE(inPopUpLayer(*inWindow));

    // The local dialog turns containerIsVisible() false. From here on, the last argument decides
    // whether the window is still chosen.
    window->addWindowLocalModalDialog(box(50, 50));
    ui.runFrames(2);
    ASSERT_FALSE(window->containerIsVisible());
    auto skipping =
        generic(bubbles().createBubble(o, Text("auto"), Value(Text("x")), Value::null(), false, nullptr, true));
    EXPECT_EQ(skipping->bubbleContainer(), nullptr);
    EXPECT_TRUE(inPopUpLayer(*skipping));
    // Without the flag the window is taken although its dialog covers it.
    auto notSkipping = generic(bubbles().createBubble(o, Text("auto"), Value(Text("x"))));
    EXPECT_EQ(notSkipping->bubbleContainer(), static_cast<IBubbleContainer*>(window.get()));
}

TEST_F(BubbleTest, ABubbleIsDrawnWithItsSpikeTowardTheOwnerAndGoneAfterItsFadeOut) {
    signOn();
    auto o = owner(100, 100, 40, 20);
    auto b = generic(bubbles().createBubble(o, Text("bubbleLeftTop"), Value(box(60, 60))));
    pass(400);
    // The bubble stands at the owner's right edge, 100 + 40 = 140, level with its top.
    ASSERT_EQ(b->x(), 140);
    ASSERT_EQ(b->y(), 100);
    const int x = static_cast<int>(b->x()), y = static_cast<int>(b->y());
    const int h = static_cast<int>(b->measuredHeight());
    // The sample points near the bottom lie at h - 5. A height above 40 keeps them well below the
    // spike, which is sampled at y + 12.
    ASSERT_GT(h, 40);
    EXPECT_EQ(ui.pixel(x + 30, y + h - 5), UITestStage::kBackgroundColor);  // the body
    EXPECT_EQ(ui.pixel(x + 15, y + 1), UITestStage::kBorderColor);          // its frame
    EXPECT_NE(ui.pixel(x + 10, y + 12), UITestStage::kStageColor);          // the spike at the top
    // The strip on the left is reserved for the spike, so away from the spike the stage shows
    // through.
    EXPECT_EQ(ui.pixel(x + 5, y + h - 5), UITestStage::kStageColor);        // and nothing below it

    // Taking the owner off the stage is enough to dismiss the bubble; no call to removeBubble is
    // needed. The wait covers the fade-out.
    layer->removeChild(o);
    pass(500);
    EXPECT_EQ(ui.pixel(x + 30, y + h - 5), UITestStage::kStageColor);

    // Without a pointer there is no spike, and no room for one.
    auto other = owner(100, 300, 40, 20);
    auto plain = generic(bubbles().createBubble(other, Text("bubbleNoPointer"), Value(box(60, 60))));
    pass(400);
    const platform::EdgeMetrics m = plain->borderMetrics();
    // A spike would widen one side, so equal margins show that no room was kept for it.
    EXPECT_EQ(m.left, m.top);
    EXPECT_EQ(m.right, m.top);
    EXPECT_EQ(plain->measuredWidth(), 60 + m.left + m.right);
    const int px = static_cast<int>(plain->x()), py = static_cast<int>(plain->y());
    EXPECT_EQ(ui.pixel(px + 30, py + 30), UITestStage::kBackgroundColor);
    EXPECT_EQ(ui.pixel(px - 5, py + 12), UITestStage::kStageColor);
}

TEST_F(BubbleTest, AMovablePopUpAboveItsOwnerOverlapsItByTheOffset) {
    auto item = owner(300, 500, 50, 55);
    auto content = box(100, 40);
    auto popUp = std::dynamic_pointer_cast<MoveablePopUp>(bubbles().addSelfPositioningPopup(item, content));
    popUp->setStyle(Text("offsetY"), 6);
    ui.runFrames(3);
    EXPECT_TRUE(inPopUpLayer(*popUp));
    // The lower edge is at 506, six pixels into an item that begins at 500, and the centre is at
    // 300 + 50 / 2 = 325.
    EXPECT_EQ(popUp->y() + popUp->height(), 500 + 6);
    EXPECT_EQ(popUp->x() + popUp->width() / 2, 325);

    auto left =
        std::dynamic_pointer_cast<MoveablePopUp>(bubbles().addSelfPositioningPopup(item, box(30, 30), Text("topLeft")));
    left->setStyle(Text("offsetX"), -2);
    ui.runFrames(3);
    EXPECT_EQ(left->x(), 300 - 30 - 2);
    EXPECT_EQ(left->y(), 500);
}

TEST_F(BubbleTest, TheToolbarPopUpClosesAQuarterSecondAfterThePointerLeaves) {
    auto item = owner(300, 500, 50, 55);
    auto menu = std::make_shared<ToolbarItemPopup>();
    menu->addToolbarItem(std::make_shared<ToolbarItem>());
    auto popUp = bubbles().addSelfPositioningPopup(item, menu);
    // The returned object is the holder around the menu. The holder is what enters and leaves the
    // pop-up layer.
    auto holder = std::dynamic_pointer_cast<MoveablePopUp>(popUp);
    ui.runFrames(3);
    ASSERT_EQ(menu->buttonBox()->numChildren(), 1);
    const platform::Rectangle r = menu->getBounds(nullptr);
    ASSERT_GT(r.width, 0);

    // The pointer leaves the item and reaches the pop-up in time.
    menu->removeOnTimeout();
    // 100 ms is less than the 250 ms delay, so the pointer arrives while the countdown runs. The
    // 500 ms afterwards would have removed the pop-up had the countdown not been stopped.
    pass(100);
    ui.moveTo(r.x + r.width / 2, r.y + r.height / 2);
    pass(500);
    EXPECT_TRUE(inPopUpLayer(*holder));

    // It leaves the pop-up: 250 ms later the pop-up is gone.
    ui.moveTo(10, 10);
    // 240 ms and then 20 more put the checks on both sides of the 250 ms limit.
    pass(240);
    EXPECT_TRUE(inPopUpLayer(*holder));
    pass(20);
    EXPECT_FALSE(inPopUpLayer(*holder));
}

// Signs on while the fixture is built, because bubbles made earlier would not enter the layer.
// simple() runs two frames so that a test can read measured sizes and positions straight away.
class SimpleBubbleTest : public BubbleTest {
protected:
    SimpleBubbleTest() { signOn(); }
    std::shared_ptr<SimpleBubble> simple(const CanvasPtr& o, const char* style, double w = 100, double h = 40) {
        auto b = std::dynamic_pointer_cast<SimpleBubble>(bubbles().createSimpleBubble(o, Text(style), box(w, h)));
        ui.runFrames(2);
        return b;
    }
};

TEST_F(SimpleBubbleTest, MeasuresItsContentWithPaddingAndSpike) {
    auto o = owner(100, 100);
    auto pointed = simple(o, "bubbleLeftTop");
    // The width is 100 + 20 on the spike side + 5 on the other = 125, and the height is 40 + 5 + 5
    // = 50. Without a pointer the width is 100 + 5 + 5 = 110.
    EXPECT_EQ(pointed->measuredWidth(), 125);
    EXPECT_EQ(pointed->measuredHeight(), 50);
    EXPECT_EQ(pointed->bubbleContent()->x(), 20);  // standing right of the owner: the spike on the left
    EXPECT_EQ(pointed->bubbleContent()->y(), 5);
    EXPECT_TRUE(pointed->border());
    EXPECT_TRUE(inPopUpLayer(*pointed));

    auto plain = simple(o, "bubbleNoPointer");
    EXPECT_EQ(plain->measuredWidth(), 110);
    EXPECT_EQ(plain->measuredHeight(), 50);
    EXPECT_EQ(plain->bubbleContent()->x(), 5);

    bubbles().removeSimpleBubble(pointed);
    EXPECT_FALSE(inPopUpLayer(*pointed));
}

TEST_F(SimpleBubbleTest, StaysInsideTheScreen) {
    // leftAligned from an owner at x 95: x would be -30.
    auto b = simple(owner(95, 100), "bubbleRightTop");
    EXPECT_EQ(b->x(), 0);
    EXPECT_EQ(b->y(), 100);
    // Larger than the screen: the right and bottom edges end on the screen's.
    auto huge = simple(owner(700, 500), "bubbleLeftBottom", 900, 700);
    // With padding the bubble measures 925 by 710, so x is W - 925 and the excess runs off the
    // left and top.
    EXPECT_EQ(huge->x() + huge->measuredWidth(), W);
    EXPECT_EQ(huge->y() + huge->measuredHeight(), H);
}

TEST_F(SimpleBubbleTest, APointerLessBubbleAcrossTheRightEdgeIsCentredAboveAnOwnerInTheLowerHalf) {
    auto o = owner(760, 450, 30, 20);
    auto b = simple(o, "bubbleNoPointer");
    b->setStyle(Text("horizontalAlign"), Text("right"));
    // The style changes after the first layout, so the display list is invalidated to have the
    // position worked out again.
    b->invalidateDisplayList();
    ui.runFrames(1);
    // The bubble is centred on the screen, not on its owner. 110 and 50 are its measured size,
    // which puts it at y = 400, directly above the owner.
    EXPECT_EQ(b->x(), (W - 110) / 2);
    EXPECT_EQ(b->y(), 450 - 50);

    auto upper = simple(owner(760, 100, 30, 20), "bubbleNoPointer");
    upper->setStyle(Text("horizontalAlign"), Text("right"));
    upper->invalidateDisplayList();
    ui.runFrames(1);
    EXPECT_EQ(upper->y(), 120);  // below an owner in the upper half
}

TEST_F(SimpleBubbleTest, OnMobileTheScreenFitRunsAgainAHundredMillisecondsLater) {
    features::enable(features::mobile);
    auto b = simple(owner(700, 100), "bubbleLeftTop");
    ASSERT_EQ(b->x(), W - 125);
    // The new scale widens the bubble on screen to 125 * 1.2 = 150. After 50 ms it has not moved;
    // the delayed fit then uses the scaled width and arrives at W - 150.
    b->setScaleX(1.2);
    pass(50);
    EXPECT_EQ(b->x(), W - 125);
    pass(60);
    EXPECT_EQ(b->x(), W - 150);
}

}  // namespace
}  // namespace kalvo::testing

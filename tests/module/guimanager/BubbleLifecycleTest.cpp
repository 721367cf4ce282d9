/*
 * Follows bubbles from creation to removal on a stage whose frames and clock the tests move by
 * hand. The manager makes a bubble for an owner; the bubble then takes its place from the owner,
 * hides with it, and is dropped by the manager when the owner goes, the close button is clicked or
 * the time runs out. runFrames() is used where a placement waits for the next frame, pass() where
 * a fade or a time-out has to run. The tests keep their own pointer to a bubble, so they can still
 * question it after its removal.
 */
#include <cmath>

#include "callproxy/Contexts.gen.h"
#include "platform/display/TextEvent.h"
#include "support/ui/BubbleFixture.h"
#include "uikit/view/controls/Button.h"

namespace kalvo::testing {
namespace {

// How shown bubbles follow their owner, fade, close and time out.
class BubbleLifecycleTest : public BubbleTest {
protected:
    BubbleLifecycleTest() { signOn(); }
    // The style is named outright, so the place is known: right of the owner, level with its top.
    // The three frames let the bubble be measured and placed, but the fade-in may still be running
    // on return.
    std::shared_ptr<GenericBubble> show(const CanvasPtr& o, bool closeable = false) {
        auto b =
            generic(bubbles().createBubble(o, Text("bubbleLeftTop"), Value(Text("Hello")), Value::null(), closeable));
        ui.runFrames(3);
        return b;
    }
};

TEST_F(BubbleLifecycleTest, MovingTheOwnerOrAWatchedAncestorPlacesTheBubbleOnTheNextFrame) {
    auto panel = std::make_shared<Canvas>();
    panel->setWidth(300);
    panel->setHeight(300);
    layer->addChild(panel);
    auto o = owner(10, 20, 40, 20, panel.get());
    auto b = show(o);
    // Owner x 10 plus its width 40 gives 50. After the owner's move to 30, 40 the bubble belongs
    // at 70, 40, and moving the panel by 100, 10 shifts that to 170, 50.
    ASSERT_EQ(b->x(), 50);
    ASSERT_EQ(b->y(), 20);

    o->move(30, 40);
    EXPECT_EQ(b->x(), 50);  // not yet
    ui.runFrames(2);
    EXPECT_EQ(b->x(), 70);
    EXPECT_EQ(b->y(), 40);

    panel->move(100, 10);
    ui.runFrames(2);
    EXPECT_EQ(b->x(), 170);
    EXPECT_EQ(b->y(), 50);
}

TEST_F(BubbleLifecycleTest, AHiddenAncestorHidesTheBubbleUntilEveryHiddenAncestorShowsAgain) {
    auto outer = std::make_shared<Canvas>();
    auto inner = std::make_shared<Canvas>();
    layer->addChild(outer);
    outer->addChild(inner);
    auto o = owner(10, 10, 40, 20, inner.get());
    auto b = show(o);
    ASSERT_TRUE(b->visible());

    // Visibility follows at once, without a frame. The two ancestors are shown again one after the
    // other, so a bubble that heeded just the latest change would come back too early.
    outer->setVisible(false);
    inner->setVisible(false);
    EXPECT_FALSE(b->visible());
    outer->setVisible(true);
    EXPECT_FALSE(b->visible());
    inner->setVisible(true);
    EXPECT_TRUE(b->visible());
    o->setVisible(false);
    EXPECT_FALSE(b->visible());
    o->setVisible(true);
    EXPECT_TRUE(b->visible());
}

TEST_F(BubbleLifecycleTest, AnOwnerRemovedAndAddedBackBeforeTheNextFrameKeepsItsBubble) {
    auto o = owner(10, 20);
    auto b = show(o);
    // Acting on the removal before the next frame would cost an owner its bubble whenever it is
    // merely taken out and put back. The move made off the stage still counts: 60 plus the width
    // 40 gives x 100.
    layer->removeChild(o);
    o->move(60, 20);
    layer->addChild(o);
    ui.runFrames(30);
    EXPECT_TRUE(manager->isRegistered(b.get()));
    EXPECT_EQ(b->alpha(), 1);
    EXPECT_EQ(b->x(), 100);
}

TEST_F(BubbleLifecycleTest, FadesInOverAQuarterSecondAndOutOverPointFourWhenTheOwnerGoes) {
    auto o = owner(10, 20);
    // show() is not used here because its three frames would already run part of the fade.
    auto b = generic(bubbles().createBubble(o, Text("bubbleLeftTop"), Value(Text("Hello"))));
    ui.runFrames(1);
    EXPECT_LT(b->alpha(), 0.2);
    pass(200);
    EXPECT_GT(b->alpha(), 0.2);
    EXPECT_LT(b->alpha(), 1);
    pass(60);
    EXPECT_EQ(b->alpha(), 1);

    std::vector<bool> closed;
    auto sub = recordClosed(b, closed);
    layer->removeChild(o);
    // 350 of 400 ms: still fading and still registered. The next 100 ms go past the end, and by
    // then the manager has dropped the bubble and the closed event has been sent.
    pass(350);
    EXPECT_GT(b->alpha(), 0);
    EXPECT_LT(b->alpha(), 0.8);
    EXPECT_TRUE(manager->isRegistered(b.get()));
    pass(100);
    EXPECT_EQ(b->alpha(), 0);
    EXPECT_FALSE(manager->isRegistered(b.get()));
    EXPECT_EQ(closed, std::vector<bool>{false});
    EXPECT_FALSE(inPopUpLayer(*b));
    EXPECT_EQ(b->bubbleManager(), nullptr);

    // Shown again, it fades in again.
    layer->addChild(o);
    bubbles().addBubble(o, b);
    ui.runFrames(1);
    EXPECT_LT(b->alpha(), 0.5);
    pass(300);
    EXPECT_EQ(b->alpha(), 1);
    EXPECT_TRUE(inPopUpLayer(*b));
}

TEST_F(BubbleLifecycleTest, TheCloseButtonSendsBubbleClosedTwiceUnlessTheFirstIsCancelled) {
    auto o = owner(10, 20);
    auto b = show(o, true);
    ASSERT_TRUE(b->closeButton());
    pass(300);
    // Taken once, in the stage coordinates that click() works with. The point still fits the
    // second click because the cancelled close leaves the bubble in place.
    const platform::Point p = b->closeButton()->localToGlobal(platform::Point{8, 8});

    // Cancelled: shown and registered.
    std::vector<bool> closed;
    auto veto = b->addEventListener(Text(GenericBubble::BUBBLE_CLOSED), [](Event& e) { e.preventDefault(); });
    auto sub = recordClosed(b, closed);
    ui.click(p.x, p.y);
    // true marks the first event, which a listener can still cancel; false marks the one sent when
    // the bubble really goes.
    EXPECT_EQ(closed, std::vector<bool>{true});
    EXPECT_TRUE(manager->isRegistered(b.get()));
    EXPECT_TRUE(inPopUpLayer(*b));

    veto.reset();
    closed.clear();
    ui.click(p.x, p.y);
    EXPECT_EQ(closed, (std::vector<bool>{true, false}));
    EXPECT_FALSE(manager->isRegistered(b.get()));
    EXPECT_FALSE(inPopUpLayer(*b));
}

TEST_F(BubbleLifecycleTest, ACloseableBubbleMadeNotCloseableLosesItsButtonAndItsWidth) {
    auto o = owner(10, 20);
    auto b = show(o, true);
    const double wide = b->measuredWidth();
    b->setAutomationName(Text("hint"));
    EXPECT_EQ(b->closeButton()->name().str(), "hintCloseButton");
    b->setCloseable(false);
    ui.runFrames(2);
    EXPECT_EQ(b->closeButton(), nullptr);
    EXPECT_EQ(b->measuredWidth(), wide - uikit::CloseButton::SIZE);
}

TEST_F(BubbleLifecycleTest, TimeOuts) {
    auto o = owner(10, 20);
    // A time-out bubble lives its seconds.
    auto timed = generic(bubbles().createTimoutBubble(2, o, Text("auto"), Value(Text("a"))));
    // 1900 ms is just short of the 2 seconds, 2100 ms just past them. The 100 ms left over are
    // less than a fade-out of 0.4 seconds, so an expired bubble leaves the register without
    // waiting for one.
    pass(1900);
    EXPECT_TRUE(manager->isRegistered(timed.get()));
    pass(200);
    EXPECT_FALSE(manager->isRegistered(timed.get()));
    EXPECT_EQ(manager->pendingTimeOuts(), 0u);

    // A second unique bubble replaces the first at once; the first hears "bubbleClosed" then.
    auto first = generic(bubbles().createUniqueTimeoutBubble(5, o, Text("auto"), Value(Text("1"))));
    std::vector<bool> closed;
    auto sub = recordClosed(first, closed);
    // The first bubble has 4 of its 5 seconds left when the second replaces it. If its time-out
    // lived on, two would be pending below.
    pass(1000);
    auto second = generic(bubbles().createUniqueTimeoutBubble(5, o, Text("auto"), Value(Text("2"))));
    EXPECT_EQ(closed, std::vector<bool>{false});
    EXPECT_EQ(manager->createdBubbles(), std::vector<std::shared_ptr<IBubble>>{second});
    EXPECT_EQ(manager->lastUniqueBubble(), second);
    EXPECT_EQ(manager->pendingTimeOuts(), 1u);  // the first one's ended with its removal
    pass(5000);
    EXPECT_TRUE(manager->createdBubbles().empty());

    // A time-out for a bubble that is shown already leaves it where it is; of several, the
    // first to expire ends it and the others end with it.
    auto shown = show(o);
    const double x = shown->x();
    bubbles().addTimoutBubble(3, o, shown);
    bubbles().addTimoutBubble(1, o, shown);
    EXPECT_EQ(manager->createdBubbles().size(), 1u);
    // The checks fall at 500 and 1100 ms, on either side of the shorter time-out. The longer one
    // has almost 2 seconds left then and must be gone as well.
    pass(500);
    EXPECT_EQ(shown->x(), x);
    pass(600);
    EXPECT_FALSE(manager->isRegistered(shown.get()));
    EXPECT_EQ(manager->pendingTimeOuts(), 0u);
}

TEST_F(BubbleLifecycleTest, AWatcherWhoseManagerIsGoneDoesNothing) {
    auto o = owner(10, 20);
    auto b = generic(bubbles().createTimoutBubble(1, o, Text("auto"), Value(Text("a"))));
    client.facade().deleteContext(Text(contexts::BubbleManager));
    // Deleting the context leaves the fixture's own pointer, so that is dropped too. The time-out
    // due at 1 second then finds no manager, and the bubble is still up at 1.5 seconds.
    manager.reset();
    pass(1500);
    EXPECT_TRUE(inPopUpLayer(*b));
}

TEST_F(BubbleLifecycleTest, LinksArePassedOnOnlyForTextsWithEventLinks) {
    auto o = owner(10, 20);
    auto b = generic(bubbles().createBubble(o, Text("auto"), Value(Text("<a href=\"event:open\">Open</a>"))));
    ui.runFrames(3);
    std::vector<std::string> links;
    auto sub = b->addEventListener(Text("link"), [&](Event& e) { links.push_back(e.type().str()); });
    EXPECT_TRUE(b->passesLinks());
    EXPECT_TRUE(b->textField()->selectable());
    // Raised on the inner text field but listened for on the bubble, so it arrives only if the
    // bubble passes it on.
    b->textField()->textField()->dispatchEvent(std::make_shared<platform::TextEvent>(Text("link"), Text("open")));
    EXPECT_EQ(links.size(), 1u);

    b->setBubbleContent(Value(Text("<a href=\"http://x\">Open</a>")));
    ui.runFrames(3);
    EXPECT_FALSE(b->passesLinks());
    b->textField()->textField()->dispatchEvent(std::make_shared<platform::TextEvent>(Text("link"), Text("x")));
    EXPECT_EQ(links.size(), 1u);
}

}  // namespace
}  // namespace kalvo::testing

namespace kalvo::testing {
namespace {

TEST_F(BubbleLifecycleTest, AnOwnerThatIsGoneTakesItsBubbleWithItAndANewOwnerIsWatched) {
    auto o = owner(10, 20);
    auto b = show(o);
    layer->removeChild(o);
    o.reset();
    pass(500);
    EXPECT_FALSE(manager->isRegistered(b.get()));
    EXPECT_EQ(b->bubbleOwner(), nullptr);

    // A bubble of a new owner follows its moves.
    auto next = owner(600, 400);
    auto again = generic(bubbles().createBubble(next, Text("auto"), Value(Text("x"))));
    ui.runFrames(3);
    ASSERT_EQ(again->styleName().str(), "bubbleRightBottom");
    next->move(10, 10);
    ui.runFrames(3);
    EXPECT_EQ(again->styleName().str(), "bubbleLeftTop");
}

}  // namespace
}  // namespace kalvo::testing

namespace kalvo::testing {
namespace {

TEST_F(BubbleLifecycleTest, ABubbleInAWindowGoesWhenTheWindowLeavesTheStage) {
    auto window = WindowTest::show(100, 100, 300, 200);
    auto o = owner(20, 20, 40, 20);
    // owner() was given no parent and put the new owner in the layer. It has to be in the window
    // before the bubble is made, because the bubble's container is found from where its owner is.
    layer->removeChild(o);
    window->addChild(o);
    ui.runFrames(2);
    auto b = show(o);
    ASSERT_EQ(b->bubbleContainer(), static_cast<IBubbleContainer*>(window.get()));
    ASSERT_TRUE(b->parentRaw());
    layer->removeChild(window);
    pass(500);
    EXPECT_FALSE(manager->isRegistered(b.get()));
    EXPECT_EQ(b->parentRaw(), nullptr);
}

}  // namespace
}  // namespace kalvo::testing

/*
 * Feeds pointer, key, text and gesture input into a Stage and checks which display object hears
 * what, in which order. Most tests build a small tree of filled rectangles, call stage methods
 * such as mouseMove or keyDown, and compare the outcome with exact text, so an extra, lost or
 * reordered event fails them. The fixture shares one stage, one log and the subscriptions that
 * feed the log; a test clears the log between steps so that each expectation covers only the
 * latest input. The drag tests also need a live Runtime, because the running drag is looked up
 * through it.
 */
#include <gtest/gtest.h>

#include <string>

#include "FixedMeasurer.h"
#include "platform/display/FocusEvent.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/SpriteDrag.h"
#include "platform/display/Stage.h"
#include "platform/display/TextEvent.h"
#include "platform/display/TextField.h"
#include "platform/display/TransformGestureEvent.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {
namespace {

// The rectangle is drawn from the sprite's own origin and the sprite is then moved, so x and y are
// in the parent's space. For example, "a" at (10, 10) with size 20 inside a panel at the origin is
// hit by stage points between 10 and 30 on both axes.
std::shared_ptr<Sprite> button(const char* name, double x, double y, double w, double h) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(0, 0, w, h);
    s->setX(x);
    s->setY(y);
    return s;
}

// Records "type@name(phase)" for the listed types on the listed objects.
class InputTest : public ::testing::Test {
protected:
    // Points such as (150, 150) are on the stage but clear of the displays in most tests, while a
    // negative x is outside it.
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 200);
    std::string log;
    // A listener lasts only as long as its Subscription is held here, so clearing or popping this
    // list also stops the listening. Declared after the log, it is destroyed before the log that
    // the listeners write to.
    std::vector<Subscription> subs;

    // Listeners append in the order they are called, so the log shows dispatch order across
    // objects as well as types. They capture the fixture, not the object they listen on.
    void record(const std::shared_ptr<DisplayObject>& o, std::initializer_list<const char*> types,
                bool capture = false) {
        for (const char* t : types) {
            subs.push_back(o->addEventListener(
                t,
                [this](Event& e) {
                    auto* cur = static_cast<DisplayObject*>(e.currentTarget());
                    // The stage has no name in these tests, so an empty name is written as
                    // "stage".
                    log += e.type().str() + "@" + (cur->name().empty() ? "stage" : cur->name().str());
                    // The phase is written only away from the target: 1 while capturing, 3 while
                    // bubbling. "click@a" therefore means that a itself was the target.
                    if (e.eventPhase() != EventPhase::AtTarget) log += "(" + std::to_string(e.eventPhaseValue()) + ")";
                    log += " ";
                },
                capture));
        }
    }
};

TEST_F(InputTest, OverOutRollAndClickFollowTheHitObject) {
    auto panel = button("panel", 0, 0, 100, 100);
    auto a = button("a", 10, 10, 20, 20);
    auto b = button("b", 50, 10, 20, 20);
    stage->addChild(panel);
    panel->addChild(a);
    panel->addChild(b);
    for (auto& o : {panel, a, b})
        record(o, {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT});
    stage->mouseMove(15, 15);
    // Roll events reach each newly entered object directly, outermost first, and carry no phase.
    // mouseOver goes to the hit object alone and bubbles, which is why the panel hears it as (3).
    EXPECT_EQ(log, "rollOver@panel rollOver@a mouseOver@a mouseOver@panel(3) ");
    log.clear();
    stage->mouseMove(55, 15);  // a to b: the panel is neither left nor entered
    EXPECT_EQ(log, "mouseOut@a mouseOut@panel(3) rollOut@a rollOver@b mouseOver@b mouseOver@panel(3) ");
    log.clear();
    stage->mouseMove(150, 150);
    EXPECT_EQ(log, "mouseOut@b mouseOut@panel(3) rollOut@b rollOut@panel ");

    log.clear();
    // Ends the over, out and roll listening; otherwise moving back onto a with the press below
    // would add those events to the log.
    subs.clear();
    record(a, {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK, MouseEvent::DOUBLE_CLICK});
    a->setDoubleClickEnabled(true);
    // The times are milliseconds. The second press comes 200 after the first, so its release gives
    // doubleClick in place of click; the third comes 1800 after the second and starts afresh.
    stage->mouseDown(15, 15, 0);
    stage->mouseUp(15, 15, 100);
    stage->mouseDown(15, 15, 200);
    stage->mouseUp(15, 15, 300);
    stage->mouseDown(15, 15, 2000);
    // The release lands on b, so a hears neither mouseUp nor click and the log ends with its
    // mouseDown.
    stage->mouseUp(55, 15, 2100);  // released elsewhere: no click
    EXPECT_EQ(log, "mouseDown@a mouseUp@a click@a mouseDown@a mouseUp@a doubleClick@a mouseDown@a ");
}

// A display that moves under a still pointer gets its out, over and roll events at the next
// frame, as a dragged item moved after the pointer event that found it: the item under the
// pointer is "over" again without another move. Once the pointer left the stage, frames look no more.
TEST_F(InputTest, AFrameLooksAgainAtWhatAStillPointerIsOver) {
    auto a = button("a", 10, 10, 20, 20);
    stage->addChild(a);
    record(a, {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT});
    stage->tick();
    EXPECT_EQ(log, "") << "no pointer seen yet";
    // At this moment a spans x 10 to 30, so the pointer is over the bare stage. Moving a to 45
    // then puts it under the pointer, spanning 45 to 65.
    stage->mouseMove(50, 15);
    a->setX(45);
    EXPECT_EQ(log, "") << "only at the frame";
    stage->tick();
    EXPECT_EQ(log, "rollOver@a mouseOver@a ");
    log.clear();
    stage->tick();
    EXPECT_EQ(log, "") << "nothing changed, nothing heard";
    a->setX(100);
    stage->tick();
    EXPECT_EQ(log, "mouseOut@a rollOut@a ");
    log.clear();
    stage->mouseLeave();
    // Puts a back under the last known pointer place, so only the earlier leave can explain the
    // silence.
    a->setX(45);
    stage->tick();
    EXPECT_EQ(log, "") << "the pointer is off the stage";
}

TEST_F(InputTest, CaptureTargetBubbleThroughTheDisplayList) {
    auto panel = button("panel", 0, 0, 100, 100);
    auto a = button("a", 10, 10, 20, 20);
    stage->addChild(panel);
    panel->addChild(a);
    // The list type is spelled out because the stage and the sprites are different pointer types,
    // from which a plain braced list could not deduce one.
    for (auto& o : std::initializer_list<std::shared_ptr<DisplayObject>>{stage, panel, a}) {
        record(o, {MouseEvent::CLICK}, true);
        record(o, {MouseEvent::CLICK}, false);
    }
    stage->mouseDown(12, 12);
    stage->mouseUp(12, 12);
    // Both listeners sit on every object, yet a logs a single click: the capture listener is not
    // called on the target itself.
    EXPECT_EQ(log, "click@stage(1) click@panel(1) click@a click@panel(3) click@stage(3) ");
}

TEST_F(InputTest, MouseFlagsAndMasksChooseTheTarget) {
    auto under = button("under", 0, 0, 100, 100);
    auto over = button("over", 0, 0, 100, 100);
    auto inner = button("inner", 10, 10, 10, 10);
    stage->addChild(under);
    stage->addChild(over);
    over->addChild(inner);
    // A Shape takes no mouse events of its own, so a hit on it counts for the nearest interactive
    // container, here "over".
    auto plain = std::make_shared<Shape>();
    plain->graphics().beginFill(0);
    plain->graphics().drawRect(50, 50, 10, 10);
    over->addChild(plain);
    struct Case {
        const char* what;
        bool overEnabled, overChildren;
        double x, y;
        const char* target;
    };
    const Case cases[] = {
        {"deepest interactive child", true, true, 15, 15, "inner"},
        {"a shape stands for its container", true, true, 55, 55, "over"},
        {"mouseChildren off: the container takes it", true, false, 15, 15, "over"},
        {"disabled container: children still hit", false, true, 15, 15, "inner"},
        {"disabled container: its own area passes through", false, true, 80, 80, "under"},
        {"disabled and closed: passes through", false, false, 15, 15, "under"},
        {"nothing there: the stage", true, true, 150, 150, ""},
    };
    for (const auto& c : cases) {
        // Both flags are set for each case because the cases share one tree and would otherwise
        // inherit the previous settings.
        over->setMouseEnabled(c.overEnabled);
        over->setMouseChildren(c.overChildren);
        // The stage's empty name stands for "nothing hit" in the last case.
        EXPECT_EQ(stage->hitTarget(c.x, c.y)->name().str(), c.target) << c.what;
    }
    over->setMouseEnabled(true);
    over->setMouseChildren(true);
    // The mask spans 0 to 12 and inner spans 10 to 20, so only 10 to 12 of inner can be hit: (11,
    // 11) is in, (15, 15) is out. The mask lies on top of everything there but is never the target
    // itself, even once inner is hidden.
    auto m = button("mask", 0, 0, 12, 12);
    stage->addChild(m);
    inner->setMask(m);
    EXPECT_EQ(stage->hitTarget(15, 15)->name().str(), "over");  // outside inner's mask
    EXPECT_EQ(stage->hitTarget(11, 11)->name().str(), "inner");
    inner->setVisible(false);
    EXPECT_EQ(stage->hitTarget(11, 11)->name().str(), "over");
}

TEST_F(InputTest, LeavingTheStageWaitsForTheButtonsRelease) {
    auto a = button("a", 10, 10, 20, 20);
    stage->addChild(a);
    record(a, {MouseEvent::ROLL_OUT});
    record(stage, {Event::MOUSE_LEAVE, MouseEvent::MOUSE_UP});
    stage->mouseMove(15, 15);
    stage->mouseLeave();
    EXPECT_EQ(log, "rollOut@a mouseLeave@stage ");

    // Pressed: nothing until the release outside, then the leave.
    log.clear();
    stage->mouseMove(15, 15);
    stage->mouseDown(15, 15);
    // With the button down, leaving logs nothing by itself; the roll-out comes from the move to x
    // -5, and mouseLeave waits for the release.
    stage->mouseLeave();
    stage->mouseMove(-5, 15);
    EXPECT_EQ(log, "rollOut@a ");  // the pointer moved off a while pressed
    stage->mouseUp(-5, 15);
    EXPECT_EQ(log, "rollOut@a mouseUp@stage mouseLeave@stage ");

    // Back inside before the release: no leave.
    log.clear();
    stage->mouseDown(15, 15);
    stage->mouseLeave();
    // Coming back in while still pressed cancels the pending leave, so the release gives only
    // mouseUp, with the bare stage as its target.
    stage->mouseMove(50, 50);
    stage->mouseUp(50, 50);
    EXPECT_EQ(log, "rollOut@a mouseUp@stage ");
}

TEST_F(InputTest, PointerShapeFollowsWhatItIsOver) {
    Runtime rt;
    // The factory supplies the measurer for text layout. Its fixed 7 units a character let the
    // link's place below be worked out by hand.
    rt.lazy<TextMeasurer>([] { return std::make_shared<testing::FixedMeasurer>(); });
    auto plain = button("plain", 0, 0, 20, 20);
    auto pressable = button("pressable", 20, 0, 20, 20);
    pressable->setButtonMode(true);
    // The child covers the corner of pressable that (25, 5) hits, which checks that button mode
    // also holds over a button's children.
    pressable->addChild(button("child", 0, 0, 10, 10));
    auto noHand = button("noHand", 40, 0, 20, 20);
    noHand->setButtonMode(true);
    noHand->setUseHandCursor(false);
    auto text = std::make_shared<TextField>();
    text->setY(50);
    text->setFieldSize(100, 20);
    text->setHtmlText("ab <a href='event:x'>link</a>");
    auto label = std::make_shared<TextField>();
    label->setY(80);
    label->setSelectable(false);
    for (const DisplayObjectPtr& o : std::initializer_list<DisplayObjectPtr>{plain, pressable, noHand, text, label})
        stage->addChild(o);
    struct Case {
        double x, y;
        PointerShape shape;
    };
    // In "ab link" the link starts at character 3. The x of 2 + 7 * 4 + 3 = 33 is the gutter, four
    // whole characters and 3 units into character 4, so it falls on the link, while x 5 falls on
    // plain text and shows the I-beam.
    for (const Case& c : {Case{5, 5, PointerShape::Arrow}, Case{35, 15, PointerShape::Hand},
                          Case{25, 5, PointerShape::Hand}, Case{45, 5, PointerShape::Arrow},
                          Case{5, 55, PointerShape::IBeam}, Case{2 + 7 * 4 + 3, 55, PointerShape::Hand},
                          Case{5, 85, PointerShape::Arrow}, Case{150, 150, PointerShape::Arrow}}) {
        stage->mouseMove(c.x, c.y);
        EXPECT_EQ(stage->pointerShape(), c.shape) << c.x << "," << c.y;
    }
}

TEST_F(InputTest, KeysAndTextGoToTheFocusedInputField) {
    auto field = std::make_shared<TextField>();
    field->setName("field");
    field->setType(TextFieldType::Input);
    field->setFieldSize(100, 20);
    stage->addChild(field);
    record(stage, {KeyboardEvent::KEY_DOWN, FocusEvent::FOCUS_IN});
    int changes = 0;
    subs.push_back(field->addEventListener(Event::CHANGE, [&](Event&) { ++changes; }));
    stage->keyDown(65, 'a');  // no focus: the stage
    // The click is what gives the field the focus; from here on keys are sent to it and reach the
    // stage by bubbling.
    stage->mouseDown(5, 5);
    stage->mouseUp(5, 5);
    EXPECT_EQ(stage->focus(), field.get());
    // Traced: "hello" leaves the caret at 5, two lefts bring it to 3, backspace removes the first
    // "l" and leaves 2, and "L" goes in at 2, leaving the caret at 3.
    stage->textInput("hello");
    stage->keyDown(37);  // left
    stage->keyDown(37);
    stage->keyDown(8);  // backspace: "helo"
    stage->textInput("L");
    EXPECT_EQ(field->text(), "heLlo");
    EXPECT_EQ(field->caretIndex(), 3);
    // One change for each edit, not for each character: "hello", the backspace and "L". Moving the
    // caret counts as none.
    EXPECT_EQ(changes, 3);
    // Heard on the stage while bubbling up from the field.
    EXPECT_EQ(log, "keyDown@stage focusIn@stage(3) keyDown@stage(3) keyDown@stage(3) keyDown@stage(3) ");
    // A listener that prevents the default keeps the text out.
    subs.push_back(field->addEventListener(TextEvent::TEXT_INPUT, [](Event& e) { e.preventDefault(); }));
    stage->textInput("x");
    EXPECT_EQ(field->text(), "heLlo");
    // Five characters are already there, so of "xyz" only "x" fits, at the caret after "heL".
    field->setMaxChars(6);
    // Drops the listener that refuses text. This works only while it is the last one added.
    subs.pop_back();
    stage->textInput("xyz");
    EXPECT_EQ(field->text(), "heLxlo");
    // Selecting and typing replaces the selection.
    field->setSelection(0, 3);
    stage->textInput("H");
    EXPECT_EQ(field->text(), "Hxlo");
    // Removed from the stage: keys go to the stage again.
    stage->removeChild(field);
    log.clear();
    stage->keyDown(13);
    EXPECT_EQ(log, "keyDown@stage ");
}

}  // namespace
}  // namespace kalvo::platform

namespace kalvo::platform {
namespace {

// A dragged sprite keeps its offset to the pointer (or its origin on it), in its parent's
// space, inside the bounds, and is before its listeners when they hear the move.
TEST_F(InputTest, ADraggedSpriteFollowsThePointerInItsParentsSpace) {
    Runtime runtime;
    struct Case {
        const char* name;
        bool lockCenter;
        std::optional<Rectangle> bounds;
        Point pointer;
        Point expected;
    };
    // The parent sits at (20, 10) at scale 2, the sprite at (5, 5) in it; the press at stage
    // (40, 30) is (10, 10) in the parent, so the sprite keeps the offset (−5, −5).
    const Case cases[] = {
        {"offset kept", false, std::nullopt, {60, 40}, {15, 10}},
        {"origin on the pointer", true, std::nullopt, {60, 40}, {20, 15}},
        {"held inside the bounds", false, Rectangle{0, 0, 10, 8}, {60, 40}, {10, 8}},
        {"bounds of negative size", false, Rectangle{10, 12, -10, -12}, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto stageHere = std::make_shared<Stage>(200, 200);
        auto parent = button("parent", 20, 10, 100, 100);
        parent->setScaleX(2);
        parent->setScaleY(2);
        auto dragged = button("dragged", 5, 5, 10, 10);
        stageHere->addChild(parent);
        parent->addChild(dragged);
        // The press sets the pointer place from which startDrag takes its offset, so it has to
        // come first.
        stageHere->mouseDown(40, 30);
        dragged->startDrag(c.lockCenter, c.bounds);
        // No case expects (-1, -1), so a listener that was never called shows up as a failure.
        Point heard{-1, -1};
        auto sub = stageHere->addEventListener(MouseEvent::MOUSE_MOVE, [&](Event&) {
            heard = {dragged->x(), dragged->y()};
        });
        // Stage (60, 40) is ((60 - 20) / 2, (40 - 10) / 2) = (20, 15) in the parent. The offset
        // makes that (15, 10), and bounds of 10 by 8 hold it to (10, 8). Bounds of negative size
        // cover the same area as their positive form, x 0 to 10 and y 0 to 12, so the pointer at
        // (0, 0), which asks for (-15, -10), is held at (0, 0).
        stageHere->mouseMove(c.pointer.x, c.pointer.y);
        const Point want = c.expected;
        EXPECT_EQ(dragged->x(), want.x);
        EXPECT_EQ(dragged->y(), want.y);
        EXPECT_EQ(heard.x, want.x);
        EXPECT_EQ(heard.y, want.y);
        dragged->stopDrag();
        // A further move after the stop must leave the sprite where it was.
        stageHere->mouseMove(100, 100);
        EXPECT_EQ(dragged->x(), want.x);
        EXPECT_EQ(SpriteDrag::of(Runtime::current()).dragged(), nullptr);
    }
}

TEST_F(InputTest, OnlyTheDraggedSpriteStopsTheDragAndOffStageNothingStarts) {
    Runtime runtime;
    auto a = button("a", 0, 0, 10, 10);
    auto b = button("b", 50, 50, 10, 10);
    auto loose = button("loose", 0, 0, 10, 10);
    stage->addChild(a);
    stage->addChild(b);
    // This sprite was never added to the stage, so the call starts no drag.
    loose->startDrag();
    EXPECT_EQ(SpriteDrag::of(Runtime::current()).dragged(), nullptr);
    a->startDrag(true);
    // Stopping through a sprite that is not being dragged leaves the running drag alone.
    b->stopDrag();
    EXPECT_EQ(SpriteDrag::of(Runtime::current()).dragged(), a);
    stage->mouseMove(30, 40);
    // The stage is a's parent and is not scaled, so with the origin locked to the pointer the
    // position equals the stage point.
    EXPECT_EQ(a->x(), 30);
    EXPECT_EQ(a->y(), 40);
    // Taken off the stage, it no longer follows.
    stage->removeChild(a);
    stage->mouseMove(70, 70);
    EXPECT_EQ(a->x(), 30);
    EXPECT_EQ(SpriteDrag::of(Runtime::current()).dragged(), nullptr);
}

TEST_F(InputTest, APinchReachesWhatIsUnderItsCentreWithItsPhaseAndScales) {
    auto panel = button("panel", 0, 0, 100, 100);
    auto a = button("a", 10, 10, 20, 20);
    stage->addChild(panel);
    panel->addChild(a);
    std::vector<std::string> seen;
    // Listening on the panel also catches gestures whose target is a, since they bubble; the
    // target's name tells them apart.
    auto sub = panel->addEventListener(TransformGestureEvent::GESTURE_ZOOM, [&](Event& e) {
        auto& g = static_cast<TransformGestureEvent&>(e);
        auto* target = static_cast<DisplayObject*>(g.target());
        seen.push_back(target->name().str() + " " + g.phase.str() + " " + std::to_string(g.scaleX) + " " +
                       std::to_string(g.scaleY) + " " + std::to_string(g.localX) + "," + std::to_string(g.localY) +
                       " " + std::to_string(g.stageX));
    });
    // The local point is in the target's space: stage (15, 12) less a's place (10, 10) gives (5,
    // 2). At (60, 60) only the panel is hit, and as it sits at the origin its local and stage
    // points agree.
    dispatchGestureZoom(*stage, 15, 12, Text(GesturePhase::BEGIN), 1, 1);
    dispatchGestureZoom(*stage, 15, 12, Text(GesturePhase::UPDATE), 1.2, 1.1);
    dispatchGestureZoom(*stage, 60, 60, Text(GesturePhase::END), 1, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "a begin 1.000000 1.000000 5.000000,2.000000 15.000000",
                        "a update 1.200000 1.100000 5.000000,2.000000 15.000000",
                        "panel end 1.000000 1.000000 60.000000,60.000000 60.000000",
                    }));
}

}  // namespace
}  // namespace kalvo::platform

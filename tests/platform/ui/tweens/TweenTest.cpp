/*
 * Drives tweens and timelines on a clock that moves only when a test advances it, so each value
 * can be predicted to the frame. A tween is started on a target, the loop is advanced by some
 * milliseconds, and the target's properties and a shared count of completions are then compared.
 * The tests cover the easing curves, repeats, reversing, delays, killing, and several tweens on
 * one target. The final two play timelines, which chain or group tweens and complete as a whole.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/tweens/Easing.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/ui/tweens/TweenTimeline.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {
namespace {

// A loop on a manual clock at 100 frames a second, so frames fall on every 10 ms.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() { loop.setFrameRate(100); }

    Runtime rt;
    // Members are set up in the order they are declared, so the loop is installed in the runtime
    // before the tweens of that runtime are asked for.
    EventLoop& loop = EventLoop::install(rt, std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 1));
    Tweens& tweens = Tweens::of(rt);
    std::shared_ptr<Sprite> box = std::make_shared<Sprite>();
    int completions = 0;

    // Takes the options by value and replaces their onComplete with the counter, so a callback
    // passed in would be lost.
    TweenOptions counted(TweenOptions o = {}) {
        o.onComplete = [this] { ++completions; };
        return o;
    }
};

TEST_F(TweenTest, EveryEasingEndsExactlyOnItsEndValuesAndCompletesOnce) {
    const Ease eases[] = {
        Easing::linear,    Easing::quadIn,      Easing::quadOut,   Easing::quadInOut, Easing::cubicIn,
        Easing::cubicOut,  Easing::cubicInOut,  Easing::quartIn,   Easing::quartOut,  Easing::quartInOut,
        Easing::sineIn,    Easing::sineOut,     Easing::sineInOut, Easing::expoIn,    Easing::expoOut,
        Easing::expoInOut, Easing::backIn,      Easing::backOut,   Easing::backInOut, Easing::bounceIn,
        Easing::bounceOut, Easing::bounceInOut, Easing::circIn,    Easing::circOut,   Easing::circInOut};
    for (Ease ease : eases) {
        // Compared without tolerance: a curve that ended at 0.9999 would make the target jump when
        // the end value is set.
        EXPECT_EQ(ease(0), 0);
        EXPECT_EQ(ease(1), 1);
        // All easings share one box, so it is put back to its start before each run.
        box->setX(0.1);
        box->setAlpha(1);
        completions = 0;
        // 0.1 + (0.3 - 0.1) * 1 is not 0.3 in doubles: the end must be set, not computed.
        tweens.to(box, 0.4995, {{"x", 0.3}, {"alpha", 0.7}}, counted({.ease = ease}));
        // The run lasts 499.5 ms and so ends between the frames at 490 and 500. At 490 it must
        // still be moving, and the next frame is already past its end.
        loop.advance(490);
        EXPECT_EQ(completions, 0);
        EXPECT_NE(box->x(), 0.3);
        loop.advance(20);
        EXPECT_EQ(box->x(), 0.3);
        EXPECT_EQ(box->alpha(), 0.7);
        EXPECT_EQ(completions, 1);
        loop.advance(100);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(tweens.activeCount(), 0u);
    }
}

TEST(Easing, CircularInFollowsTheQuarterCircle) {
    // The curve is 1 - sqrt(1 - t * t). For 0.8 that is 1 - sqrt(0.36) = 0.4.
    const double cases[][2] = {{0.25, 1 - std::sqrt(1 - 0.0625)}, {0.5, 1 - std::sqrt(0.75)}, {0.8, 0.4}};
    for (const auto& [t, p] : cases) {
        EXPECT_NEAR(Easing::circIn(t), p, 1e-12) << t;
        // The out curve is the in curve turned around, so the third case expects circOut(0.2) to
        // be 0.6.
        EXPECT_NEAR(Easing::circOut(1 - t), 1 - p, 1e-12) << t;
    }
}

TEST_F(TweenTest, ValuesFollowTheEasingOnTheWay) {
    box->setY(10);
    tweens.to(box, 1, {{"y", 110}}, {.ease = Easing::linear});
    // A quarter of the way from 10 to 110 is 35.
    loop.advance(250);
    EXPECT_DOUBLE_EQ(box->y(), 35);
    loop.advance(250);
    EXPECT_DOUBLE_EQ(box->y(), 60);
    box->setScaleX(1);
    tweens.to(box, 1, {{"scale", 3}}, {.ease = Easing::quadIn});
    // At half time quadIn gives 0.25, and 1 + (3 - 1) * 0.25 = 1.5. The one name scale moves both
    // axes.
    loop.advance(500);
    EXPECT_DOUBLE_EQ(box->scaleX(), 1.5);
    EXPECT_DOUBLE_EQ(box->scaleY(), 1.5);
}

TEST(EasingTest, BounceOutTouchesTheEndBetweenItsBounces) {
    // The ball reaches the end at the end of its fall and of each bounce, and each bounce is a
    // quarter of the height of the one before.
    struct Case {
        // The peaks between the touches lie 1/4, 1/16 and 1/64 below the end, which gives 0.75,
        // 0.9375 and 0.984375. At 0.5 the ball is just short of the first peak.
        double t, value;
    } cases[] = {{1 / 2.75, 1},      {2 / 2.75, 1},         {2.5 / 2.75, 1},         {0.5, 0.765625},
                 {1.5 / 2.75, 0.75}, {2.25 / 2.75, 0.9375}, {2.625 / 2.75, 0.984375}};
    for (const Case& c : cases) EXPECT_NEAR(Easing::bounceOut(c.t), c.value, 1e-12) << c.t;
    for (double t = 0; t <= 1; t += 0.01) {
        EXPECT_LE(Easing::bounceOut(t), 1 + 1e-12) << t;
        // The in curve is the out curve turned around, so checking it against bounceOut at many
        // points is enough.
        EXPECT_NEAR(Easing::bounceIn(t), 1 - Easing::bounceOut(1 - t), 1e-12) << t;
    }
}

TEST_F(TweenTest, YoyoWithRepeatsEndsOnItsSide) {
    struct Case {
        const char* what;
        int32_t repeat;
        bool yoyo;
        // Length of all runs together, one more than the repeats: 8 repeats make 9 runs of 500 ms,
        // 4500 in all. With yoyo an odd number of runs ends on the end value and an even one at
        // the start.
        int64_t totalMs;
        double end;
    };
    const Case cases[] = {
        {"one run", 0, false, 500, 255},
        {"a yoyo with 8 repeats ends on the tint", 8, true, 4500, 255},
        {"a yoyo with 1 repeat ends back at the start", 1, true, 1000, 0},
        {"a yoyo with 3 repeats ends back at the start", 3, true, 2000, 0},
        {"repeats without yoyo end on the end", 2, false, 1500, 255},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The previous case left its end values behind, and a tween starts from whatever it finds.
        box->setColorTransform({});
        completions = 0;
        tweens.to(box, 0.5, {{"redOffset", 255}, {"greenOffset", 178.5}},
                  counted({.ease = Easing::cubicInOut, .repeat = k.repeat, .yoyo = k.yoyo}));
        if (k.yoyo) {
            loop.advance(750);  // half-way back in the second run
            // Half way through the curve cubicInOut is at 0.5, and half of 255 is 127.5.
            EXPECT_DOUBLE_EQ(box->colorTransform().redOffset, 127.5);
            // Stops one frame before the end, so that the last 10 ms alone must bring the
            // completion.
            loop.advance(k.totalMs - 750 - 10);
        } else {
            loop.advance(k.totalMs - 10);
        }
        EXPECT_EQ(completions, 0);
        loop.advance(10);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(box->colorTransform().redOffset, k.end);
        EXPECT_EQ(box->colorTransform().greenOffset, k.end == 0 ? 0 : 178.5);
        // Moving the offsets must leave the other parts of the colour transform as they were.
        EXPECT_EQ(box->colorTransform().redMultiplier, 1);
    }
}

TEST_F(TweenTest, EndlessRepeatsRunUntilKilled) {
    box->setY(0);
    TweenPtr bounce = tweens.to(box, 0.75, {{"y", 75}}, counted({.repeat = -1, .yoyo = true}));
    // A minute holds 80 runs of 750 ms, and none of them may count as a completion.
    loop.advance(60'000);
    EXPECT_TRUE(bounce->active());
    EXPECT_TRUE(tweens.isTweening(box.get()));
    bounce->kill();
    // Read after the kill, which leaves the value where it was instead of moving it to either end.
    const double stopped = box->y();
    loop.advance(100);
    EXPECT_EQ(box->y(), stopped);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tweens.isTweening(box.get()));
}

TEST_F(TweenTest, ReverseWhileRunningGoesBackAndCompletesAtTheStart) {
    box->setX(0);
    TweenPtr t = tweens.to(box, 1, {{"x", 100}}, counted({.ease = Easing::linear}));
    // Linear over 100 px a second, so x is 40 here. Going back for 200 ms gives 20, and forward
    // again for 100 ms gives 30.
    loop.advance(400);
    t->reverse();
    EXPECT_TRUE(t->reversed());
    loop.advance(200);
    EXPECT_DOUBLE_EQ(box->x(), 20);
    t->reverse();  // and forward again
    loop.advance(100);
    EXPECT_DOUBLE_EQ(box->x(), 30);
    t->reverse();
    // From 30 the way back to 0 takes 300 ms, so 290 leaves exactly one frame to go.
    loop.advance(290);
    EXPECT_EQ(completions, 0);
    loop.advance(10);
    EXPECT_EQ(box->x(), 0);
    EXPECT_EQ(completions, 1);
    // A completed tween reversed plays again toward the other end.
    t->reverse();
    loop.advance(1000);
    EXPECT_EQ(box->x(), 100);
    // The callback runs again for the replay; it is not used up by the first completion.
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, DelayReadsTheStartValuesWhenItEnds) {
    box->setX(0);
    tweens.to(box, 0.5, {{"x", 100}}, {.delay = 0.25, .ease = Easing::linear});
    loop.advance(200);
    EXPECT_EQ(box->x(), 0);
    box->setX(50);  // moved during the delay: the tween starts from here
    loop.advance(50);
    EXPECT_EQ(box->x(), 50);
    loop.advance(250);
    // Half way from 50 to 100. Had the start value been read when the tween was made, x would be
    // 50 here.
    EXPECT_DOUBLE_EQ(box->x(), 75);
    loop.advance(250);
    EXPECT_EQ(box->x(), 100);
}

TEST_F(TweenTest, KillingATargetsTweensStopsOrCompletesThem) {
    box->setAlpha(0);
    tweens.to(box, 0.25, {{"alpha", 1}}, counted());
    loop.advance(100);
    // Without the second argument the tweens just stop: alpha stays where it is and no callback
    // runs.
    tweens.killTweensOf(box.get());
    const double stopped = box->alpha();
    loop.advance(500);
    EXPECT_EQ(box->alpha(), stopped);
    EXPECT_EQ(completions, 0);

    tweens.to(box, 0.4, {{"alpha", 0}}, counted({.delay = 1}));
    // With true the tween jumps to its end value and calls onComplete, although its delay of one
    // second has not passed.
    tweens.killTweensOf(box.get(), true);  // even before it started
    EXPECT_EQ(box->alpha(), 0);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillChildTweensStopsEverythingBelowAContainerButItself) {
    auto child = std::make_shared<Sprite>();
    auto grandchild = std::make_shared<Sprite>();
    box->addChild(child);
    child->addChild(grandchild);
    TweenPtr own = tweens.to(box, 1, {{"x", 10}});
    TweenPtr a = tweens.to(child, 1, {{"x", 10}});
    TweenPtr b = tweens.to(grandchild, 1, {{"y", 75}}, {.repeat = 10000, .yoyo = true});
    // Reaches the grandchild as well as the direct child, while the container's own tween keeps
    // running.
    tweens.killChildTweensOf(*box);
    EXPECT_TRUE(own->active());
    EXPECT_FALSE(a->active());
    EXPECT_FALSE(b->active());
}

TEST_F(TweenTest, ANewTweenTakesItsPropertiesFromTheRunningOnes) {
    box->setAlpha(0);
    box->setX(0);
    TweenPtr fadeIn = tweens.to(box, 1, {{"alpha", 1}, {"x", 100}}, counted({.ease = Easing::linear}));
    loop.advance(500);
    // Takes over alpha alone, so the older tween goes on with x and can still complete at its own
    // end.
    TweenPtr fadeOut = tweens.to(box, 0.2, {{"alpha", 0}}, {.ease = Easing::linear});
    loop.advance(200);
    EXPECT_EQ(box->alpha(), 0);
    loop.advance(300);
    EXPECT_EQ(box->alpha(), 0);  // the older tween no longer writes alpha
    EXPECT_EQ(box->x(), 100);    // but still finished x
    // Only fadeIn was started through counted(), so this one is its completion.
    EXPECT_EQ(completions, 1);

    TweenPtr only = tweens.to(box, 1, {{"y", 5}}, counted());
    loop.advance(10);
    tweens.to(box, 1, {{"y", 9}});
    loop.advance(10);
    EXPECT_FALSE(only->active());  // nothing left to move: killed, not completed
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, AComponentsPositionAndSizeGoThroughTheComponent) {
    auto c = std::make_shared<UIComponent>();
    // A drawing 40 wide could also be brought to 120 by scaling it three times, which must not
    // happen here.
    c->graphics().beginFill(0x808080);
    c->graphics().drawRect(0, 0, 40, 40);
    tweens.to(c, 0.2, {{"x", 30}, {"width", 120}, {"height", 60}});
    loop.advance(200);
    // The component's own size, not a scale of its drawing.
    EXPECT_EQ(c->x(), 30);
    EXPECT_EQ(c->width(), 120);
    EXPECT_EQ(c->height(), 60);
}

TEST_F(TweenTest, TargetsAreHeldWeakly) {
    auto gone = std::make_shared<Sprite>();
    std::weak_ptr<Sprite> weak = gone;
    TweenPtr t = tweens.to(gone, 1, {{"x", 10}}, counted());
    gone.reset();
    // Neither the tween nor the handle t, which is still held, keeps the sprite alive.
    EXPECT_TRUE(weak.expired());
    loop.advance(20);
    // The tween is dropped once its target is gone, and that does not count as completing.
    EXPECT_EQ(tweens.activeCount(), 0u);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, OtherTargetsAndAccessorsAndBadInput) {
    auto plain = makeObject();
    plain->set(Text("volume"), Value(0));
    tweens.to(plain, 0.1, {{"volume", 0.7}});
    double level = 1;
    // The box has no property called level; the two accessors stand in for it. They refer to the
    // local variable, which therefore has to outlive the tween.
    tweens.to(box, 0.1,
              {{.name = Text("level"),
                .to = 0.25,
                .get = [&](Object&) { return level; },
                .set = [&](Object&, double v) { level = v; }}});
    loop.advance(100);
    EXPECT_EQ(toNumber(plain->get("volume")), 0.7);
    EXPECT_EQ(level, 0.25);
    // An unknown property or a null target is refused when the tween is made, not at its first
    // frame.
    EXPECT_THROW(tweens.to(plain, 1, {{"missing", 1}}), Error);
    EXPECT_THROW(tweens.to(box, 1, {{"colour", 1}}), Error);
    EXPECT_THROW(tweens.to(nullptr, 1, {{"x", 1}}), Error);

    // Zero length: the end values at the next frame.
    box->setX(3);
    tweens.to(box, 0, {{"x", 4}}, counted());
    loop.advance(10);
    EXPECT_EQ(box->x(), 4);
    EXPECT_EQ(completions, 1);

    // A completion may start the next tween.
    tweens.to(box, 0.1, {{"x", 5}}, {.onComplete = [&] { tweens.to(box, 0.1, {{"x", 6}}, counted()); }});
    loop.advance(200);
    EXPECT_EQ(box->x(), 6);
    // One from the tween of zero length and one from the inner tween. The outer one has its own
    // callback and is not counted.
    EXPECT_EQ(completions, 2);
}

// A sequence starts each piece when the one before it has completed, on the values that one left;
// a parallel group starts its pieces together and completes with its last one, once.
TEST_F(TweenTest, TimelinesRunSequencesAfterEachOtherAndGroupsTogether) {
    auto other = std::make_shared<Sprite>();
    box->setY(100);
    // The sequence takes 200 + 300 = 500 ms and the tween beside it 400, so the sequence decides
    // when the group completes.
    const auto clip = TweenClip::parallel({
        TweenClip::sequence(
            {TweenClip::tween(box, 0.2, {{"y", 40}}), TweenClip::tween(box, 0.3, {{"y", 180}}, Easing::linear)}),
        TweenClip::tween(other, 0.4, {{"x", 50}}, Easing::linear),
    });
    auto timeline = TweenTimeline::play(tweens, clip, [this] { ++completions; });
    loop.advance(200);
    EXPECT_EQ(box->y(), 40);
    EXPECT_EQ(other->x(), 25);
    // The tolerance of 5 allows the second piece to start one frame late, which makes a difference
    // of 140 * 10 / 300, about 4.7.
    loop.advance(150);
    // The second step runs from 40 toward 180, half way after 150 ms.
    EXPECT_NEAR(box->y(), 110, 5);
    // Now at 410 ms: the shorter member is done, but the group has to wait for the sequence.
    loop.advance(60);
    EXPECT_EQ(other->x(), 50);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(timeline->active());
    loop.advance(100);
    EXPECT_EQ(box->y(), 180);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(timeline->active());
    loop.advance(500);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

// A killed timeline stops where it stands and starts no later piece; one whose running tween is
// taken over by another tween never completes; an empty group completes at once.
TEST_F(TweenTest, AKilledOrOverwrittenTimelineNeverCompletes) {
    box->setX(0);
    auto killed = TweenTimeline::play(
        tweens, TweenClip::sequence({TweenClip::tween(box, 0.1, {{"x", 10}}), TweenClip::tween(box, 0.1, {{"x", 20}})}),
        [this] { ++completions; });
    // Half way through the first piece, so both the running tween and the one still to come have
    // to be stopped by the kill.
    loop.advance(50);
    killed->kill();
    const double stood = box->x();
    loop.advance(500);
    EXPECT_EQ(box->x(), stood);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(killed->active());

    auto taken = TweenTimeline::play(tweens, TweenClip::tween(box, 0.2, {{"x", 100}}), [this] { ++completions; });
    loop.advance(50);
    // Takes x, the only property of the timeline's tween. That tween is thereby killed rather than
    // completed, and so the timeline never hears of an end.
    tweens.to(box, 0.1, {{"x", -5}});
    loop.advance(500);
    EXPECT_EQ(box->x(), -5);
    EXPECT_EQ(completions, 0);

    TweenTimeline::play(tweens, TweenClip::parallel({}), [this] { ++completions; });
    // The loop was not advanced in between, so the callback has to come from within play() itself.
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace kalvo::platform

/*
 * Checks the Timer class on a loop with a manual clock: when it ticks, when it completes, and what
 * stop, reset and changed settings do to its count. The fixture listens for both timer events and
 * writes each one down as clock time, event type and count. Tests then compare the whole list,
 * which also fixes the order of the last tick and the completion sent at the same moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/events/TimerEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/loop/Timer.h"
#include "platform/value/Error.h"

namespace kalvo::platform {
namespace {

using Heard = std::vector<std::pair<int32_t, std::string>>;

// A loop on a manual clock and what a timer sent: the clock's time, the event and the count.
class TimerTest : public ::testing::Test {
protected:
    std::shared_ptr<Timer> make(double delay, uint32_t repeatCount) {
        auto t = std::make_shared<Timer>(loop, delay, repeatCount);
        listen(*t);
        return t;
    }
    void listen(Timer& t) {
        for (const char* type : {TimerEvent::TIMER, TimerEvent::TIMER_COMPLETE})
            subs.push_back(t.addEventListener(Text(type), [this, &t](Event& e) {
                // The count is read while the event is being sent. The first tick has to read 1,
                // so the timer must raise its count before it calls its listeners.
                heard.emplace_back(loop.getTimer(), e.type().str() + " " + std::to_string(t.currentCount()));
            }));
    }
    EventLoop loop{std::make_shared<ManualClock>(), 1};
    Heard heard;
    std::vector<Subscription> subs;
};

TEST_F(TimerTest, TicksOnTheLoopsClockAndCompletesAfterItsRepeatCount) {
    struct Case {
        const char* what;
        double delay;
        uint32_t repeatCount;
        int64_t advance;
        Heard heard;
        bool runningAfter;
    };
    const Case cases[] = {
        {"three ticks",
         1000,
         3,
         10000,
         {{1000, "timer 1"}, {2000, "timer 2"}, {3000, "timer 3"}, {3000, "timerComplete 3"}},
         false},
        {"one tick", 250, 1, 1000, {{250, "timer 1"}, {250, "timerComplete 1"}}, false},
        {"without end",
         1000,
         0,
         5000,
         {{1000, "timer 1"}, {2000, "timer 2"}, {3000, "timer 3"}, {4000, "timer 4"}, {5000, "timer 5"}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        // The cases share one loop whose clock is never set back, so times are compared relative
        // to the start of each case.
        const int32_t t0 = loop.getTimer();
        auto t = make(c.delay, c.repeatCount);
        EXPECT_FALSE(t->running()) << "nothing before start";
        t->start();
        loop.advance(c.advance);
        Heard relative;
        for (const auto& [at, what] : heard) relative.emplace_back(at - t0, what);
        EXPECT_EQ(relative, c.heard);
        EXPECT_EQ(t->running(), c.runningAfter);
        t->stop();
        // The listeners hold a reference to this round's timer, so they are dropped while it still
        // exists.
        subs.clear();
    }

    // Without end it never completes, however long it runs.
    heard.clear();
    auto endless = make(1000, 0);
    endless->start();
    loop.advance(1000000);
    EXPECT_EQ(endless->currentCount(), 1000u);
    EXPECT_TRUE(endless->running());
    EXPECT_EQ(heard.back().second, "timer 1000");
}

TEST_F(TimerTest, StopKeepsTheCountResetClearsItAndANewDelayCountsFromNow) {
    auto t = make(1000, 3);
    t->start();
    loop.advance(1500);
    t->stop();
    loop.advance(5000);
    EXPECT_EQ(t->currentCount(), 1u) << "stopped: no ticks";
    // The restart is at 6500 with a full delay ahead. If the 500 ms waited before the stop still
    // counted, a tick would come at 7000, before the delay is changed at 7100.
    t->start();
    t->start();  // a second start while running changes nothing
    loop.advance(600);
    t->setDelay(100);  // counts from now: ticks 700 and 800 ms after the restart
    loop.advance(250);
    EXPECT_EQ(heard, (Heard{{1000, "timer 1"}, {7200, "timer 2"}, {7300, "timer 3"}, {7300, "timerComplete 3"}}));
    EXPECT_FALSE(t->running());

    heard.clear();
    t->reset();
    EXPECT_EQ(t->currentCount(), 0u);
    t->start();
    loop.advance(300);
    // Three ticks and one completion, at the delay of 100 set earlier.
    EXPECT_EQ(heard.size(), 4u) << "a reset timer counts its repeat count again";

    // Lowering the repeat count below the ticks already made stops a running timer.
    heard.clear();
    t->setRepeatCount(0);
    t->reset();
    t->start();
    loop.advance(200);
    t->setRepeatCount(1);
    EXPECT_FALSE(t->running());
    // Two ticks were made in 200 ms. The count keeps that value and is not cut down to the new
    // limit of 1.
    EXPECT_EQ(t->currentCount(), 2u);
}

TEST_F(TimerTest, ADroppedTimerNeverFiresAndABadDelayIsRefused) {
    auto t = std::make_shared<Timer>(loop, 100, 0);
    int ticks = 0;
    auto sub = t->addEventListener(Text(TimerEvent::TIMER), [&](Event&) {
        ++ticks;
        t.reset();  // the listener drops the last owner during its own tick
    });
    t->start();
    loop.advance(1000);
    // Ten ticks would fit into the 1000 ms. The timer has no owner after the first one, so nothing
    // may stay scheduled.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(loop.pendingTimers(), 0u);

    // NaN compares false with everything, so a check written as delay < 0 alone would let it
    // through.
    for (double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW((Timer{loop, bad}), Error);
        Timer ok(loop, 10);
        EXPECT_THROW(ok.setDelay(bad), Error);
        // A refused delay leaves the old one in place.
        EXPECT_EQ(ok.delay(), 10);
    }
}

}  // namespace
}  // namespace kalvo::platform

/*
 * Drives the event loop through timers, queued tasks, frames, watched descriptors and callbacks
 * that throw or nest, and checks what ran, in which order and at what time. Most tests share a
 * fixture whose loop runs on a ManualClock: its time moves when a test advances it or runs frames,
 * so expected times are exact. A handle returned by the loop owns its timer and stops it when
 * dropped, which is why tests keep handles in locals they never read again. The closing tests use
 * a pipe, the real clock, and loops bound to a Runtime.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/loop/PendingTimers.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {
namespace {

class ManualLoopTest : public ::testing::Test {
protected:
    EventLoop loop{std::make_shared<ManualClock>(), 7};
    std::vector<std::pair<int32_t, std::string>> fired;

    EventLoop::Task record(std::string name) {
        // The time is read when the callback runs, not when it is made, so each pair shows the
        // loop's time at the moment of firing.
        return [this, name] { fired.emplace_back(loop.getTimer(), name); };
    }
};

using Fired = std::vector<std::pair<int32_t, std::string>>;

TEST_F(ManualLoopTest, AdvanceFiresTimersInTimeOrderAtTheirOwnTime) {
    auto a = loop.setTimeout(30, record("a"));
    auto b = loop.setTimeout(10, record("b"));
    auto c = loop.setTimeout(20, record("c"));
    auto i = loop.setInterval(15, record("i"));
    loop.advance(45);
    // At 30 the one-shot made first goes before the interval rescheduled at 15.
    EXPECT_EQ(fired, (Fired{{10, "b"}, {15, "i"}, {20, "c"}, {30, "a"}, {30, "i"}, {45, "i"}}));
    EXPECT_EQ(loop.getTimer(), 45);
    // The interval ran at 15, 30 and 45 and stays scheduled; the three one-shots are used up and
    // no longer count.
    EXPECT_EQ(loop.pendingTimers(), 1u);
}

TEST_F(ManualLoopTest, LongIntervalsFireExactlyOncePerPeriod) {
    int beats = 0;
    auto beat = loop.setInterval(15000, [&] { ++beats; });
    // One millisecond short of the third period: ticks at 15000 and 30000 have run, the one at
    // 45000 has not.
    loop.advance(44999);
    EXPECT_EQ(beats, 2);
    loop.advance(1);
    EXPECT_EQ(beats, 3);
    // The tick due at exactly 45000 has already run, so advancing by nothing must not run it
    // again.
    loop.advance(0);
    EXPECT_EQ(beats, 3);
}

TEST_F(ManualLoopTest, NothingRunsInsideTheCallThatScheduledIt) {
    // A delay of 0 makes the timer due at once, yet it still waits for a turn of the loop. In that
    // turn due timers run before the queued tasks.
    auto timer = loop.setTimeout(0, record("timer"));
    loop.later(record("later"));
    EXPECT_TRUE(fired.empty());
    loop.runOnce();
    EXPECT_EQ(fired, (Fired{{0, "timer"}, {0, "later"}}));
}

TEST_F(ManualLoopTest, LaterTasksAreFifoAndWhatTheyQueueWaitsForTheNextTurn) {
    // Task 1 queues 3 while the turn is already running. The turn stops after 2; if it also took
    // new tasks, one that keeps queueing itself would never let the turn end.
    loop.later([&] {
        fired.emplace_back(0, "1");
        loop.later(record("3"));
    });
    loop.later(record("2"));
    loop.runOnce();
    EXPECT_EQ(fired, (Fired{{0, "1"}, {0, "2"}}));
    loop.runOnce();
    EXPECT_EQ(fired.back().second, "3");
    EXPECT_EQ(loop.pendingLaterTasks(), 0u);
}

TEST_F(ManualLoopTest, TimerClearedByAnotherCallbackOfTheSameTurnDoesNotFire) {
    // Declared ahead of the callback that captures them by reference and filled in afterwards.
    // That works because the callback cannot run before advance().
    PendingTimer second;
    Subscription third;
    auto first = loop.setTimeout(10, [&] {
        fired.emplace_back(loop.getTimer(), "first");
        // Due at the same moment as the first timer, but it has not had its turn yet, so it can
        // still be stopped.
        EXPECT_TRUE(second.pending());
        second.reset();
        third.reset();
    });
    second = loop.setTimeout(10, record("second"));
    third = loop.setTimeout(10, record("third"));
    loop.advance(100);
    EXPECT_EQ(fired, (Fired{{10, "first"}}));
    EXPECT_FALSE(second.pending());
    EXPECT_EQ(loop.pendingTimers(), 0u);
}

TEST_F(ManualLoopTest, RepeatingTimerCanStopItselfAndFiredOneShotIsNoLongerPending) {
    int ticks = 0;
    PendingTimer self;
    // The callback resets the handle of the very timer that is firing, so the loop has to cope
    // with a timer that goes away during its own call. Ticks come at 10, 20 and 30, and the
    // remaining 70 ms stay quiet.
    self = loop.setInterval(10, [&] {
        if (++ticks == 3) self.reset();
    });
    const PendingTimer once = loop.setTimeout(5, [] {});
    EXPECT_TRUE(once.pending());
    loop.advance(100);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(once.pending());
    EXPECT_FALSE(self.pending());
    EXPECT_EQ(loop.pendingTimers(), 0u);
}

TEST_F(ManualLoopTest, HandleThatOutlivesItsLoopIsHarmless) {
    PendingTimer timer;
    Subscription sub;
    {
        EventLoop shortLived{std::make_shared<ManualClock>(), 1};
        timer = shortLived.setInterval(10, [] {});
        sub = shortLived.setTimeout(10, [] {});
        EXPECT_TRUE(timer.pending());
    }
    // Both handles now refer to a loop that no longer exists. The timer has to read as not
    // pending, and resetting either handle must not reach into the destroyed loop.
    EXPECT_FALSE(timer.pending());
    timer.reset();
    sub.reset();
}

// The kinds of timer the handle tests run over: each fires at 10 on the manual clock.
struct TimerKind {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing and get
    // the loop as an argument.
    PendingTimer (*start)(EventLoop&, EventLoop::Task);
};
const TimerKind kTimerKinds[] = {
    {"timeout", [](EventLoop& l, EventLoop::Task fn) { return l.setTimeout(10, std::move(fn)); }},
    {"interval", [](EventLoop& l, EventLoop::Task fn) { return l.setInterval(10, std::move(fn)); }},
};

TEST_F(ManualLoopTest, DroppedHandleStopsItsTimer) {
    for (const TimerKind& kind : kTimerKinds) {
        SCOPED_TRACE(kind.name);
        int calls = 0;
        {
            // The handle dies with this block, before the clock has moved.
            auto dropped = kind.start(loop, [&] { ++calls; });
        }
        auto reset = kind.start(loop, [&] { ++calls; });
        reset.reset();
        EXPECT_FALSE(reset.pending());
        // Assigning a new timer to a handle stops the one it held.
        auto replaced = kind.start(loop, [&] { calls += 100; });
        replaced = kind.start(loop, [&] { ++calls; });
        // Four timers were started in this round and one is left. Advancing by 10 therefore gives
        // exactly 1; a total above 100 would mean that the replaced timer had fired.
        EXPECT_EQ(loop.pendingTimers(), 1u);
        loop.advance(10);
        EXPECT_EQ(calls, 1);
        replaced.reset();
    }
    {
        auto real = loop.setRealTimeout(0, [] { ADD_FAILURE() << "dropped real-time timer fired"; });
    }
    EXPECT_EQ(loop.pendingTimers(), 0u);
    // The condition never holds, so the loop runs for 20 ms of real time. That gives the dropped
    // real-time timer its chance to fire, which advancing the manual clock would not.
    EXPECT_FALSE(loop.runUntil([] { return false; }, 20));
}

TEST_F(ManualLoopTest, MovedHandleKeepsItsTimer) {
    for (const TimerKind& kind : kTimerKinds) {
        SCOPED_TRACE(kind.name);
        int calls = 0;
        auto first = kind.start(loop, [&] { ++calls; });
        PendingTimer moved = std::move(first);
        EXPECT_FALSE(first.pending());
        EXPECT_TRUE(moved.pending());
        first.reset();  // the moved-from handle owns nothing any more
        // A plain subscription keeps owning it too.
        Subscription held = std::move(moved);
        EXPECT_FALSE(moved.pending());
        loop.advance(10);
        EXPECT_EQ(calls, 1);
        // For the interval this reset is what keeps the count at 1 during the next 100 ms. The
        // timeout has already fired, and resetting a handle to it has to be harmless.
        held.reset();
        loop.advance(100);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(loop.pendingTimers(), 0u);
    }
}

// An object whose own timer reaches it through this, as members do.
class TimerOwner {
public:
    explicit TimerOwner(int& calls) : calls_(calls) {}
    void start(const TimerKind& kind, EventLoop& loop) {
        // Adds the size of seen_, which is 3, on each tick. The callback reads members through
        // this, so it must not run once the object is gone.
        timer_ = kind.start(loop, [this] { calls_ += static_cast<int>(seen_.size()); });
    }

private:
    int& calls_;
    std::vector<int> seen_{1, 2, 3};
    // Declared last and so destroyed first: the timer is stopped before the vector that its
    // callback reads goes away.
    PendingTimer timer_;
};

TEST_F(ManualLoopTest, ObjectDestroyedWhileItsTimerIsPendingIsNeverCalled) {
    for (const TimerKind& kind : kTimerKinds) {
        SCOPED_TRACE(kind.name);
        int calls = 0;
        auto owner = std::make_unique<TimerOwner>(calls);
        owner->start(kind, loop);
        loop.advance(10);
        EXPECT_EQ(calls, 3);
        // Assigning over timer_ stops the interval still running from the first start, and both
        // kinds then have a fresh timer pending when the owner is destroyed.
        owner->start(kind, loop);
        owner.reset();  // a call after this would read freed memory
        loop.advance(100);
        EXPECT_EQ(calls, 3);
        EXPECT_EQ(loop.pendingTimers(), 0u);
    }
}

TEST_F(ManualLoopTest, PendingTimersKeepsOnlyTheTimersStillDue) {
    int calls = 0;
    {
        PendingTimers timers;
        for (int i = 0; i < 3; ++i) timers.add(loop.setTimeout(10, [&] { ++calls; }));
        timers.add(loop.setInterval(10, [&] { ++calls; }));
        EXPECT_EQ(timers.size(), 4u);
        loop.advance(10);
        EXPECT_EQ(calls, 4);
        // The three timeouts have fired and drop out of the size without being removed by hand.
        // The interval is still due, so it stays.
        EXPECT_EQ(timers.size(), 1u);
        timers.add(loop.setTimeout(10, [&] { ++calls; }));
        EXPECT_EQ(timers.size(), 2u);
        loop.advance(10);
        // At 20 the interval ticks again and the new timeout fires, which makes 4 + 2 = 6.
        EXPECT_EQ(calls, 6);
        timers.add(loop.setTimeout(10, [&] { calls += 100; }));
    }
    // Dropping the set stopped the interval and the last timeout.
    EXPECT_EQ(loop.pendingTimers(), 0u);
    loop.advance(100);
    EXPECT_EQ(calls, 6);

    PendingTimers cleared;
    cleared.add(loop.setTimeout(10, [&] { calls += 100; }));
    cleared.clear();
    EXPECT_TRUE(cleared.empty());
    loop.advance(100);
    EXPECT_EQ(calls, 6);
}

TEST_F(ManualLoopTest, FramesTickAtTheFrameRate) {
    std::vector<int32_t> at;
    Subscription sub = loop.onFrame([&] { at.push_back(loop.getTimer()); });
    loop.runFrames(3);
    // At the starting rate of 24 frames per second, frames fall at 41.67, 83.33 and 125 ms,
    // rounded up to whole milliseconds. Rounding each step instead would give 42, 84 and 126 and
    // drift further with every frame.
    EXPECT_EQ(at, (std::vector<int32_t>{42, 84, 125}));
    loop.advance(1000 - 125);
    // Because nothing drifts, one second holds exactly 24 frames.
    EXPECT_EQ(loop.frameCount(), 24u);

    // The new rate counts from the present time, 1000, so frames 100 ms apart fall at 1100 and
    // 1200.
    loop.setFrameRate(10);
    at.clear();
    loop.runFrames(2);
    EXPECT_EQ(at, (std::vector<int32_t>{1100, 1200}));
    EXPECT_THROW(loop.setFrameRate(0), Error);
}

TEST_F(ManualLoopTest, FrameListenerRemovedDuringATickIsNotCalled) {
    Subscription second;
    int secondCalls = 0;
    // Registered before the second listener, so it runs earlier in the tick and removes the other
    // just before its turn. The count has to be 0 even after the first of the two frames.
    Subscription first = loop.onFrame([&] { second.reset(); });
    second = loop.onFrame([&] { ++secondCalls; });
    loop.runFrames(2);
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(ManualLoopTest, ThrowingCallbackLeavesTheRunCallAndTheLoopStaysConsistent) {
    int repeats = 0;
    auto interval = loop.setInterval(10, [&] {
        if (++repeats == 1) throw std::runtime_error("interval broke");
    });
    auto timeout = loop.setTimeout(10, record("same time, after the throw"));
    EXPECT_THROW(loop.advance(10), std::runtime_error);
    // The interval was made first, so its exception leaves advance() before the timeout due at the
    // same 10 ms has had its turn.
    EXPECT_TRUE(fired.empty());
    loop.advance(10);  // the rest of that time point, then the next tick
    // The timeout left over from the failed call still sees 10, its own time, and not the 20 at
    // which this call ends.
    EXPECT_EQ(fired, (Fired{{10, "same time, after the throw"}}));
    EXPECT_EQ(repeats, 2);

    loop.later(record("before"));
    loop.later([] { throw Error(Text("task broke")); });
    loop.later(record("after"));
    // The throwing task is used up and not tried again. The task queued behind it stays in the
    // queue and runs in the next turn.
    EXPECT_THROW(loop.runOnce(), Error);
    EXPECT_EQ(fired.back().second, "before");
    loop.runOnce();
    EXPECT_EQ(fired.back().second, "after");
}

TEST_F(ManualLoopTest, NestedRunCallsAreRefused) {
    // The inner call throws, and the Error passes through the task and out of the outer runOnce(),
    // where the test catches it.
    loop.later([&] { loop.runOnce(); });
    EXPECT_THROW(loop.runOnce(), Error);
    loop.runOnce();  // the guard was released
}

TEST_F(ManualLoopTest, AdvanceIsRefusedOnTheRealClockAndBackwards) {
    // A loop built without a clock runs on the real one, which cannot be pushed forward; its
    // manualClock() is null.
    EventLoop real;
    EXPECT_THROW(real.advance(10), Error);
    EXPECT_THROW(loop.advance(-1), Error);
    EXPECT_EQ(real.manualClock(), nullptr);
}

TEST_F(ManualLoopTest, RealTimeTimersRunWhileTheManualClockStandsStill) {
    auto real = loop.setRealTimeout(20, record("real"));
    auto clock = loop.setTimeout(20, record("clock"));
    ASSERT_TRUE(loop.runUntil([&] { return !fired.empty(); }, 5000));
    // The recorded time is 0 because waiting in real time leaves the manual clock where it was.
    // For the same reason the other 20 ms timeout does not become due in the further 30 ms below.
    EXPECT_EQ(fired, (Fired{{0, "real"}}));
    EXPECT_FALSE(loop.runUntil([] { return false; }, 30));
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(ManualLoopTest, WallClockFollowsTheManualClock) {
    ManualClock& clock = *loop.manualClock();
    // Ties this wall time to the clock's present 0, so 250 ms later it reads 1000250.
    clock.setWallTime(1000000.0);
    loop.advance(250);
    EXPECT_DOUBLE_EQ(loop.wallTimeMs(), 1000250.0);
    // The clock stands at 250 by now, and setting it back is refused.
    EXPECT_THROW(clock.setNow(0), Error);
}

TEST(EventLoopFdTest, ReadableDescriptorIsReportedUntilUnwatched) {
    EventLoop loop{std::make_shared<ManualClock>(), 1};
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::string got;
    // Declared before it is assigned so that the callback can capture it and end its own watch.
    WatchHandle watch;
    watch = loop.watchFd(fds[0], FdReadable, [&](int fd, unsigned events) {
        ASSERT_TRUE(events & FdReadable);
        char buf[16];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        got.append(buf, static_cast<std::size_t>(n));
        if (got == "xy") loop.unwatchFd(watch);
    });
    // Nothing has been written yet, so the callback stays silent and the wait ends at its 20 ms
    // limit.
    EXPECT_FALSE(loop.runUntil([&] { return !got.empty(); }, 20));
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    ASSERT_TRUE(loop.runUntil([&] { return got == "x"; }, 5000));
    ASSERT_EQ(::write(fds[1], "y", 1), 1);
    ASSERT_TRUE(loop.runUntil([&] { return got == "xy"; }, 5000));
    ASSERT_EQ(::write(fds[1], "z", 1), 1);
    // The pipe is readable again, but the watch was removed when "xy" was complete, so z stays
    // unread.
    loop.runOnce(20);
    EXPECT_EQ(got, "xy");
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(EventLoopRealClockTest, RunStopsWhenACallbackSaysStop) {
    EventLoop loop;
    int ticks = 0;
    auto tick = loop.setInterval(5, [&] {
        // The test for exactly 3 matters later: the interval is still alive during runFrames()
        // below, and its further ticks must not stop the loop again.
        if (++ticks == 3) loop.stop();
    });
    loop.run();
    EXPECT_EQ(ticks, 3);
    loop.runFrames(2);
    // A lower bound, because frames may also have passed while run() was going.
    EXPECT_GE(loop.frameCount(), 2u);
}

TEST(EventLoopRuntimeTest, TheLoopBelongsToItsRuntime) {
    Runtime a;
    EventLoop& first = EventLoop::of(a);
    EXPECT_EQ(&EventLoop::of(a), &first);
    // The first of() has already given this runtime its loop, so a replacement comes too late.
    // Install a loop before anything asks for one.
    EXPECT_THROW(EventLoop::install(a, std::make_shared<EventLoop>()), Error);

    Runtime b;
    auto manual = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 3);
    EventLoop& installed = EventLoop::install(b, manual);
    EXPECT_EQ(&installed, manual.get());
    EXPECT_EQ(&EventLoop::of(b), manual.get());
    EXPECT_NE(&EventLoop::of(b), &first);
}

}  // namespace
}  // namespace kalvo::platform

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {
namespace {

class ManualLoopTest : public ::testing::Test {
protected:
    EventLoop loop{std::make_shared<ManualClock>(), 7};
    std::vector<std::pair<int32_t, std::string>> fired;

    EventLoop::Task record(std::string name) {
        return [this, name] { fired.emplace_back(loop.getTimer(), name); };
    }
};

using Fired = std::vector<std::pair<int32_t, std::string>>;

TEST_F(ManualLoopTest, AdvanceFiresTimersInTimeOrderAtTheirOwnTime) {
    loop.setTimeout(30, record("a"));
    loop.setTimeout(10, record("b"));
    loop.setTimeout(20, record("c"));
    loop.setInterval(15, record("i"));
    loop.advance(45);
    // At 30 the one-shot made first goes before the interval rescheduled at 15.
    EXPECT_EQ(fired, (Fired{{10, "b"}, {15, "i"}, {20, "c"}, {30, "a"}, {30, "i"}, {45, "i"}}));
    EXPECT_EQ(loop.getTimer(), 45);
    EXPECT_EQ(loop.pendingTimers(), 1u);
}

TEST_F(ManualLoopTest, LongIntervalsFireExactlyOncePerPeriod) {
    int beats = 0;
    loop.setInterval(15000, [&] { ++beats; });
    loop.advance(44999);
    EXPECT_EQ(beats, 2);
    loop.advance(1);
    EXPECT_EQ(beats, 3);
    loop.advance(0);
    EXPECT_EQ(beats, 3);
}

TEST_F(ManualLoopTest, NothingRunsInsideTheCallThatScheduledIt) {
    loop.setTimeout(0, record("timer"));
    loop.later(record("later"));
    EXPECT_TRUE(fired.empty());
    loop.runOnce();
    EXPECT_EQ(fired, (Fired{{0, "timer"}, {0, "later"}}));
}

TEST_F(ManualLoopTest, LaterTasksAreFifoAndWhatTheyQueueWaitsForTheNextTurn) {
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
    TimerHandle second;
    Subscription third;
    loop.setTimeout(10, [&] {
        fired.emplace_back(loop.getTimer(), "first");
        EXPECT_TRUE(loop.clearTimer(second));
        third.reset();
    });
    second = loop.setTimeout(10, record("second"));
    third = loop.subscribe(loop.setTimeout(10, record("third")));
    loop.advance(100);
    EXPECT_EQ(fired, (Fired{{10, "first"}}));
    EXPECT_FALSE(loop.clearTimer(second));
    EXPECT_EQ(loop.pendingTimers(), 0u);
}

TEST_F(ManualLoopTest, RepeatingTimerCanStopItselfAndFiredOneShotIsNoLongerPending) {
    int ticks = 0;
    TimerHandle self;
    self = loop.setInterval(10, [&] {
        if (++ticks == 3) loop.clearTimer(self);
    });
    const TimerHandle once = loop.setTimeout(5, [] {});
    EXPECT_TRUE(loop.isPending(once));
    loop.advance(100);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(loop.isPending(once));
    EXPECT_FALSE(loop.isPending(self));
}

TEST_F(ManualLoopTest, DroppingTheSubscriptionAfterTheLoopIsGoneIsHarmless) {
    Subscription sub;
    {
        EventLoop shortLived{std::make_shared<ManualClock>(), 1};
        sub = shortLived.subscribe(shortLived.setTimeout(10, [] {}));
    }
    sub.reset();
    SUCCEED();
}

TEST_F(ManualLoopTest, FramesTickAtTheFrameRate) {
    std::vector<int32_t> at;
    Subscription sub = loop.onFrame([&] { at.push_back(loop.getTimer()); });
    loop.runFrames(3);
    EXPECT_EQ(at, (std::vector<int32_t>{42, 84, 125}));
    loop.advance(1000 - 125);
    EXPECT_EQ(loop.frameCount(), 24u);

    loop.setFrameRate(10);
    at.clear();
    loop.runFrames(2);
    EXPECT_EQ(at, (std::vector<int32_t>{1100, 1200}));
    EXPECT_THROW(loop.setFrameRate(0), Error);
}

TEST_F(ManualLoopTest, FrameListenerRemovedDuringATickIsNotCalled) {
    Subscription second;
    int secondCalls = 0;
    Subscription first = loop.onFrame([&] { second.reset(); });
    second = loop.onFrame([&] { ++secondCalls; });
    loop.runFrames(2);
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(ManualLoopTest, ThrowingCallbackLeavesTheRunCallAndTheLoopStaysConsistent) {
    int repeats = 0;
    loop.setInterval(10, [&] {
        if (++repeats == 1) throw std::runtime_error("interval broke");
    });
    loop.setTimeout(10, record("same time, after the throw"));
    EXPECT_THROW(loop.advance(10), std::runtime_error);
    EXPECT_TRUE(fired.empty());
    loop.advance(10);  // the rest of that time point, then the next tick
    EXPECT_EQ(fired, (Fired{{10, "same time, after the throw"}}));
    EXPECT_EQ(repeats, 2);

    loop.later(record("before"));
    loop.later([] { throw Error(Text("task broke")); });
    loop.later(record("after"));
    EXPECT_THROW(loop.runOnce(), Error);
    EXPECT_EQ(fired.back().second, "before");
    loop.runOnce();
    EXPECT_EQ(fired.back().second, "after");
}

TEST_F(ManualLoopTest, NestedRunCallsAreRefused) {
    loop.later([&] { loop.runOnce(); });
    EXPECT_THROW(loop.runOnce(), Error);
    loop.runOnce();  // the guard was released
}

TEST_F(ManualLoopTest, AdvanceIsRefusedOnTheRealClockAndBackwards) {
    EventLoop real;
    EXPECT_THROW(real.advance(10), Error);
    EXPECT_THROW(loop.advance(-1), Error);
    EXPECT_EQ(real.manualClock(), nullptr);
}

TEST_F(ManualLoopTest, RealTimeTimersRunWhileTheManualClockStandsStill) {
    loop.setRealTimeout(20, record("real"));
    loop.setTimeout(20, record("clock"));
    ASSERT_TRUE(loop.runUntil([&] { return !fired.empty(); }, 5000));
    EXPECT_EQ(fired, (Fired{{0, "real"}}));
    EXPECT_FALSE(loop.runUntil([] { return false; }, 30));
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(ManualLoopTest, WallClockFollowsTheManualClock) {
    ManualClock& clock = *loop.manualClock();
    clock.setWallTime(1000000.0);
    loop.advance(250);
    EXPECT_DOUBLE_EQ(loop.wallTimeMs(), 1000250.0);
    EXPECT_THROW(clock.setNow(0), Error);
}

TEST(EventLoopFdTest, ReadableDescriptorIsReportedUntilUnwatched) {
    EventLoop loop{std::make_shared<ManualClock>(), 1};
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::string got;
    WatchHandle watch;
    watch = loop.watchFd(fds[0], FdReadable, [&](int fd, unsigned events) {
        ASSERT_TRUE(events & FdReadable);
        char buf[16];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        got.append(buf, static_cast<std::size_t>(n));
        if (got == "xy") loop.unwatchFd(watch);
    });
    EXPECT_FALSE(loop.runUntil([&] { return !got.empty(); }, 20));
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    ASSERT_TRUE(loop.runUntil([&] { return got == "x"; }, 5000));
    ASSERT_EQ(::write(fds[1], "y", 1), 1);
    ASSERT_TRUE(loop.runUntil([&] { return got == "xy"; }, 5000));
    ASSERT_EQ(::write(fds[1], "z", 1), 1);
    loop.runOnce(20);
    EXPECT_EQ(got, "xy");
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(EventLoopRealClockTest, RunStopsWhenACallbackSaysStop) {
    EventLoop loop;
    int ticks = 0;
    loop.setInterval(5, [&] {
        if (++ticks == 3) loop.stop();
    });
    loop.run();
    EXPECT_EQ(ticks, 3);
    loop.runFrames(2);
    EXPECT_GE(loop.frameCount(), 2u);
}

TEST(EventLoopRuntimeTest, TheLoopBelongsToItsRuntime) {
    Runtime a;
    EventLoop& first = EventLoop::of(a);
    EXPECT_EQ(&EventLoop::of(a), &first);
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

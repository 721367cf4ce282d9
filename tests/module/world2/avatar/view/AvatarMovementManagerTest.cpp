#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "module/world2/avatar/view/AvatarMovementManager.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

using platform::EventLoop;
using platform::ManualClock;

// Records what the manager asks of its members into one shared log, in call order.
struct Log {
    std::vector<std::string> lines;
};

class FakeClip : public AvatarMovementManager::Clip {
public:
    FakeClip(Log& log, std::string name, double counter) : log_(log), name_(std::move(name)), counter_(counter) {}
    double mcFrameCounter() const override { return counter_; }
    void setMcFrameCounter(double time) override { counter_ = time; }
    void nextFrame() override {
        log_.lines.push_back(name_ + " step");
        steps.push_back(now ? *now : -1);
        if (onStep) onStep();
    }
    void stopShadow() override { log_.lines.push_back(name_ + " stopShadow"); }

    const double* now = nullptr;
    std::vector<double> steps;
    std::function<void()> onStep;

private:
    Log& log_;
    std::string name_;
    double counter_;
};

class FakeWalker : public AvatarMovementManager::Walker {
public:
    explicit FakeWalker(Log& log) : log_(log) {}
    void updateAvatarScreenPosition() override { log_.lines.push_back("walk"); }

private:
    Log& log_;
};

class FakeIdler : public AvatarMovementManager::Idler {
public:
    FakeIdler(Log& log, double idleTime) : log_(log), idleTime_(idleTime) {}
    double idleTime() const override { return idleTime_; }
    void initIdleMode() override {
        log_.lines.push_back("idle");
        idleTime_ += 1000;
    }

private:
    Log& log_;
    double idleTime_;
};

class AvatarMovementManagerTest : public testing::CoreTest {
protected:
    AvatarMovementManagerTest() {
        EventLoop::install(runtime, loop);
        loop->setFrameRate(20);  // frames 50 ms apart
    }
    // One frame at a given time, as the frame handler would run it.
    void frameAt(double t) {
        now = t;
        manager->onFrame(t);
    }

    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 3);
    std::shared_ptr<AvatarMovementManager> manager = std::make_shared<AvatarMovementManager>();
    Log log;
    double now = 0;
};

// A clip steps once its last step is 65 ms or more behind, at most once per frame, and never
// catches up; a clip without a time never steps.
TEST_F(AvatarMovementManagerTest, ClipsStepAtTheFrameIntervalWithoutCatchingUp) {
    struct Case {
        const char* name;
        double firstTime;
        std::vector<double> frames;
        std::vector<double> steps;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"frames 50 ms apart: every second frame", 0, {50, 100, 150, 200, 250, 300, 350}, {100, 200, 300}},
        {"first step one interval after the time given", 1000, {1050, 1064, 1065, 1100, 1129, 1130}, {1065, 1130}},
        {"a time of 0 steps on the next frame", 0, {500, 530, 565}, {500, 565}},
        {"a late frame: the next step is due an interval after it", 0, {65, 400, 420, 465}, {65, 400, 465}},
        {"an unset time never steps", nan, {100, 1000, 100000}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = std::make_shared<FakeClip>(log, "clip", c.firstTime);
        clip->now = &now;
        manager->registerMC(clip);
        for (double t : c.frames) frameAt(t);
        EXPECT_EQ(clip->steps, c.steps);
        if (!std::isnan(c.firstTime) && !c.steps.empty()) {
            EXPECT_EQ(clip->mcFrameCounter(), c.steps.back());
        }
        manager->unregisterMC(clip);
    }
}

// The per-frame handler goes through the room context's facade and the loop's clock.
TEST_F(AvatarMovementManagerTest, TheRoomContextsFramesDriveItUntilDisposed) {
    auto clip = std::make_shared<FakeClip>(log, "clip", loop->getTimer());
    const auto start = loop->getTimer();
    auto room = facade->createContext(Text("com.kalvo.world::Room1-7"), Text(), {manager});
    EXPECT_EQ(room->retrieveProxy(Text("AvatarMovementManager")), manager);
    manager->registerMC(clip);
    std::vector<int32_t> stepTimes;
    clip->onStep = [&] { stepTimes.push_back(loop->getTimer() - start); };
    loop->runFrames(7);
    // The loop's first frame comes one interval in: frames at 50 ... 350 step at 100, 200, 300.
    EXPECT_EQ(stepTimes, (std::vector<int32_t>{100, 200, 300}));
    room->deleteContext();
    loop->runFrames(4);
    EXPECT_EQ(stepTimes.size(), 3u);
}

TEST_F(AvatarMovementManagerTest, MembersAreListedOnceInOrderAndLetGoOf) {
    auto a = std::make_shared<FakeClip>(log, "a", 0);
    auto b = std::make_shared<FakeClip>(log, "b", 0);
    auto never = std::make_shared<FakeClip>(log, "never", 0);
    auto walker = std::make_shared<FakeWalker>(log);
    auto idler = std::make_shared<FakeIdler>(log, 200);
    manager->registerMC(a);
    manager->registerMC(b);
    manager->registerMC(a);  // once only
    manager->registerWalkAction(walker);
    manager->registerWalkAction(walker);
    manager->registerIdleAction(idler);
    manager->registerIdleAction(idler);

    frameAt(100);  // clips step, the walker moves, the idler is not due
    frameAt(130);  // the walker moves on every frame, the clips are not due
    frameAt(200);  // idle time equal to now: not yet
    frameAt(201);  // past it: woken, and its next time is later
    frameAt(202);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a step", "b step", "walk", "walk", "a step", "b step", "walk",
                                                   "walk", "idle", "walk"}));

    // Registered twice, unregistered once: gone. Unregistering always ends the clip's shadow.
    log.lines.clear();
    manager->unregisterMC(a);
    manager->unregisterMC(never);
    manager->unregisterWalkAction(walker);
    manager->unregisterIdleAction(idler);
    frameAt(1500);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a stopShadow", "never stopShadow", "b step"}));

    // A member that is gone is skipped; the manager owns nothing.
    log.lines.clear();
    b.reset();
    frameAt(3000);
    EXPECT_TRUE(log.lines.empty());
}

// A member may let go of another during the frame: the one removed is not called afterwards.
TEST_F(AvatarMovementManagerTest, AClipUnregisteredDuringTheFrameIsNotStepped) {
    auto first = std::make_shared<FakeClip>(log, "first", 0);
    auto second = std::make_shared<FakeClip>(log, "second", 0);
    auto walker = std::make_shared<FakeWalker>(log);
    first->onStep = [&] {
        manager->unregisterMC(second);
        manager->unregisterWalkAction(walker);
    };
    manager->registerMC(first);
    manager->registerMC(second);
    manager->registerWalkAction(walker);
    frameAt(100);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"first step", "second stopShadow"}));
    manager->dispose();
    frameAt(1000);
    EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
}  // namespace kalvo

/*
 * Runs TickProvider's timers on a manual clock and compares the events their states raise. A test
 * registers a timer through the provider's stub, lets a Heard follow the returned state, and then
 * moves time with loop->advance, so no test waits for real seconds. Events are collected in the
 * order they come, which lets one comparison cover ticks, the end and unregistering together. The
 * last test needs no fixture and looks at the event class alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/utils/TickEvent.h"
#include "core/utils/TickProvider.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

// What a state raised, as "TICK 4" (with its count) or "DONE" / "UNREGISTERED".
struct Heard {
    std::vector<std::string> events;
    std::vector<Subscription> subscriptions;
    // The listeners capture this, so a Heard has to stay at its address once it follows a state.
    // One Heard may follow several states; their events then share one list.
    void follow(const std::shared_ptr<ITickState>& state) {
        for (std::string_view type : {TickEvent::TICK, TickEvent::DONE, TickEvent::UNREGISTERED})
            subscriptions.push_back(state->addEventListener(Text(type), [this](Event& e) {
                auto& tick = dynamic_cast<TickEvent&>(e);
                // Cuts off the 10 characters of "TickEvent.", so "TickEvent.DONE" is noted as
                // "DONE".
                std::string name(tick.type().view().substr(10));
                if (name == "TICK") name += " " + std::to_string(static_cast<int>(tick.state()->currentSeconds()));
                events.push_back(name);
            }));
    }
};

class TickProviderTest : public testing::CoreTest {
protected:
    TickProviderTest() {
        // Makes the manual loop the runtime's loop, so that loop->advance is what moves the
        // provider's timers.
        EventLoop::install(runtime, loop);
        registerCoreTypeBridges(TypeBridges::of(runtime));
        facade->createContext(Text(TickProvider::CONTEXT), Text(), {}, {provider});
    }
    ITickProvider::Stub ticks() { return Contexts::get(TickProvider::CONTEXT)->as<ITickProvider>(); }

    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 1);
    std::shared_ptr<TickProvider> provider = std::make_shared<TickProvider>();
};

TEST_F(TickProviderTest, ATargetTimerTicksOnceASecondThenIsDoneOnceAndCanRestart) {
    // Counts from 5 down to 0 in steps of 1; the direction follows from the target lying below the
    // start.
    auto state = ticks().registerTargetTimer(Value(Text("me")), 5, 0, 1u, Value(Text("cool-down")));
    Heard heard;
    heard.follow(state);
    EXPECT_EQ(state->startSeconds(), 5);
    EXPECT_EQ(state->direction(), TickDirection::DOWN());
    EXPECT_EQ(state->data().asText(), "cool-down");
    // The first tick comes after a full second and already carries 4. The start value itself is
    // not raised as a tick.
    loop->advance(999);
    EXPECT_TRUE(heard.events.empty());
    loop->advance(1);
    EXPECT_EQ(heard.events, std::vector<std::string>{"TICK 4"});
    EXPECT_FALSE(state->isDone());
    // Ten seconds pass but four ticks are left to the target. The remaining time raises nothing
    // after the one DONE.
    loop->advance(10000);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"TICK 4", "TICK 3", "TICK 2", "TICK 1", "TICK 0", "DONE"}));
    EXPECT_TRUE(state->isDone());
    EXPECT_EQ(state->currentSeconds(), 0);

    heard.events.clear();
    // A restart with seconds changes startSeconds, but the number given at registration is kept
    // for a later restart without an argument.
    state->restart(3);
    EXPECT_FALSE(state->isDone());
    EXPECT_EQ(state->startSeconds(), 3);
    loop->advance(5000);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"TICK 2", "TICK 1", "TICK 0", "DONE"}));
    // Without seconds it counts again from those it was registered with.
    heard.events.clear();
    state->restart();
    EXPECT_EQ(state->currentSeconds(), 5);
}

TEST_F(TickProviderTest, StepsNeverPassTheTargetAndEndlessTimersRunOn) {
    // Steps of 2 towards 5 would go 2, 4, 6; the last is held at 5 and followed by DONE. The
    // fourth second of the advance below adds nothing.
    auto up = ticks().registerTargetTimer(Value(1), 0, 5, 2u);
    Heard upHeard;
    upHeard.follow(up);
    auto endless = ticks().registerEndlessTimer(Value(1), 10);
    Heard endlessHeard;
    endlessHeard.follow(endless);
    loop->advance(4000);
    EXPECT_EQ(upHeard.events, (std::vector<std::string>{"TICK 2", "TICK 4", "TICK 5", "DONE"}));
    EXPECT_EQ(endless->direction(), TickDirection::UP());
    EXPECT_EQ(endless->currentSeconds(), 14);
    EXPECT_FALSE(endless->isDone());
}

TEST_F(TickProviderTest, UnregisteringARegistreeRaisesUnregisteredOnEachOfItsStates) {
    auto mine1 = ticks().registerTargetTimer(Value(Text("me")), 5, 0);
    auto mine2 = ticks().registerEndlessTimer(Value(Text("me")));
    auto other = ticks().registerEndlessTimer(Value(Text("other")));
    Heard h1, h2, hOther;
    h1.follow(mine1);
    h2.follow(mine2);
    hOther.follow(other);
    // The registree is found by its content: each call passes a newly made Text "me", not the one
    // used to register.
    EXPECT_EQ(ticks().getStatesByRegistee(Value(Text("me")))->length(), 2u);

    ticks().unregisterAllStatesByRegistee(Value(Text("me")));
    EXPECT_EQ(h1.events, std::vector<std::string>{"UNREGISTERED"});
    EXPECT_EQ(h2.events, std::vector<std::string>{"UNREGISTERED"});
    EXPECT_EQ(ticks().getStatesByRegistee(Value(Text("me")))->length(), 0u);
    loop->advance(2000);
    EXPECT_EQ(h1.events.size(), 1u) << "an unregistered state no longer ticks";
    EXPECT_EQ(hOther.events, (std::vector<std::string>{"TICK 1", "TICK 2"}));

    ticks().unregisterState(other);
    EXPECT_EQ(hOther.events.back(), "UNREGISTERED");
    // The count of 3 below is two ticks and one UNREGISTERED, so the second call added none.
    ticks().unregisterState(other);  // a second time: nothing more
    EXPECT_EQ(hOther.events.size(), 3u);
}

TEST_F(TickProviderTest, StatesLeavingOneByOneKeepTheOthersInTheOrderTheyCame) {
    std::vector<std::shared_ptr<ITickState>> states;
    // Each state starts at its index, which lets the start values tell later which states are left
    // and in what order.
    for (int i = 0; i < 6; ++i) states.push_back(ticks().registerEndlessTimer(Value(Text("me")), i));
    auto startsOfMine = [&] {
        std::vector<double> starts;
        const auto mine = ticks().getStatesByRegistee(Value(Text("me")));
        for (const Value& v : mine->items()) starts.push_back(v.as<ITickState>()->startSeconds());
        return starts;
    };
    // The first, a middle one and the last leave; a state left already is ignored.
    for (int i : {0, 3, 5, 3}) ticks().unregisterState(states[i]);
    EXPECT_EQ(startsOfMine(), (std::vector<double>{1, 2, 4}));
    auto late = ticks().registerEndlessTimer(Value(Text("me")), 9);
    EXPECT_EQ(startsOfMine(), (std::vector<double>{1, 2, 4, 9}));
    // Sized up front, because growing the vector after follow would move the elements the
    // listeners point to.
    std::vector<Heard> heard(2);
    heard[0].follow(states[0]);
    heard[1].follow(states[1]);
    // Disposing the provider unregisters the states still in it, so states[1] hears of it and
    // states[0], gone before, does not.
    provider->dispose();
    EXPECT_TRUE(heard[0].events.empty()) << "a state that left is not told again";
    EXPECT_EQ(heard[1].events, std::vector<std::string>{"UNREGISTERED"});
    EXPECT_EQ(startsOfMine(), std::vector<double>{});
    // Unregistering after the end finds nothing and raises nothing.
    ticks().unregisterState(late);
}

TEST(TickEventTest, ACloneCarriesTheSameTypeStateAndFlags) {
    Runtime runtime;
    auto provider = std::make_shared<TickProvider>();
    auto state = provider->registerEndlessTimer(Value(1));
    TickEvent event(Text(TickEvent::DONE), state, true, true);
    // The cast gives null if clone returned an event of another class, which the assertion catches
    // before copy is used.
    auto copy = std::dynamic_pointer_cast<TickEvent>(event.clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type(), "TickEvent.DONE");
    // The copy refers to the same state object, not to a copy of it.
    EXPECT_EQ(copy->state(), state);
    EXPECT_TRUE(copy->bubbles());
    EXPECT_TRUE(copy->cancelable());
    provider->dispose();
}

}  // namespace
}  // namespace kalvo

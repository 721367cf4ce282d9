/*
 * Checks the countdown that raises a client's help count between server reports, on a clock moved
 * by hand. Each test builds a HelpInfo as the server would send it, hands it to a HelpsTimer and
 * advances the loop; the timer registers its countdown with the TickProvider and writes the
 * client-side count and seconds back into the same HelpInfo. Some tests take the provider's
 * context away to cover shutdown and early sign-on.
 */
#include <gtest/gtest.h>

#include <memory>

#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/utils/TickProvider.h"
#include "domain/Shared.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "module/user/HelpsTimer.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

// In seconds, like clientSecondsTillNextIncrement. The loop advances in milliseconds, hence the
// factor kSecond in the tests.
constexpr int64_t kInterval = HelpConfig::INCREMENT_INTERVAL;
constexpr int64_t kSecond = 1000;

class HelpsTimerTest : public testing::CoreTest {
protected:
    HelpsTimerTest() {
        EventLoop::install(runtime, loop);
        registerCoreTypeBridges(TypeBridges::of(runtime));
        facade->createContext(Text(TickProvider::CONTEXT), Text(), {}, {provider});
    }
    // lastIncrementDelta is the number of seconds already gone since the last increment: with 100,
    // kInterval - 100 seconds remain.
    static std::shared_ptr<HelpInfo> help(int count, int maxCount, double lastIncrementDelta, int addPerUpdate = 1) {
        auto info = std::make_shared<HelpInfo>();
        info->setCount(count);
        info->setMaxCount(maxCount);
        info->setLastIncrementDelta(lastIncrementDelta);
        info->setAddPerUpdate(addPerUpdate);
        return info;
    }
    // Counts what the timer registered with the provider now held in the member, so a test that
    // replaces the provider has to assign it there.
    size_t countdowns(const std::shared_ptr<HelpsTimer>& timer) {
        return provider->getStatesByRegistee(Value(std::static_pointer_cast<Object>(timer)))->length();
    }

    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 1);
    std::shared_ptr<TickProvider> provider = std::make_shared<TickProvider>();
};

TEST_F(HelpsTimerTest, CountsFromTheServersDeltaThenFullIntervalsUntilFull) {
    // The delta of 100 used here has to leave some time in the first interval.
    static_assert(kInterval > 100);
    auto info = help(3, 5, 100);
    auto timer = HelpsTimer::create(info);
    EXPECT_EQ(info->clientCount(), 3);
    EXPECT_EQ(info->clientSecondsTillNextIncrement(), kInterval - 100);
    EXPECT_EQ(countdowns(timer), 1u);

    loop->advance(kSecond);
    EXPECT_EQ(info->clientSecondsTillNextIncrement(), kInterval - 101);
    // Stops 1 ms before the increment: the count must still be 3. The next millisecond makes it 4
    // and starts a full interval.
    loop->advance((kInterval - 101) * kSecond - 1);
    EXPECT_EQ(info->clientCount(), 3);
    loop->advance(1);
    EXPECT_EQ(info->clientCount(), 4);
    EXPECT_EQ(info->clientSecondsTillNextIncrement(), kInterval);

    loop->advance(kInterval * kSecond);
    EXPECT_EQ(info->clientCount(), 5);
    // Full: the seconds stay where the last countdown left them and nothing counts any more.
    EXPECT_EQ(info->clientSecondsTillNextIncrement(), 0);
    loop->advance(3 * kInterval * kSecond);
    EXPECT_EQ(info->clientCount(), 5);
    timer->dispose();
}

TEST_F(HelpsTimerTest, AnIncrementPastTheMaximumIsCappedAndAFullCounterRunsNoCountdown) {
    auto capped = help(4, 5, 0, 3);
    auto timer = HelpsTimer::create(capped);
    loop->advance(kInterval * kSecond);
    // 4 + 3 would be 7; the maximum of 5 holds.
    EXPECT_EQ(capped->clientCount(), 5);
    loop->advance(2 * kInterval * kSecond);
    EXPECT_EQ(capped->clientCount(), 5);
    timer->dispose();

    auto full = help(5, 5, 30);
    // A leftover value, to show that create() resets the seconds to 0 for a full counter instead
    // of leaving 12 or counting from the delta of 30.
    full->setClientSecondsTillNextIncrement(12);
    auto fullTimer = HelpsTimer::create(full);
    EXPECT_EQ(full->clientSecondsTillNextIncrement(), 0);
    EXPECT_EQ(countdowns(fullTimer), 0u);
    fullTimer->dispose();
}

TEST_F(HelpsTimerTest, ARestartFollowsTheServerAndDisposeStopsForGood) {
    auto info = help(1, 5, 0);
    auto timer = HelpsTimer::create(info);
    loop->advance(kInterval * kSecond);
    EXPECT_EQ(info->clientCount(), 2);
    info->setClientCount(0);  // spent locally

    info->setCount(3);
    // All but 10 seconds of the interval are gone, so 10 remain. The restart also replaces the
    // local count of 0 with the server's 3.
    info->setLastIncrementDelta(kInterval - 10);
    timer->restartByUpdatedHelpInfo();
    EXPECT_EQ(info->clientCount(), 3);
    EXPECT_EQ(info->clientSecondsTillNextIncrement(), 10);
    EXPECT_EQ(countdowns(timer), 1u);  // the old countdown went
    loop->advance(10 * kSecond);
    EXPECT_EQ(info->clientCount(), 4);

    timer->dispose();
    EXPECT_EQ(countdowns(timer), 0u);
    // Disposal clears the seconds and lets go of the help info but leaves the count reached, 4, as
    // it is.
    EXPECT_EQ(info->clientSecondsTillNextIncrement(), 0);
    EXPECT_EQ(timer->helpInfo(), nullptr);
    loop->advance(3 * kInterval * kSecond);
    EXPECT_EQ(info->clientCount(), 4);
    timer->restartByUpdatedHelpInfo();  // after disposal: nothing
    EXPECT_EQ(countdowns(timer), 0u);
}

TEST_F(HelpsTimerTest, WithoutATickProviderTheCounterFollowsTheServerAndDisposalStaysQuiet) {
    auto info = help(1, 5, 0);
    auto timer = HelpsTimer::create(info);
    facade->deleteContext(Text(TickProvider::CONTEXT));  // shutdown takes it first
    EXPECT_NO_THROW(timer->dispose());

    auto late = HelpsTimer::create(help(2, 5, 0));
    // The server's count is taken over even though no countdown can start. The info is read
    // through the timer, so this has to come before dispose(), which drops it.
    EXPECT_EQ(late->helpInfo()->clientCount(), 2);
    loop->advance(2 * kInterval * kSecond);
    EXPECT_EQ(late->helpInfo()->clientCount(), 2);
    EXPECT_NO_THROW(late->dispose());
}

// At sign-on the tick provider may not be up yet: the countdown starts when it comes, less the
// seconds waited; a timer stopped or restarted meanwhile counts down once, or not at all.
TEST_F(HelpsTimerTest, ATimerStartedBeforeTheTickProviderCountsDownOnceItIsUp) {
    facade->deleteContext(Text(TickProvider::CONTEXT));
    auto info = help(3, 5, 100);
    auto timer = HelpsTimer::create(info);
    auto restarted = HelpsTimer::create(help(1, 5, 0));
    // Both create() and this restart come before the provider is up, yet only one countdown may
    // start once it is.
    restarted->restartByUpdatedHelpInfo();
    auto disposed = HelpsTimer::create(help(1, 5, 0));
    disposed->dispose();
    // The wait counts as elapsed time: 100 seconds from the server and 5 here leave kInterval -
    // 105.
    loop->advance(5 * kSecond);

    provider = std::make_shared<TickProvider>();
    facade->createContext(Text(TickProvider::CONTEXT), Text(), {}, {provider});
    EXPECT_EQ(countdowns(timer), 1u);
    EXPECT_EQ(countdowns(restarted), 1u);
    EXPECT_EQ(countdowns(disposed), 0u);
    EXPECT_EQ(info->clientSecondsTillNextIncrement(), kInterval - 105);
    loop->advance((kInterval - 105) * kSecond);
    EXPECT_EQ(info->clientCount(), 4);
    EXPECT_EQ(info->clientSecondsTillNextIncrement(), kInterval);
}

}  // namespace
}  // namespace kalvo

// The cool-down store over the test world's profile service, on a fake clock: one shared wait per
// type, the server's entries merged with the client's own, countdowns that expire, restart and end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/utils/ITickState.h"
#include "core/utils/TickEvent.h"
#include "core/utils/TickProvider.h"
#include "domain/Shared.gen.h"
#include "domain/profile/Friends.gen.h"
#include "module/friends/controller/CooldownController.h"
#include "platform/value/Dictionary.h"
#include "runtime/context/Contexts.h"
#include "support/client/ProfileCacheTest.h"

namespace kalvo::friendstest {
namespace {

// The fixture's session signs on as nobody: the world knows its calls as those of caller 0.
constexpr int32_t kCaller = 0;

// Ticks and store are member initializers, so both exist before the constructor body hands them to
// their contexts. The stub can be fetched once the cool-down context stands, which is why it is an
// optional filled in last. Tests call through that stub and use the store object itself as the key
// for looking up registered countdowns.
class CooldownStoreTest : public profiletest::ProfileCacheTest {
protected:
    CooldownStoreTest() {
        facade->createContext(Text(TickProvider::CONTEXT), Text(), {}, {ticks});
        facade->createContext(Text(contexts::Cooldown), Text(), {}, {store});
        cooldowns = Contexts::get(contexts::Cooldown)->as<ICooldown>();
    }
    // The count is not split by cool-down type, so a test that queries two types sees the requests
    // of both added together.
    int requests() const { return world.callCount("ProfileService", "getCooldownEntries"); }
    // Events raised on a countdown, by type.
    std::shared_ptr<std::vector<std::string>> watch(const std::shared_ptr<ITickState>& state) {
        // The listeners hold the vector by shared pointer, so a late event still has somewhere to
        // go after the test has dropped its own copy.
        auto seen = std::make_shared<std::vector<std::string>>();
        for (const char* type : {CooldownController::CHANGE.data(), CooldownController::COMPLETE.data()})
            subs.push_back(
                state->addEventListener(Text(type), [seen, type](platform::Event&) { seen->push_back(type); }));
        return seen;
    }
    // Time moves in single steps of 1000, so tick(5) gives the countdowns five separate beats and
    // not one jump of 5000.
    void tick(int seconds) {
        for (int i = 0; i < seconds; ++i) loop->advance(1000);
    }
    // One provider serves the whole test, so the number of states registered under the store shows
    // whether countdowns are left behind.
    std::shared_ptr<TickProvider> ticks = std::make_shared<TickProvider>();
    std::shared_ptr<CooldownController> store = std::make_shared<CooldownController>();
    std::optional<ICooldown::Stub> cooldowns;
    std::vector<Subscription> subs;
    const std::shared_ptr<CooldownType>& HELP = CooldownType::HELP;
};

// Both queries run before any reply is in, so each ends in a wait. The reply then has to release
// both listeners from a single request, after which the same queries return values.
TEST_F(CooldownStoreTest, TheFirstQueriesShareOneWaitAndOneRequestAndTheReplyAnswersThemWithTheTable) {
    profiles.setCooldownEntries(kCaller, "HELP", {{"1002", 30}, {"1003", 5}});
    auto first = pendingOf([&] { cooldowns->isInCooldown(Text("1002"), HELP); });
    auto second = pendingOf([&] { cooldowns->getCooldownTickStates(HELP); });
    ASSERT_TRUE(first && second);
    // Two different queries of one type must raise the very same wait object, not two that merely
    // carry the same message.
    EXPECT_TRUE(first->sameAs(*second));
    EXPECT_EQ(first->message().str(), "data not yet loaded");
    auto a = listen(*first);
    auto b = listen(*second);
    ASSERT_TRUE(wait([&] { return !a->events.empty() && !b->events.empty(); }));
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(a->events, std::vector<std::string>{"result"});
    auto table = cooldowns->getCooldownTickStates(HELP);
    // Shared pointers compare by identity here: the event delivers the store's own table, the one
    // later queries return, and not a copy of it.
    EXPECT_EQ(a->record.as<Dictionary>(), table);
    EXPECT_EQ(table->size(), 2u);
    // Answered at once from now on.
    EXPECT_TRUE(cooldowns->isInCooldown(Text("1002"), HELP));
    EXPECT_FALSE(cooldowns->isInCooldown(Text("1004"), HELP));
    EXPECT_EQ(cooldowns->getCooldownTickState(Text("1002"), HELP)->currentSeconds(), 30);
    EXPECT_EQ(requests(), 1);
    // Another type is its own: an empty reply makes an empty table.
    auto other = pendingOf([&] { cooldowns->isInCooldown(Text("1002"), CooldownType::GROUP_INVITE); });
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->sameAs(*first));
    auto c = listen(*other);
    ASSERT_TRUE(wait([&] { return !c->events.empty(); }));
    EXPECT_FALSE(cooldowns->isInCooldown(Text("1002"), CooldownType::GROUP_INVITE));
    // Once a type is loaded, a member without an entry gives null here and false above. Neither
    // raises another wait.
    EXPECT_EQ(cooldowns->getCooldownTickState(Text("1002"), CooldownType::GROUP_INVITE), nullptr);
}

// For 1002 the server's 50 replaces the client's full duration. 1005 is missing from the reply and
// must survive the merge with its own 60 seconds.
TEST_F(CooldownStoreTest, AnEntryAddedBeforeTheLoadAnswersAtOnceAndTheServersEntryReplacesItWithChange) {
    profiles.setCooldownEntries(kCaller, "STREAM_COMMENT", {{"1002", 50}});
    cooldowns->addToCooldown(Text("1002"), CooldownType::STREAM_COMMENT);
    cooldowns->addToCooldown(Text("1005"), CooldownType::STREAM_COMMENT);
    EXPECT_TRUE(cooldowns->isInCooldown(Text("1002"), CooldownType::STREAM_COMMENT));
    auto own = cooldowns->getCooldownTickState(Text("1002"), CooldownType::STREAM_COMMENT);
    EXPECT_EQ(own->currentSeconds(), CooldownDuration::STREAM_COMMENT);
    auto seen = watch(own);
    // No call above ends in a wait, so there is nothing to listen on. The request count and the
    // change event on the watched countdown tell that the reply was merged.
    ASSERT_TRUE(wait([&] { return requests() == 1 && !seen->empty(); }));
    EXPECT_EQ(*seen, std::vector<std::string>{"change"});
    EXPECT_EQ(cooldowns->getCooldownTickState(Text("1002"), CooldownType::STREAM_COMMENT)->currentSeconds(), 50);
    EXPECT_EQ(cooldowns->getCooldownTickState(Text("1005"), CooldownType::STREAM_COMMENT)->currentSeconds(), 60);
}

// Follows one entry through its whole life: loaded with 2 seconds, expired, added again at full
// duration, then restarted while still running.
TEST_F(CooldownStoreTest, ACountdownLeavesTheTableThenCompletesAndARestartOnlyChanges) {
    profiles.setCooldownEntries(kCaller, "HELP", {{"1002", 2}});
    auto waiting = pendingOf([&] { cooldowns->getCooldownTickStates(HELP); });
    auto heard = listen(*waiting);
    ASSERT_TRUE(wait([&] { return !heard->events.empty(); }));
    auto table = cooldowns->getCooldownTickStates(HELP);
    auto state = cooldowns->getCooldownTickState(Text("1002"), HELP);
    bool goneAtComplete = false;
    // The table is looked up inside the listener because a check after the tick could not tell
    // whether the entry went before or after the event.
    subs.push_back(state->addEventListener(Text(CooldownController::COMPLETE), [&](platform::Event&) {
        goneAtComplete = table->find(Value(Text("1002"))) == nullptr;
    }));
    auto seen = watch(state);
    tick(1);
    EXPECT_TRUE(cooldowns->isInCooldown(Text("1002"), HELP));
    // Together with the first tick this makes three seconds for a two-second entry, so the beat
    // after the end is covered too and must not raise a second complete.
    tick(2);
    // The list holds complete alone: counting down from second to second raises no change event.
    EXPECT_EQ(*seen, std::vector<std::string>{"complete"});
    EXPECT_TRUE(goneAtComplete);
    EXPECT_FALSE(cooldowns->isInCooldown(Text("1002"), HELP));
    // An expired countdown must also leave the tick provider, or it would go on being ticked.
    // After the entry is added again the count below is 1, even with the restart.
    EXPECT_EQ(ticks->getStatesByRegistee(Value(std::static_pointer_cast<Object>(store)))->length(), 0u);
    // Added again: the held table sees it appear at the full duration; a restart changes it.
    cooldowns->addToCooldown(Text("1002"), HELP);
    ASSERT_NE(table->find(Value(Text("1002"))), nullptr);
    // The countdown is fetched anew, since the earlier state belongs to the run that has
    // completed.
    auto again = cooldowns->getCooldownTickState(Text("1002"), HELP);
    EXPECT_EQ(again->currentSeconds(), CooldownDuration::HELP);
    auto seenAgain = watch(again);
    tick(5);
    cooldowns->addToCooldown(Text("1002"), HELP);
    // The listener sits on the state fetched before the restart and still hears it, so a restart
    // resets the running countdown in place.
    EXPECT_EQ(*seenAgain, std::vector<std::string>{"change"});
    EXPECT_EQ(cooldowns->getCooldownTickState(Text("1002"), HELP)->currentSeconds(), CooldownDuration::HELP);
    EXPECT_EQ(ticks->getStatesByRegistee(Value(std::static_pointer_cast<Object>(store)))->length(), 1u);
    // Neither the expiry nor the two additions ask the server again; the table loaded at the start
    // stays in use.
    EXPECT_EQ(requests(), 1);
}

// The two waiters come from different queries but share one request, so the one fault has to reach
// both of them.
TEST_F(CooldownStoreTest, AFaultReachesEveryWaiterAndTheNextQueryAsksAgain) {
    profiles.setCooldownEntriesFailing(true);
    auto first = pendingOf([&] { cooldowns->isInCooldown(Text("1002"), HELP); });
    auto second = pendingOf([&] { cooldowns->getCooldownTickState(Text("1002"), HELP); });
    auto a = listen(*first);
    auto b = listen(*second);
    ASSERT_TRUE(wait([&] { return !a->events.empty() && !b->events.empty(); }));
    EXPECT_EQ(a->events, std::vector<std::string>{"Server.Error"});
    EXPECT_EQ(b->events, std::vector<std::string>{"Server.Error"});
    profiles.setCooldownEntriesFailing(false);
    // A new wait shows that the fault was not kept as an answer. Requests then total two: one for
    // both failed waiters and one for the retry, which gets a result even though no entries were
    // set.
    auto next = pendingOf([&] { cooldowns->isInCooldown(Text("1002"), HELP); });
    ASSERT_TRUE(next);
    auto again = listen(*next);
    ASSERT_TRUE(wait([&] { return !again->events.empty(); }));
    EXPECT_EQ(again->events, std::vector<std::string>{"result"});
    EXPECT_EQ(requests(), 2);
}

// Three countdowns run under one registrant, and one of them is watched for complete, change and
// its unregistering.
TEST_F(CooldownStoreTest, DisposalEndsEveryCountdownInOneCallWithoutCompleteOrChange) {
    for (const char* id : {"1002", "1003", "1004"}) cooldowns->addToCooldown(Text(id), HELP);
    auto state = cooldowns->getCooldownTickState(Text("1003"), HELP);
    auto seen = watch(state);
    int unregistered = 0;
    subs.push_back(state->addEventListener(Text(TickEvent::UNREGISTERED), [&](platform::Event&) { ++unregistered; }));
    // The fixture still holds the store after its context is deleted, so the same key can be used
    // before and after: 3 states, then 0.
    const Value registrant(std::static_pointer_cast<Object>(store));
    EXPECT_EQ(ticks->getStatesByRegistee(registrant)->length(), 3u);
    facade->deleteContext(Text(contexts::Cooldown));
    EXPECT_EQ(ticks->getStatesByRegistee(registrant)->length(), 0u);
    EXPECT_EQ(unregistered, 1);
    // Listeners must not take a disposal for an expiry, so the watched countdown stays silent
    // apart from its one unregistered event.
    EXPECT_TRUE(seen->empty());
}

}  // namespace
}  // namespace kalvo::friendstest

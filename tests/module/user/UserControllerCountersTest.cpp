/*
 * Checks how the user controller applies pushed counters and local changes to them: balances,
 * energy, dimes, group coins, home value and helps. Each test starts from the session fixture,
 * already signed on and with an empty log, and hands messages to the controller through push(),
 * which looks up the handler by type name. The effects are then read from the record, the profile
 * and the lines the recording neighbours wrote.
 */
#include <gtest/gtest.h>

#include <memory>

#include "domain/Messages.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/Friends.gen.h"
#include "module/user/SessionFixture.h"

namespace kalvo::sessiontest {
namespace {

// Each name has to match an entry in the controller's message table, since push() fails the test
// for a type without a handler.
constexpr const char* kTransient = "com.kalvo.service.room.message.TransientBalanceChanged";
constexpr const char* kEnergy = "com.kalvo.service.room.message.EnergyChangedMessage";
constexpr const char* kDimes = "com.kalvo.service.room.message.DimesBalanceChangedMessage";
constexpr const char* kGroupCoins = "com.kalvo.service.room.message.GroupCoinsBalanceChangedMessage";
constexpr const char* kHomeValue = "com.kalvo.service.room.message.HomeValueChangedMessage";
constexpr const char* kHelpInfo = "com.kalvo.service.room.message.HelpInfoChangedMessage";

std::shared_ptr<TransientBalance> transient(int32_t balance, int32_t rate, double tid) {
    auto b = std::make_shared<TransientBalance>();
    b->setBalance(balance);
    b->setRate(rate);
    b->setTid(tid);
    return b;
}

// Builds a message from one setter and a transaction id. V is deduced from both the setter and the
// value, so the two types must agree exactly: setHomeValue needs 2500.0, not 2500. The id has a
// type of its own because some messages are given whole numbers and others fractions.
template <class M, class V, class Id>
std::shared_ptr<M> change(void (M::*set)(V), V value, Id transactionId) {
    auto m = std::make_shared<M>();
    (m.get()->*set)(value);
    m->setTransactionId(transactionId);
    return m;
}

using CountersTest = SessionTest;

// The ids come as 5, 3, 5. Only a smaller id is turned away, so 100 at rate -2 survives id 3 and
// gives way to the second id 5.
TEST_F(CountersTest, ATransientBalanceAppliesUnlessOlderThanTheLastApplied) {
    push(kTransient, transient(100, -2, 5));
    EXPECT_EQ(record->storedBalance(), 100);
    EXPECT_EQ(record->rate(), -2);
    push(kTransient, transient(50, 0, 3));  // older: ignored
    EXPECT_EQ(record->storedBalance(), 100);
    EXPECT_EQ(record->rate(), -2);
    controller->updateTransientBalance(transient(70, 0, 5));  // the same id: the later wins
    EXPECT_EQ(record->storedBalance(), 70);
    EXPECT_EQ(record->rate(), 0);
}

TEST_F(CountersTest, TheNewestTransactionWinsAndAnOlderOneRestoresTheLastApplied) {
    // Group coins are kept in the membership, so the profile needs one before that message
    // arrives.
    auto membership = std::make_shared<MyGroupMemberInfo>();
    profile->setGroupMemberInfo(membership);
    auto own = std::make_shared<BaseProfileInfo>();
    own->setProfileId(static_cast<uint32_t>(kOwnId));
    cache->base[kOwnId] = own;

    // Energy 10 from message 7, a local decrement of 4, then message 5: 10 again.
    push(kEnergy, change(&EnergyChangedMessage::setEnergy, 10, 7));
    EXPECT_EQ(profile->energy(), 10);
    EXPECT_TRUE(logged("increment energy 10"));
    EXPECT_TRUE(controller->decrementEnergyDirectly(4));
    EXPECT_EQ(profile->energy(), 6);
    push(kEnergy, change(&EnergyChangedMessage::setEnergy, 3, 5));
    // The 3 from the older message is not taken. The 10 of message 7 is written again over the
    // local 6.
    EXPECT_EQ(profile->energy(), 10);

    push(kDimes, change(&DimesBalanceChangedMessage::setDimes, 40, 2));
    // An equal id is not enough here, unlike for the transient balance, so 40 stays until id 3
    // brings 41.
    push(kDimes, change(&DimesBalanceChangedMessage::setDimes, 99, 2));  // not newer
    EXPECT_EQ(profile->dimes(), 40);
    push(kDimes, change(&DimesBalanceChangedMessage::setDimes, 41, 3));
    EXPECT_EQ(profile->dimes(), 41);

    push(kGroupCoins, change(&GroupCoinsBalanceChangedMessage::setGroupCoins, 12, 1.5));
    push(kGroupCoins, change(&GroupCoinsBalanceChangedMessage::setGroupCoins, 1, 1.0));
    EXPECT_EQ(membership->groupCoins(), 12);

    push(kHomeValue, change(&HomeValueChangedMessage::setHomeValue, 2500.0, 9.0));
    push(kHomeValue, change(&HomeValueChangedMessage::setHomeValue, 10.0, 8.0));
    EXPECT_EQ(profile->homeValue(), 2500);
    EXPECT_EQ(own->homeValue(), 2500);  // the cached base profile follows
}

TEST_F(CountersTest, LocalChangesKeepBalancesAndCountersSound) {
    record->setBalance(330);
    controller->addToPendingBalanceDelta(-30);
    // The balance shown is the stored one plus the pending change: 330 - 30 = 300.
    EXPECT_EQ(record->balance(), 300);
    // The stored balance takes the change: shown 320, the change made 20.
    EXPECT_EQ(controller->manipulateBalance(20), 20);
    EXPECT_EQ(record->storedBalance(), 350);
    EXPECT_EQ(record->balance(), 320);
    // Never below 0; the result is the change actually shown.
    EXPECT_EQ(controller->manipulateBalance(-500), -320);
    // 350 - 500 would be -150, so the stored balance stops at 0. The balance shown falls from 320
    // to 0, hence the result -320 and not -500.
    EXPECT_EQ(record->storedBalance(), 0);
    EXPECT_EQ(controller->manipulateBalance(20), 0);  // pending -30 still hides it
    // 20 stored less 30 pending is shown as 0, as before, so the reported change is 0 although the
    // 20 is kept.
    EXPECT_EQ(record->storedBalance(), 20);

    controller->addToPendingDimesDelta(5);
    controller->addToPendingDimesDelta(-2);
    EXPECT_EQ(profile->pendingDimesDelta(), 3);

    profile->setEnergy(10);
    // A decrement is all or nothing: 11 out of 10 is refused and changes nothing, while exactly 10
    // goes through and leaves 0.
    EXPECT_FALSE(controller->decrementEnergyDirectly(11));
    EXPECT_EQ(profile->energy(), 10);
    EXPECT_TRUE(controller->decrementEnergyDirectly(10));
    EXPECT_EQ(profile->energy(), 0);

    // Helps follow the same rule, measured against the client-side count.
    profile->helpInfo()->setClientCount(1);
    EXPECT_FALSE(controller->decrementHelpsDirectly(2));
    EXPECT_EQ(profile->helpInfo()->clientCount(), 1);
    EXPECT_TRUE(controller->decrementHelpsDirectly(1));
    EXPECT_EQ(profile->helpInfo()->clientCount(), 0);
}

TEST_F(CountersTest, ItemsAndProgressArePassedOn) {
    auto item = std::make_shared<FunctionalItemIncrementedMessage>();
    item->setSku(Text("fertilizer"));
    item->setDelta(3);
    push("com.kalvo.service.room.message.FunctionalItemIncrementedMessage", item);
    auto spent = std::make_shared<FunctionalItemIncrementedMessage>();
    spent->setSku(Text("fertilizer"));
    spent->setDelta(-2);
    push("com.kalvo.service.room.message.FunctionalItemIncrementedMessage", spent);

    auto fame = std::make_shared<FamePointsChangedMessage>();
    fame->setFamePoints(120);
    push("com.kalvo.service.room.message.FamePointsChangedMessage", fame);
    auto social = std::make_shared<SocialPointsChangedMessage>();
    social->setSocialPoints(8);
    push("com.kalvo.service.room.message.SocialPointsChangedMessage", social);
    auto task = std::make_shared<TaskCompletedMessage>();
    task->setTrigger(Text("triggerEnterOwnRoom"));
    push("com.kalvo.service.room.message.TaskCompletedMessage", task);

    // A negative amount is a decrement, never a wrapped-around increment.
    EXPECT_EQ(log, (Log{"increment fertilizer 3", "decrement fertilizer 2", "handleFameChange 120",
                        "handleSocialPointsChange 8", "taskCompletedByServer triggerEnterOwnRoom"}));
}

TEST_F(CountersTest, AServerReportRestartsTheHelpTimerAndIncreasesAreReported) {
    auto sent = std::make_shared<HelpInfo>();
    sent->setCount(3);
    sent->setMaxCount(5);
    // 2 seconds short of a full interval, so the next increment is due 2 seconds after the push.
    sent->setLastIncrementDelta(HelpConfig::INCREMENT_INTERVAL - 2);
    sent->setAddPerUpdate(1);
    auto message = std::make_shared<HelpInfoChangedMessage>();
    message->setHelpInfo(sent);
    push(kHelpInfo, message);
    auto help = profile->helpInfo();
    EXPECT_EQ(help->count(), 3);
    EXPECT_EQ(help->clientCount(), 3);
    EXPECT_EQ(help->clientSecondsTillNextIncrement(), 2);
    // Each line gives the old value and then the new one; the fixture's empty HelpInfo starts from
    // 0.
    EXPECT_EQ(log, (Log{"handleMaxHelpsChange 0 5", "handleHelpsChange 0 3"}));

    log.clear();
    client.advance(2000);  // the timer adds one
    EXPECT_EQ(help->clientCount(), 4);
    // 4 - 2 leaves 2, the old value in the next report.
    EXPECT_TRUE(controller->decrementHelpsDirectly(2));  // a decrease is not reported
    EXPECT_EQ(log, (Log{"handleHelpsChange 3 4"}));

    // A lower maximum from the server is not reported; the client counter follows the server.
    log.clear();
    sent->setCount(5);
    sent->setMaxCount(5);
    push(kHelpInfo, message);
    // The count has reached the maximum, so no countdown runs although the delta sent would leave
    // 2 seconds.
    EXPECT_EQ(help->clientSecondsTillNextIncrement(), 0);
    // The old value is the client's 2, not the 3 the server reported last. The maximum is 5 as
    // before, so it adds no line.
    EXPECT_EQ(log, (Log{"handleHelpsChange 2 5"}));
}

}  // namespace
}  // namespace kalvo::sessiontest

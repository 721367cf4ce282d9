/*
 * Checks the rules that read an interactive object's settings and status: run time, reward list,
 * open helps, remaining seconds and what counts as a status change. The settings come as a map of
 * texts, which the descriptor helper fills, while status values are set directly on the records.
 * The rules are called as static functions with the current time passed in, so the tests need no
 * clock and can run in any order.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "domain/catalogue/HLObjectRules.h"
#include "domain/catalogue/InteractiveObjects.gen.h"

namespace kalvo {
namespace {

// Numbers are passed as texts too, because the rules parse them out of the rewards map.
std::shared_ptr<HLObjectDescriptor> descriptor(const std::map<std::string, std::string>& rewards) {
    auto d = std::make_shared<HLObjectDescriptor>();
    auto map = makeObject();
    for (const auto& [k, v] : rewards) map->set(Text(k), Value(Text(v)));
    d->setRewards(map);
    return d;
}

TEST(HLObjectRules, RunDurationDependsOnTheTimedInputs) {
    struct Case {
        const char* inputs;
        std::optional<double> seconds;
    };
    // The ceiling, delta and interval stay the same in each row, so the inputs value alone decides
    // the result: "8" gives 300 seconds, "9" gives 240, and "1" and "12" give no duration.
    for (const Case& c : std::vector<Case>{{"8", 300.0}, {"9", 240.0}, {"1", std::nullopt}, {"12", std::nullopt}}) {
        SCOPED_TRACE(c.inputs);
        auto d = descriptor({{"server.inputs", c.inputs},
                             {"server.ceiling", "5"},
                             {"server.timeInputDelta", "10"},
                             {"server.timeInputInterval", "6"}});
        // Optionals are compared, so a missing duration is kept apart from a duration of zero.
        EXPECT_EQ(HLObjectRules::runDurationSeconds(*d), c.seconds);
    }
    // A timed input without its ceiling, delta and interval has no duration, and neither has a
    // descriptor without any rewards map.
    EXPECT_EQ(HLObjectRules::runDurationSeconds(*descriptor({{"server.inputs", "8"}})), std::nullopt);
    EXPECT_EQ(HLObjectRules::runDurationSeconds(HLObjectDescriptor()), std::nullopt);
    EXPECT_EQ(HLObjectRules::inputs(*descriptor({{"server.inputs", "9"}})),
              HLObjectAction::TIME | HLObjectAction::ENABLE);
}

TEST(HLObjectRules, RewardsAreReadFromOneUpToTheFirstGap) {
    // There is no reward3, so reading stops after the second entry and "sku:lost" is not returned
    // although its key exists.
    auto d = descriptor({{"server.reward1", "coins:100"},
                         {"server.reward2", "fi:energy:3"},
                         {"server.reward4", "sku:lost"},
                         {"server.helpCeiling", "5"}});
    const auto rewards = HLObjectRules::rewards(*d);
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0], "coins:100");
    EXPECT_EQ(rewards[1], "fi:energy:3");
    HLObjectStatus status;
    // The help ceiling is 5 and the counter 2, which leaves 3 open helps.
    status.setCounter(2);
    EXPECT_EQ(HLObjectRules::openHelps(*d, status), 3);
}

TEST(HLObjectRules, HelpDeltaCountsAsReportedOnlyAboveTheSentinel) {
    // The bound is strict: -123455 counts as reported and -123456 does not. A new status starts on
    // the unreported side, so it needs no special case.
    EXPECT_TRUE(HLObjectRules::isHelpDeltaReported(-123455));
    EXPECT_TRUE(HLObjectRules::isHelpDeltaReported(0));
    EXPECT_FALSE(HLObjectRules::isHelpDeltaReported(-123456));
    EXPECT_FALSE(HLObjectRules::isHelpDeltaReported(-200000));
    EXPECT_FALSE(HLObjectRules::isHelpDeltaReported(HLObjectStatus().helpDelta()));
}

TEST(HLObjectRules, RemainingSecondsCountWholeSecondsFromCreationAndStopAtZero) {
    HLObjectExtendedStatus status;
    status.setClickTimeout(30);
    status.setFinishDeltaPlain(10);
    status.setCreation(10000);
    struct Case {
        int64_t now;
        int64_t click, finish;
    };
    // Elapsed time is cut to whole seconds before it is subtracted. At 10999 only 999 ms have
    // passed, so 30 remains; at 25500 the 15500 ms count as 15, giving 30 - 15 = 15 for the click,
    // while 10 - 15 stops at 0 for the finish.
    for (const Case& c : std::vector<Case>{
             {10000, 30, 10}, {10999, 30, 10}, {11000, 29, 9}, {25500, 15, 0}, {40000, 0, 0}, {100000, 0, 0}}) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(HLObjectRules::remainingClickSeconds(status, c.now), c.click);
        EXPECT_EQ(HLObjectRules::remainingFinishSeconds(status, c.now), c.finish);
    }
    // A clock past 2^31 ms (24.8 days of uptime) still counts right.
    status.setCreation(3000000000.0);
    EXPECT_EQ(HLObjectRules::remainingClickSeconds(status, 3000005000), 25);
}

TEST(HLObjectRules, OnlyAnotherStateOrProgressIsAStatusChange) {
    auto make = [](const std::shared_ptr<HLOState>& state, int32_t progress, int32_t counter) {
        auto s = std::make_shared<HLObjectStatus>();
        s->setState(state);
        s->setProgress(progress);
        s->setCounter(counter);
        return s;
    };
    auto before = make(HLOState::FLOOR, 1, 0);
    // Without an earlier status, the first one counts as a change.
    EXPECT_TRUE(HLObjectRules::isStatusChange(nullptr, *before));
    // A decoded state is a fresh instance with the same text: no change.
    EXPECT_FALSE(HLObjectRules::isStatusChange(before.get(), *make(std::make_shared<HLOState>(Text("FLOOR")), 1, 7)));
    // States are compared by their text and the progress by value, while the counter is ignored,
    // as the row with counter 7 above shows. Losing the state is a change.
    EXPECT_TRUE(HLObjectRules::isStatusChange(before.get(), *make(HLOState::INTERMEDIATE, 1, 0)));
    EXPECT_TRUE(HLObjectRules::isStatusChange(before.get(), *make(HLOState::FLOOR, 2, 0)));
    EXPECT_TRUE(HLObjectRules::isStatusChange(before.get(), *make(nullptr, 1, 0)));
    // Two missing states count as equal, so a null state on both sides neither fails nor reports a
    // change.
    EXPECT_FALSE(HLObjectRules::isStatusChange(make(nullptr, 1, 0).get(), *make(nullptr, 1, 0)));
}

}  // namespace
}  // namespace kalvo

/*
 * Pins what HLOUtil computes from product attributes, start times, reward texts and product tags.
 * The tests build an attribute object from name and value pairs, hand it to a helper and compare
 * the number or text that comes back with one worked out by hand. The fixture prepares what the
 * countdown and step texts rely on: an event loop with a hand-moved clock and a resource bundle
 * holding the step sentence. Both are in place before a test body starts.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/hlo/HLOUtil.h"
#include "domain/catalogue/ProductImpl.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

std::shared_ptr<Object> attributes(const std::map<std::string, Value>& entries) {
    auto map = makeObject();
    for (const auto& [name, value] : entries) map->set(Text(name), value);
    return map;
}

class HLOUtilTest : public testing::CoreTest {
protected:
    HLOUtilTest() {
        // The loop member is declared further down, but its initialiser runs before this body, so
        // it already exists here.
        EventLoop::install(runtime, loop);
        auto world = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("world"));
        // getSteps puts the reached and the total steps into {0} and {1}, which gives "1.5 of 2.5
        // steps" below.
        world->set(Text("hloSteps"), Value(Text("{0} of {1} steps")));
        platform::ResourceManager::getInstance().addResourceBundle(world);
    }
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 1);
    HLOUtil util;
};

// The duration is ceiling times delta times interval: 4 * 2 * 60 = 480 seconds for inputs 8.
// Inputs 9 take one step off the ceiling, (4 - 1) * 2 * 60 = 360, and inputs 2 give 0 although the
// other entries are present. The fraction case reaches 3 * 0.5 * 5 = 7.5 and drops the half. A
// missing ceiling or inputs entry gives 0.
TEST_F(HLOUtilTest, DurationCountsTheStepsOfTimeDrivenItemsOnly) {
    const Value d(2), i(60), c(4);
    struct Case {
        const char* name;
        std::map<std::string, Value> entries;
        int32_t seconds;
    } cases[] = {
        {"time and enable: one step less",
         {{"server.inputs", Value(9)},
          {"server.ceiling", c},
          {"server.timeInputDelta", d},
          {"server.timeInputInterval", i}},
         360},
        {"time alone",
         {{"server.inputs", Value(8)},
          {"server.ceiling", c},
          {"server.timeInputDelta", d},
          {"server.timeInputInterval", i}},
         480},
        {"inputs as text",
         {{"server.inputs", Value(Text("8"))},
          {"server.ceiling", Value(Text("4"))},
          {"server.timeInputDelta", Value(Text("2"))},
          {"server.timeInputInterval", Value(Text("60"))}},
         480},
        {"a fraction is cut",
         {{"server.inputs", Value(8)},
          {"server.ceiling", Value(3)},
          {"server.timeInputDelta", Value(0.5)},
          {"server.timeInputInterval", Value(5)}},
         7},
        {"boost inputs",
         {{"server.inputs", Value(2)},
          {"server.ceiling", c},
          {"server.timeInputDelta", d},
          {"server.timeInputInterval", i}},
         0},
        {"no ceiling", {{"server.inputs", Value(8)}, {"server.timeInputDelta", d}, {"server.timeInputInterval", i}}, 0},
        {"no inputs", {{"server.ceiling", c}, {"server.timeInputDelta", d}, {"server.timeInputInterval", i}}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(util.getDuration(attributes(c.entries)), c.seconds) << c.name;
    EXPECT_EQ(util.getDuration(nullptr), 0);
}

// Counter and ceiling are both divided by the boost cost: 6 / 4 = 1.5 steps reached of 10 / 4 =
// 2.5. Whole results carry no decimal point, and 10 / 3 keeps the digits needed to read the same
// double back.
TEST_F(HLOUtilTest, StepsArePassedInTheirShortestDecimalForm) {
    const auto steps = [](int32_t ceiling, int32_t cost, int32_t counter) {
        // The temporary attribute object lives until the end of this full expression, so the raw
        // pointer is valid throughout the call.
        return HLOUtil::stepCounts(
            attributes({{"server.ceiling", Value(ceiling)}, {"server.boostCost", Value(cost)}}).get(), counter);
    };
    EXPECT_EQ(steps(10, 4, 6), (std::vector<Text>{Text("1.5"), Text("2.5")}));
    EXPECT_EQ(steps(12, 4, 8), (std::vector<Text>{Text("2"), Text("3")}));
    EXPECT_EQ(steps(10, 3, 0), (std::vector<Text>{Text("0"), Text("3.3333333333333335")}));
    EXPECT_EQ(util.getSteps(attributes({{"server.ceiling", Value(10)}, {"server.boostCost", Value(4)}}), 6),
              "1.5 of 2.5 steps");
}

// 3904 seconds are 1 * 3600 + 5 * 60 + 4, hence 01:05:04. A start 1999 ms ago with 10 seconds to
// run shows 9, because the started second does not count as elapsed yet. A countdown that ended
// earlier stays at zero and does not go negative.
TEST_F(HLOUtilTest, CountdownsPadHoursToTwoOrThreeDigits) {
    struct Case {
        int64_t startAgoMs;
        int32_t seconds;
        const char* text;
    } cases[] = {
        {0, 3904, "01:05:04 h"},  {0, 360000, "100:00:00 h"},   {0, 359999, "99:59:59 h"}, {5000, 3, "00:00:00 h"},
        {1999, 10, "00:00:09 h"}, {0, 3600000, "1000:00:00 h"}, {0, 0, "00:00:00 h"},
    };
    // Moves the clock on first, so that a start 5000 ms ago does not lie before the clock's own
    // beginning.
    loop->advance(10'000'000);
    const double now = loop->getTimer();
    for (const auto& c : cases)
        EXPECT_EQ(util.formatTime(now - static_cast<double>(c.startAgoMs), c.seconds), c.text)
            << c.seconds << " s from " << c.startAgoMs << " ms ago";
}

// A range breaks after its dash only when it is longer than six characters: "500-1000" has eight,
// "50-100" exactly six. The minimum of one replaces a plain 0 and leaves larger, fractional and
// non-numeric amounts as they came.
TEST_F(HLOUtilTest, RewardAmountsShowRandomRangesAndAtLeastOne) {
    struct Case {
        const char* amount;
        bool atLeastOne, breakLine;
        const char* text;
    } cases[] = {
        {"{kalvo.rnd(50;100)}", false, false, "50-100"},
        {"{kalvo.rnd(50;100)}", false, true, "50-100"},  // six characters: no break
        {"{kalvo.rnd(500;1000)}", false, true, "500-\n1000"},
        {"{kalvo.rnd(500;1000)}", false, false, "500-1000"},
        {"{kalvo.rnd(500;1000)}", true, false, "500-1000"},                // a range is never "at least one"
        {"kalvo.rnd", false, false, "kalvo.rnd"},                          // too short: as it came
        {"{kalvo.rnd(500-1000)}", false, false, "{kalvo.rnd(500-1000)}"},  // no separator
        {"0", true, false, "1"},
        {"7", true, false, "7"},
        {"2.5", true, false, "2.5"},
        {"coins", true, false, "coins"},
        {"0", false, false, "0"},
        {"", true, false, "1"},  // the empty text counts 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(util.getRewardAmountString(Text(c.amount), c.atLeastOne, c.breakLine), c.text) << c.amount;
    // A null text stays null, unlike the empty text, which is a value and can become "1".
    EXPECT_TRUE(util.getRewardAmountString(Text()).isNull());
}

// The "type:hlo" tag decides, whatever other tags stand beside it. A product without a tag map and
// a null product both count as no.
TEST_F(HLOUtilTest, AProductIsAFunctionalItemByItsTypeTag) {
    auto tagged = std::make_shared<ProductImpl>();
    tagged->setProductTagsMap(attributes({{"category:garden", Value(true)}, {"type:hlo", Value(true)}}));
    auto other = std::make_shared<ProductImpl>();
    other->setProductTagsMap(attributes({{"type:furniture", Value(true)}}));
    auto untagged = std::make_shared<ProductImpl>();
    EXPECT_TRUE(util.productIsHLO(tagged));
    EXPECT_FALSE(util.productIsHLO(other));
    EXPECT_FALSE(util.productIsHLO(untagged));
    EXPECT_FALSE(util.productIsHLO(nullptr));
}

}  // namespace
}  // namespace kalvo

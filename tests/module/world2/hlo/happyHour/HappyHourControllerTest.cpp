/*
 * Tests how happy-hour records turn into running factors, a planned reload and calls to registered
 * responders. A test sets the server clock, registers the controller as a context, which sends a
 * getHappyHours call, and then answers or fails that call by hand. Advancing the client's loop
 * fires the reload timer, and each new load needs an answer of its own. Until that answer comes no
 * kind counts as running.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "domain/WorldServices.gen.h"
#include "module/world2/WorldServicesFixture.h"
#include "module/world2/hlo/happyHour/HappyHourController.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Responder.h"

namespace kalvo::worldservices {
namespace {

constexpr double kHour = 3600000;
constexpr double kMinute = 60000;
constexpr double kDay0 = 20000.0 * 86400000;  // a midnight, UTC

// at(10, 15) is 36,900,000 ms after that midnight: 36,000,000 for the hours and 900,000 for the
// minutes.
double at(int hour, int minute) {
    return kDay0 + hour * kHour + minute * kMinute;
}

// Start and end are server times in milliseconds; factors is a comma-separated list of
// kind:factor, and a null pointer makes a record without factors.
struct Record {
    double start;
    double end;
    const char* factors;
};

// Builds the server's answer: a collection of HappyHour objects in list order, which matters when
// two running records name the same kind.
Value records(const std::vector<Record>& list) {
    auto answer = std::make_shared<ArrayCollection>();
    for (const auto& r : list) {
        auto h = std::make_shared<HappyHour>();
        h->setStart(r.start);
        h->setEnd(r.end);
        h->setFactors(r.factors ? Text(r.factors) : Text());
        answer->addItem(Value(std::static_pointer_cast<Object>(h)));
    }
    return Value(answer);
}

// The happy-hour controller in "com.kalvo::HappyHour" with the server's clock at a given time.
class HappyHourControllerTest : public WorldServicesTest {
protected:
    void start(double serverNow) {
        // NaN skips the clock, which leaves the server time unknown; otherwise the time is set
        // before the context is made and its first load goes out.
        if (!std::isnan(serverNow)) TimeUtils::applyServerTime(serverNow);
        client.context(contexts::HappyHour, controller);
    }
    IHappyHours::Stub happyHours() { return IHappyHours::Stub(Contexts::get(contexts::HappyHour)); }
    std::size_t loads() { return callsOf("getHappyHours").size(); }
    void answerLast(const std::vector<Record>& list) { answer(*callsOf("getHappyHours").back(), records(list)); }
    // A responder that writes "<who> <factor>" or "<who> none".
    std::shared_ptr<IResponder> listener(const std::string& who) {
        // A null or undefined fault value means that no happy hour runs for the kind; other fault
        // values are written as "fault?" and so break the expected lists.
        return std::make_shared<Responder>(
            [this, who](const Value& v) {
                auto hour = v.as<HappyHourImpl>();
                heard.push_back(who + " " + (hour ? platform::numberToString(hour->factor()) : "?"));
            },
            [this, who](const Value& v) { heard.push_back(who + (v.isNullish() ? " none" : " fault?")); });
    }
    // The kinds running now and their factors.
    std::map<std::string, double> running(const std::vector<std::string>& kinds) {
        // Kinds without a running hour are left out of the map, so comparing it also proves that
        // they do not run.
        std::map<std::string, double> out;
        for (const auto& kind : kinds)
            if (auto hour = happyHours().getHappyHour(Text(kind))) out[kind] = hour->factor();
        return out;
    }

    std::shared_ptr<HappyHourController> controller = std::make_shared<HappyHourController>();
    std::vector<std::string> heard;
};

TEST_F(HappyHourControllerTest, AnAnswerKeepsTheRunningKindsAndPlansTheNextLoadAtTheNextBoundary) {
    struct Case {
        const char* what;
        double now;
        std::vector<Record> answer;
        std::map<std::string, double> running;
        int64_t nextLoad;
    };
    const std::vector<std::string> kinds = {"fp", "sp", "dimes", "fi:helps", "fi:sku7", "homevalue", "boosts"};
    // The delay runs to the nearest start or end that still lies ahead. In the first case the
    // clock is at 10:15, the running record ends at 11:00 and the next starts at 10:30, so the
    // load is due in 15 minutes. An end equal to now is already over, and with no boundary left
    // the delay is an hour.
    const std::vector<Case> cases = {
        {"one running, one upcoming: the upcoming start comes first",
         at(10, 15),
         {{at(10, 0), at(11, 0), "fp:2"}, {at(10, 30), at(12, 0), "fp:4,sp:3"}},
         {{"fp", 2}},
         static_cast<int64_t>(15 * kMinute)},
        {"the running one ends first",
         at(10, 15),
         {{at(10, 0), at(10, 20), "dimes:1.5"}, {at(10, 30), at(12, 0), "fp:4"}},
         {{"dimes", 1.5}},
         static_cast<int64_t>(5 * kMinute)},
        {"a later running record of the same kind wins; the first to end plans",
         at(10, 15),
         {{at(10, 0), at(11, 0), "fp:2"}, {at(9, 0), at(12, 0), "fp:3"}},
         {{"fp", 3}},
         static_cast<int64_t>(45 * kMinute)},
        {"a kind may hold colons: all before the last one",
         at(10, 15),
         {{at(10, 0), at(11, 0), "fp:2,fi:helps:3,fi:sku7:2"}},
         {{"fp", 2}, {"fi:helps", 3}, {"fi:sku7", 2}},
         static_cast<int64_t>(45 * kMinute)},
        {"empty or missing factors are ignored, also for planning",
         at(10, 15),
         {{at(10, 0), at(10, 20), ""}, {at(10, 0), at(10, 25), nullptr}, {at(10, 0), at(11, 0), "sp:2"}},
         {{"sp", 2}},
         static_cast<int64_t>(45 * kMinute)},
        {"an ended record counts for nothing", at(10, 15), {{at(9, 0), at(10, 15), "fp:2"}}, {}, 3600000},
        {"30 days ahead with nothing running: the load comes after 20 days",
         at(10, 15),
         {{at(10, 15) + 30 * 24 * kHour, at(10, 15) + 31 * 24 * kHour, "fp:2"}},
         {},
         HappyHourController::MAX_RELOAD_MS},
        {"a factor that is no number above 0 is dropped, the rest of the record stays",
         at(10, 15),
         {{at(10, 0), at(11, 0), "fp:0,sp:-1,dimes:x,boosts:Infinity,homevalue,fi:helps:2"}},
         {{"fi:helps", 2}},
         static_cast<int64_t>(45 * kMinute)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a new context and controller, since the old timer and running kinds
        // would otherwise carry over.
        if (client.facade().contextExists(contexts::HappyHour)) client.facade().deleteContext(contexts::HappyHour);
        controller = std::make_shared<HappyHourController>();
        client.context(contexts::HappyHour, controller);
        // The clock is set after the load has gone out but before its answer: records are measured
        // against the time at which the answer is handled.
        if (!std::isnan(c.now)) TimeUtils::applyServerTime(c.now);
        answerLast(c.answer);
        EXPECT_EQ(running(kinds), c.running);
        EXPECT_EQ(controller->reloadDelay(), c.nextLoad);
    }
}

TEST_F(HappyHourControllerTest, BeforeTheServerTimeIsKnownNoRecordCountsAndTheNextLoadIsInAnHour) {
    start(std::numeric_limits<double>::quiet_NaN());
    // Without a clock neither record can be called running or upcoming, so both are passed over
    // and the delay falls back to one hour.
    answerLast({{at(10, 0), at(11, 0), "fp:2"}, {at(12, 0), at(13, 0), "sp:2"}});
    EXPECT_EQ(running({"fp", "sp"}), (std::map<std::string, double>{}));
    EXPECT_EQ(controller->reloadDelay(), HappyHourController::NO_HAPPY_HOUR_RELOAD_MS);
}

TEST_F(HappyHourControllerTest, TheListIsLoadedAgainWhenTheNextHappyHourBeginsAndNothingRunsWhileALoadWaits) {
    start(at(10, 15));
    ASSERT_EQ(loads(), 1u);
    EXPECT_EQ(running({"fp"}), (std::map<std::string, double>{})) << "nothing before the first answer";
    answerLast({{at(10, 0), at(11, 0), "fp:2"}, {at(10, 30), at(12, 0), "sp:3"}});
    EXPECT_EQ(running({"fp", "sp"}), (std::map<std::string, double>{{"fp", 2}}));

    client.loop().advance(static_cast<int64_t>(15 * kMinute) - 1);
    EXPECT_EQ(loads(), 1u);
    client.loop().advance(1);
    ASSERT_EQ(loads(), 2u) << "the load at 10:30";
    EXPECT_EQ(running({"fp", "sp"}), (std::map<std::string, double>{})) << "none while the load waits";
    answerLast({{at(10, 0), at(11, 0), "fp:2"}, {at(10, 30), at(12, 0), "sp:3"}});
    EXPECT_EQ(running({"fp", "sp"}), (std::map<std::string, double>{{"fp", 2}, {"sp", 3}}));
    EXPECT_EQ(controller->reloadDelay(), static_cast<int64_t>(30 * kMinute)) << "at the first end, 11:00";

    // The timer repeats until an answer sets a new delay.
    client.loop().advance(static_cast<int64_t>(30 * kMinute));
    // The load at 11:00 stays unanswered, so the 30 minute delay holds and another goes out at
    // 11:30, which makes four.
    client.loop().advance(static_cast<int64_t>(30 * kMinute));
    EXPECT_EQ(loads(), 4u);
}

TEST_F(HappyHourControllerTest, RespondersHearAfterEveryLoadOncePerEntry) {
    start(at(10, 15));
    auto twice = listener("twice");
    // The same responder under the same kind makes two entries, and each entry is told.
    happyHours().registerHappyHour(Text("fp"), twice);
    happyHours().registerHappyHour(Text("fp"), twice);
    happyHours().registerHappyHour(Text("sp"), listener("sp"));
    EXPECT_TRUE(heard.empty()) << "nothing before the first answer";

    answerLast({{at(10, 0), at(11, 0), "fp:2"}});
    EXPECT_EQ(heard, (std::vector<std::string>{"twice 2", "twice 2", "sp none"}));

    heard.clear();
    happyHours().registerHappyHour(Text("fp"), listener("late"));
    EXPECT_EQ(heard, (std::vector<std::string>{"late 2"})) << "after a load, at once";

    heard.clear();
    happyHours().unregisterHappyHour(Text("fp"), twice);
    // The fp:2 record ends at 11:00, 45 minutes after 10:15, and that is when the second load goes
    // out.
    client.loop().advance(static_cast<int64_t>(45 * kMinute));
    answerLast({{at(10, 0), at(12, 0), "fp:3"}});
    EXPECT_EQ(heard, (std::vector<std::string>{"twice 3", "late 3", "sp none"})) << "one entry of two removed";

    heard.clear();
    // Without a responder argument all entries of the kind go, here both twice and late.
    happyHours().unregisterHappyHour(Text("fp"));
    client.loop().advance(static_cast<int64_t>(60 * kMinute));
    answerLast({});
    EXPECT_EQ(heard, (std::vector<std::string>{"sp none"})) << "without a responder the kind is forgotten";
}

TEST_F(HappyHourControllerTest, AFaultFailsEveryResponderAndTheLoadIsTriedAgainAfterAnHour) {
    start(at(10, 15));
    happyHours().registerHappyHour(Text("fp"), listener("fp"));
    happyHours().registerHappyHour(Text("dimes"), listener("dimes"));
    fail(*callsOf("getHappyHours").back(), "Call.Failed");
    // Kinds are told in the order they were registered: fp comes before dimes, which sorting by
    // name would turn round.
    EXPECT_EQ(heard, (std::vector<std::string>{"fp none", "dimes none"}));
    // A failed load still counts as loaded.
    EXPECT_TRUE(controller->loaded());
    EXPECT_EQ(controller->reloadDelay(), HappyHourController::NO_HAPPY_HOUR_RELOAD_MS);

    client.loop().advance(HappyHourController::NO_HAPPY_HOUR_RELOAD_MS - 1);
    EXPECT_EQ(loads(), 1u);
    client.loop().advance(1);
    ASSERT_EQ(loads(), 2u);
    answerLast({{at(10, 0), at(12, 0), "dimes:2"}});
    EXPECT_EQ(running({"dimes"}), (std::map<std::string, double>{{"dimes", 2}}));
}

TEST_F(HappyHourControllerTest, AnAnswerAfterTheContextIsGoneChangesNothing) {
    start(at(10, 15));
    auto* pending = callsOf("getHappyHours").back();
    // The responder is taken out before the context is deleted, so that the late answer can still
    // be delivered.
    auto responder = pending->responder;
    client.facade().deleteContext(contexts::HappyHour);
    EXPECT_EQ(controller->reloadDelay(), 0);
    responder->result(records({{at(10, 0), at(11, 0), "fp:2"}}));
    // The controller is asked directly because its context is gone; at 10:15 the record would
    // otherwise have been running.
    EXPECT_EQ(controller->getHappyHour(Text("fp")), nullptr);
    EXPECT_EQ(controller->reloadDelay(), 0) << "no timer after dispose";
}

}  // namespace
}  // namespace kalvo::worldservices

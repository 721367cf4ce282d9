#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <memory>
#include <string>

#include "core/adapter/ILocaleBundles.h"
#include "core/utils/TimeUtils.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

// "Month0" to "Month11" of the bundle "toolbar" as "Jan" to "Dec".
class MonthTexts : public ILocaleBundles {
public:
    Text getString(const Text& bundle, const Text& key, const Value&, const Value&) override {
        static const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        if (bundle != "toolbar" || !key.view().starts_with("Month")) return Text();
        return Text(names[std::stoi(std::string(key.view().substr(5)))]);
    }
    Value getObject(const Text&, const Text&, const Value&) override { return Value(); }
};

// Milliseconds since 1970 of a UTC date and time.
double utc(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0) {
    using namespace std::chrono;
    const auto date = sys_days{year{y} / month{m} / day{d}};
    return static_cast<double>(duration_cast<milliseconds>(date.time_since_epoch()).count()) +
           ((h * 60.0 + mi) * 60.0 + s) * 1000.0;
}

std::shared_ptr<Date> at(double ms) {
    return std::make_shared<Date>(ms);
}

constexpr double kHour = 3600000.0;

class TimeUtilsTest : public ::testing::Test {
protected:
    TimeUtilsTest() {
        EventLoop::install(runtime, loop);
        // A fixed zone one hour ahead of UTC, whatever the machine's zone.
        TimeUtils::setTimeZone([](double) { return kHour; });
        TimeUtils::setLocaleBundles(std::make_shared<MonthTexts>());
    }
    Runtime runtime;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(utc(2024, 3, 6, 9));
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(clock, 1);
};

TEST_F(TimeUtilsTest, CountsOnFromTheServerTimeWithTheRunTimeWhateverTheDeviceClockDoes) {
    EXPECT_TRUE(std::isnan(TimeUtils::serverTimestamp()));
    EXPECT_EQ(TimeUtils::currentTime()->time(), utc(2024, 3, 6, 9));
    for (double ignored : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
        TimeUtils::applyServerTime(ignored);
        EXPECT_TRUE(std::isnan(TimeUtils::serverTimestamp())) << ignored;
    }
    loop->advance(250);
    const double t = utc(2024, 1, 1, 12);
    TimeUtils::applyServerTime(t);
    clock->setWallTime(utc(1999, 1, 1));  // the device clock jumps back
    loop->advance(1500);
    EXPECT_EQ(TimeUtils::serverTimestamp(), t + 1500);
    EXPECT_EQ(TimeUtils::currentTime()->time(), t + 1500);
    TimeUtils::applyServerTime(0);
    EXPECT_EQ(TimeUtils::serverTimestamp(), t + 1500);
    // A later time replaces it, counted from its own moment.
    TimeUtils::applyServerTime(t + 10000);
    loop->advance(20);
    EXPECT_EQ(TimeUtils::serverTimestamp(), t + 10020);
}

TEST_F(TimeUtilsTest, DateAndTimeTextsInTheZoneTheyArePrintedIn) {
    // The local time is one hour ahead: 13:05:09 UTC prints as 14:05:09.
    const auto afternoon = at(utc(2024, 3, 5, 13, 5, 9));
    const auto nineOhSeven = at(utc(2024, 3, 5, 8, 7, 3));
    const auto midnight = at(utc(2024, 3, 4, 23));
    const auto sameYear = at(utc(2024, 11, 20));
    const auto nextYear = at(utc(2025, 2, 1));
    struct Case {
        Text text;
        const char* expected;
    } cases[] = {
        {TimeUtils::getTimeString(afternoon, false), "14:05"},
        {TimeUtils::getTimeString(afternoon, true), "14:05:09"},
        {TimeUtils::getTimeString(nineOhSeven, false), "9:07"},
        {TimeUtils::getTimeString(nineOhSeven, true), "9:07:03"},
        {TimeUtils::getTimeString(nineOhSeven, false, true), "09:07"},
        {TimeUtils::getTimeString(midnight, false), "0:00"},
        {TimeUtils::getTimeString(midnight, false, true), "00:00"},
        {TimeUtils::getDateString(afternoon), "5 Mar 2024"},
        {TimeUtils::getDateString(afternoon, sameYear), "5 Mar"},
        {TimeUtils::getDateString(afternoon, nextYear), "5 Mar 2024"},
        {TimeUtils::getDateAndTime(afternoon, false), "5 Mar 2024 14:05"},
        {TimeUtils::getDateAndTime(afternoon, true, sameYear), "5 Mar 14:05:09"},
        // Against now (6 March, 10:00 local): yesterday without a reference gives the full date.
        {TimeUtils::getDateOrTime(afternoon, false), "5 Mar 2024"},
        {TimeUtils::getDateOrTime(at(utc(2024, 3, 6, 7, 45)), true), "8:45:00"},
        {TimeUtils::getDateOrTime(afternoon, false, at(utc(2024, 3, 5, 20))), "14:05"},
        {TimeUtils::getDateOrTime(afternoon, false, sameYear), "5 Mar"},
        // 00:30 local on 6 March is 23:30 UTC on the 5th: today, and the 6th, in the printed zone.
        {TimeUtils::getDateOrTime(at(utc(2024, 3, 5, 23, 30)), false), "0:30"},
        {TimeUtils::getDateString(at(utc(2024, 3, 5, 23, 30))), "6 Mar 2024"},
        // New Year's 00:30 local is still the old year in UTC: the year is the local one.
        {TimeUtils::getDateString(at(utc(2024, 12, 31, 23, 30)), nextYear), "1 Jan"},
        {TimeUtils::getDateString(nullptr), ""},
        {TimeUtils::getTimeString(at(std::numeric_limits<double>::quiet_NaN()), true), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text.str(), c.expected);
}

TEST_F(TimeUtilsTest, TheDefaultZoneIsTheMachines) {
    TimeUtils::setTimeZone(nullptr);
    const double t = utc(2024, 7, 1, 12);
    const auto seconds = static_cast<std::time_t>(t / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    EXPECT_EQ(TimeUtils::getTimeString(at(t), false, true).str(),
              (local.tm_hour < 10 ? "0" : "") + std::to_string(local.tm_hour) + ":00");
}

}  // namespace
}  // namespace kalvo

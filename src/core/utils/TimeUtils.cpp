/*
 * Keeps one clock per runtime and turns times into date and time texts. applyServerTime stores the
 * server's time beside a reading of the loop's counter; currentTime then adds the count since that
 * reading, and before that asks the loop for the wall time. The text methods pass a time through
 * localFields, which shifts it by the zone's offset and splits it into calendar fields, so
 * comparisons of day and year use the same fields that are printed. A missing or non-finite date
 * gives an empty text.
 */
#include "core/utils/TimeUtils.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <string>

#include "core/adapter/ILocaleBundles.h"
#include "core/adapter/ResourceManagerBundles.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/PerRuntime.h"
#include "texts/Texts.gen.h"

namespace kalvo {

namespace {

// A month's name is under this key with its number.
constexpr std::string_view kMonthKey = "Month";

// The clock of one runtime.
struct ClockState {
    double serverTime = std::numeric_limits<double>::quiet_NaN();
    // The loop counter's reading taken together with serverTime; the two are a pair and must be
    // replaced together, or elapsed time is counted from the wrong start.
    uint32_t runTimeAtApplication = 0;
    // Chooses the clock in currentTime; set by the first accepted server time and not cleared
    // here.
    bool serverClock = false;
    TimeUtils::TimeZone zone;
    // Filled on the first date text when none was set, so a clock used only for times of day
    // creates no bundles.
    std::shared_ptr<ILocaleBundles> bundles;
};

ClockState& state() {
    return platform::perRuntime<ClockState>();
}

EventLoop& loop() {
    return EventLoop::current();
}

// Asks for the offset at the given time, not at present, so a summer date keeps its summer offset
// in winter. floor puts -500 ms in second -1, where a cast would give 0. If the conversion fails,
// the offset is 0 and the text shows UTC.
double machineOffset(double utcMs) {
    const auto seconds = static_cast<std::time_t>(std::floor(utcMs / 1000.0));
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return 0;
    return static_cast<double>(local.tm_gmtoff) * 1000.0;
}

struct Civil {
    int64_t year;
    int month;  // 0..11
    int day;    // 1..31
    int hours, minutes, seconds;
};

// The calendar fields of a time in the printing zone (days to civil date after H. Hinnant).
Civil localFields(double utcMs) {
    ClockState& s = state();
    const double offset = s.zone ? s.zone(utcMs) : machineOffset(utcMs);
    // The offset is added before splitting, so the fields come out local: 23:30 UTC with an offset
    // of 3600000 becomes 00:30 of the next day.
    const auto ms = static_cast<int64_t>(std::floor(utcMs + offset));
    int64_t days = ms / 86400000;
    int64_t rest = ms % 86400000;
    // Division truncates towards zero, so times before 1970 need a borrow: ms = -1 gives days 0
    // and rest -1, corrected to day -1 and rest 86399999, which is 23:59:59 on 31 December 1969.
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    // Moves day 0 from 1 January 1970 to 1 March of year 0, so that a leap day falls at the end of
    // a counted year. Day 0 traced: days 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, month
    // 1, year 1970, day 1.
    days += 719468;
    // An era is 400 years, or 146097 days. The subtraction makes the division round down for
    // negative days, which keeps doe within 0 to 146096.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;  // 1..12
    Civil c{};
    // Counted years begin in March, so January and February belong to the next calendar year.
    c.year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    c.month = static_cast<int>(month) - 1;
    c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    c.hours = static_cast<int>(rest / 3600000);
    c.minutes = static_cast<int>(rest / 60000 % 60);
    c.seconds = static_cast<int>(rest / 1000 % 60);
    return c;
}

bool valid(const std::shared_ptr<Date>& date) {
    return date && std::isfinite(date->time());
}

std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

void TimeUtils::applyServerTime(double serverTimeMs) {
    // Written as a negated comparison so that NaN is refused too; infinity passes the comparison
    // and needs its own check.
    if (!(serverTimeMs > 0) || !std::isfinite(serverTimeMs)) return;
    ClockState& s = state();
    s.serverTime = serverTimeMs;
    s.runTimeAtApplication = static_cast<uint32_t>(loop().getTimer());
    s.serverClock = true;
}

double TimeUtils::serverTimestamp() {
    const ClockState& s = state();
    // Unsigned: the run-time counter's wrap after 49 days still gives the right difference.
    const uint32_t elapsed = static_cast<uint32_t>(loop().getTimer()) - s.runTimeAtApplication;
    return s.serverTime + static_cast<double>(elapsed);
}

std::shared_ptr<Date> TimeUtils::currentTime() {
    return std::make_shared<Date>(state().serverClock ? serverTimestamp() : loop().wallTimeMs());
}

Text TimeUtils::getDateString(const std::shared_ptr<Date>& date, const std::shared_ptr<Date>& reference) {
    if (!valid(date)) return Text("");
    ClockState& s = state();
    if (!s.bundles) s.bundles = ResourceManagerBundles::create();
    const Civil c = localFields(date->time());
    const Text month = s.bundles->getString(Text(texts::toolbar::BUNDLE),
                                            Text(std::string(kMonthKey) + std::to_string(c.month)), Value(), Value());
    std::string out = std::to_string(c.day) + " " + (month.isNull() ? std::string() : month.str());
    // An invalid reference counts as none, so the year is printed.
    if (!valid(reference) || localFields(reference->time()).year != c.year) out += " " + std::to_string(c.year);
    return Text(out);
}

Text TimeUtils::getTimeString(const std::shared_ptr<Date>& date, bool withSeconds, bool padHours) {
    if (!valid(date)) return Text("");
    const Civil c = localFields(date->time());
    std::string out = (padHours ? twoDigits(c.hours) : std::to_string(c.hours)) + ":" + twoDigits(c.minutes);
    if (withSeconds) out += ":" + twoDigits(c.seconds);
    return Text(out);
}

Text TimeUtils::getDateOrTime(const std::shared_ptr<Date>& date, bool withSeconds,
                              const std::shared_ptr<Date>& reference) {
    if (!valid(date)) return Text("");
    const std::shared_ptr<Date> against = reference ? reference : currentTime();
    const Civil c = localFields(date->time());
    if (valid(against)) {
        const Civil r = localFields(against->time());
        if (r.year == c.year && r.month == c.month && r.day == c.day) return getTimeString(date, withSeconds);
    }
    // Passes the caller's reference, not the current time used above, so without a reference the
    // year is printed even for a date in this year.
    return getDateString(date, reference);
}

Text TimeUtils::getDateAndTime(const std::shared_ptr<Date>& date, bool withSeconds,
                               const std::shared_ptr<Date>& reference) {
    if (!valid(date)) return Text("");
    return Text(getDateString(date, reference).str() + " " + getTimeString(date, withSeconds).str());
}

void TimeUtils::setTimeZone(TimeZone zone) {
    state().zone = std::move(zone);
}

void TimeUtils::setLocaleBundles(std::shared_ptr<ILocaleBundles> bundles) {
    state().bundles = std::move(bundles);
}

}  // namespace kalvo

#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/value/Date.h"
#include "platform/value/Text.h"

namespace kalvo {

class ILocaleBundles;

// The client's one clock and its date and time texts, one per runtime.
//
// Until the server's time is applied it reads the device clock; from then on it counts on
// from that server time with the loop's run-time counter (getTimer), so every module sees the
// server's time whatever the device clock says or does.
//
// Texts print the day, month, year and time of day in the client's time zone, and decide
// "today" and "this year" in that same zone, so that what a user reads never contradicts
// itself near midnight.
class TimeUtils {
public:
    // Offset of local time from UTC in milliseconds, at a UTC time in ms since 1970.
    using TimeZone = std::function<double(double utcMs)>;

    // Adopts t (ms since 1970 UTC) when it is a number above 0; anything else changes nothing.
    static void applyServerTime(double serverTimeMs);
    // Now, by the device clock before the first server time, by the server clock after it.
    static std::shared_ptr<Date> currentTime();
    // The server time counted on by the run time since it was applied; NaN before that.
    static double serverTimestamp();

    // "5 March 2024": the day without leading zero, the month's text ("Month" 0..11 of the
    // bundle "toolbar") and, unless the reference lies in the same year, the year.
    static Text getDateString(const std::shared_ptr<Date>& date, const std::shared_ptr<Date>& reference = nullptr);
    // "9:07", "9:07:03" with seconds, "09:07" with padded hours.
    static Text getTimeString(const std::shared_ptr<Date>& date, bool withSeconds, bool padHours = false);
    // The time on the reference's day (now without one), else the date, with the year when no
    // reference was given.
    static Text getDateOrTime(const std::shared_ptr<Date>& date, bool withSeconds,
                              const std::shared_ptr<Date>& reference = nullptr);
    // The date, a blank and the time.
    static Text getDateAndTime(const std::shared_ptr<Date>& date, bool withSeconds,
                               const std::shared_ptr<Date>& reference = nullptr);

    // The zone the texts are printed in; by default the machine's. A null zone restores it.
    static void setTimeZone(TimeZone zone);
    // Where month names come from; null: the runtime's locale resource manager.
    static void setLocaleBundles(std::shared_ptr<ILocaleBundles> bundles);
};

}  // namespace kalvo

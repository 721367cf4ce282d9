#pragma once

#include <string>

namespace kalvo {

// Event times travel as milliseconds since 1970 (UTC); the views work with the device's local
// date and time. Seconds and milliseconds are kept through every change.
class EventTimes {
public:
    EventTimes() = delete;

    struct Parts {
        int year = 1970;
        int month = 0;  // 0 January
        int day = 1;
        int hour = 0;
        int minute = 0;
        int second = 0;
        int millisecond = 0;
    };
    static Parts local(double ms);
    // Hours and minutes out of range carry over (hour 24 is 0 o'clock of the next day).
    static double compose(const Parts& parts);
    // The next quarter hour strictly after the time's minutes, seconds and milliseconds kept.
    static double nextQuarterHour(double ms);
    // "05".
    static std::string two(int n);
    // "5.5.2027": the date field's own format.
    static std::string dateText(const Parts& parts);
    // Reads "d.m.yyyy" (one or two digits for day and month); false for anything else, also a
    // day that the month does not have.
    static bool parseDate(const std::string& text, Parts& out);
};

}  // namespace kalvo

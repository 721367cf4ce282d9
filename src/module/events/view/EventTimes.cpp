#include "module/events/view/EventTimes.h"

#include <cmath>
#include <ctime>

namespace kalvo {

EventTimes::Parts EventTimes::local(double ms) {
    const double seconds = std::floor(ms / 1000);
    const auto whole = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&whole, &tm);
    Parts p;
    p.year = tm.tm_year + 1900;
    p.month = tm.tm_mon;
    p.day = tm.tm_mday;
    p.hour = tm.tm_hour;
    p.minute = tm.tm_min;
    p.second = tm.tm_sec;
    p.millisecond = static_cast<int>(ms - seconds * 1000);
    return p;
}

double EventTimes::compose(const Parts& p) {
    std::tm tm{};
    tm.tm_year = p.year - 1900;
    tm.tm_mon = p.month;
    tm.tm_mday = p.day;
    tm.tm_hour = p.hour;
    tm.tm_min = p.minute;
    tm.tm_sec = p.second;
    tm.tm_isdst = -1;
    return static_cast<double>(std::mktime(&tm)) * 1000 + p.millisecond;
}

double EventTimes::nextQuarterHour(double ms) {
    // Counted forward from the time itself, not composed from its local parts: in the hour that
    // is repeated when summer time ends, the parts name two times and the earlier one is past.
    // Zone offsets and their changes are whole quarter hours, so the local minutes tell the step.
    const int minute = local(ms).minute;
    return ms + static_cast<double>(15 - minute % 15) * 60000;
}

std::string EventTimes::two(int n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

std::string EventTimes::dateText(const Parts& p) {
    return std::to_string(p.day) + "." + std::to_string(p.month + 1) + "." + std::to_string(p.year);
}

bool EventTimes::parseDate(const std::string& text, Parts& out) {
    int numbers[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int field = 0;
    for (char c : text) {
        if (c == '.') {
            if (++field > 2) return false;
            continue;
        }
        if (c < '0' || c > '9' || ++digits[field] > (field == 2 ? 4 : 2)) return false;
        numbers[field] = numbers[field] * 10 + (c - '0');
    }
    if (field != 2 || digits[0] == 0 || digits[1] == 0 || digits[2] != 4) return false;
    const int day = numbers[0], month = numbers[1], year = numbers[2];
    if (month < 1 || month > 12 || day < 1) return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > days[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    out = Parts{};
    out.year = year;
    out.month = month - 1;
    out.day = day;
    return true;
}

}  // namespace kalvo

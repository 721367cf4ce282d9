/*
 * Reads the steady, wall and boot clocks, each cut to whole milliseconds.
 */
#include "platform/loop/SystemClock.h"

#include <time.h>

namespace kalvo::platform {

int64_t SystemClock::steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::nowMs() const {
    return steadyMs();
}

double SystemClock::wallTimeMs() const {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

int64_t SystemClock::sinceBootMs() const {
    timespec t{};
    // CLOCK_BOOTTIME also counts time spent suspended; if it cannot be read, the steady clock
    // stands in, which may leave that time out.
    if (clock_gettime(CLOCK_BOOTTIME, &t) != 0) return steadyMs();
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace kalvo::platform

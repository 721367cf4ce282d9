#pragma once

#include <chrono>

#include "platform/loop/Clock.h"

namespace kalvo::platform {

// The machine's clocks: steady_clock for monotonic time, system_clock for dates.
class SystemClock final : public Clock {
public:
    int64_t nowMs() const override;
    double wallTimeMs() const override;
    int64_t sinceBootMs() const override;
    bool followsRealTime() const override { return true; }

    // The steady clock in milliseconds; the loop's real-time timers (network) always use it.
    static int64_t steadyMs();
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::SystemClock;
}  // namespace kalvo

#pragma once

#include <cstdint>

namespace kalvo::platform {

// Where the loop reads the time. Monotonic milliseconds drive timers, frames and getTimer;
// wall-clock milliseconds since 1970 are only for dates.
class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds from an arbitrary fixed origin; never goes back.
    virtual int64_t nowMs() const = 0;
    // Milliseconds since 1970-01-01T00:00:00Z.
    virtual double wallTimeMs() const = 0;
    // Milliseconds from a fixed origin that go on counting while the machine sleeps and never
    // follow a change of the time of day; a clock without such a source gives nowMs.
    virtual int64_t sinceBootMs() const { return nowMs(); }
    // True when the time moves by itself, so waiting makes timers due. A manual clock
    // moves only when a test moves it.
    virtual bool followsRealTime() const = 0;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Clock;
}  // namespace kalvo

#pragma once

#include "platform/loop/Clock.h"

namespace kalvo::platform {

// A clock that stands still until told to move, so timer rules can be tested exactly.
// Moving it does not run anything: EventLoop::advance moves it step by step and fires
// what falls due on the way.
class ManualClock final : public Clock {
public:
    // Starts at monotonic 0 and at the given wall time (default 2020-01-01T00:00:00Z).
    explicit ManualClock(double wallStartMs = 1577836800000.0) : wallStartMs_(wallStartMs) {}

    int64_t nowMs() const override { return nowMs_; }
    double wallTimeMs() const override { return wallStartMs_ + static_cast<double>(nowMs_); }
    bool followsRealTime() const override { return false; }

    // Moves forward by ms (negative values are refused: monotonic time never goes back).
    void advance(int64_t ms);
    // Moves to an absolute monotonic time not before the current one.
    void setNow(int64_t ms);
    // Sets the wall time that corresponds to the current monotonic time.
    void setWallTime(double wallMs) { wallStartMs_ = wallMs - static_cast<double>(nowMs_); }

private:
    int64_t nowMs_ = 0;
    double wallStartMs_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::ManualClock;
}  // namespace kalvo

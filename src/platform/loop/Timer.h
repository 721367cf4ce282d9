#pragma once

#include <cstdint>

#include "platform/events/EventDispatcher.h"
#include "platform/loop/EventLoop.h"

namespace kalvo::platform {

// A counting timer on the loop's clock: once started it sends "timer" every `delay` ms; with a
// repeat count above 0 it stops after that many ticks and then sends "timerComplete", with 0 it
// runs until stopped. Its loop timer lives in an owning handle, so a dropped Timer never fires.
// The loop must outlive the timer's starts.
class Timer : public EventDispatcher {
public:
    // Throws Error for a delay that is negative or not a number.
    explicit Timer(double delay, uint32_t repeatCount = 0);
    Timer(EventLoop& loop, double delay, uint32_t repeatCount = 0);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    double delay() const { return delay_; }
    // A running timer starts counting the new delay from now. Throws Error as the constructor.
    void setDelay(double ms);
    uint32_t repeatCount() const { return repeatCount_; }
    // A running timer that has already ticked that often stops (without "timerComplete").
    void setRepeatCount(uint32_t n);
    uint32_t currentCount() const { return currentCount_; }
    bool running() const { return tick_.pending(); }

    // Nothing while running; a timer that completed starts counting on from its current count
    // (and so completes after its next tick) unless it was reset.
    void start();
    // Keeps the count.
    void stop() { tick_.reset(); }
    // Stops and sets the count back to 0.
    void reset();

private:
    void schedule();
    void onTick();

    EventLoop* loop_;
    double delay_;
    uint32_t repeatCount_;
    uint32_t currentCount_ = 0;
    PendingTimer tick_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Timer;
}  // namespace kalvo

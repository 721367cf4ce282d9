#include "platform/loop/Timer.h"

#include <cmath>
#include <memory>

#include "platform/events/TimerEvent.h"
#include "platform/value/Error.h"

namespace kalvo::platform {

namespace {

double checkedDelay(double ms) {
    if (!std::isfinite(ms) || ms < 0) throw Error(Text("a timer's delay must be a number of at least 0 ms"));
    return ms;
}

}  // namespace

Timer::Timer(double delay, uint32_t repeatCount) : Timer(EventLoop::current(), delay, repeatCount) {}

Timer::Timer(EventLoop& loop, double delay, uint32_t repeatCount)
    : loop_(&loop), delay_(checkedDelay(delay)), repeatCount_(repeatCount) {}

void Timer::setDelay(double ms) {
    delay_ = checkedDelay(ms);
    if (running()) schedule();
}

void Timer::setRepeatCount(uint32_t n) {
    repeatCount_ = n;
    if (running() && repeatCount_ > 0 && currentCount_ >= repeatCount_) stop();
}

void Timer::start() {
    if (!running()) schedule();
}

void Timer::reset() {
    stop();
    currentCount_ = 0;
}

void Timer::schedule() {
    // The handle is owned here and cleared with the timer, so the callback never outlives it.
    tick_ = loop_->setInterval(static_cast<int64_t>(std::llround(delay_)), [this] { onTick(); });
}

void Timer::onTick() {
    // A listener may drop the last owner of the timer while it is being told.
    const auto keep = weak_from_this().lock();
    ++currentCount_;
    const bool last = repeatCount_ > 0 && currentCount_ >= repeatCount_;
    if (last) stop();
    dispatchEvent(std::make_shared<TimerEvent>(Text(TimerEvent::TIMER)));
    if (last) dispatchEvent(std::make_shared<TimerEvent>(Text(TimerEvent::TIMER_COMPLETE)));
}

}  // namespace kalvo::platform

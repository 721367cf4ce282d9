/*
 * Purges finished handles only when a timer is added, so between additions size() has to count the
 * ones still pending.
 */
#include "platform/loop/PendingTimers.h"

#include <algorithm>

namespace kalvo::platform {

void PendingTimers::add(PendingTimer timer) {
    std::erase_if(timers_, [](const PendingTimer& t) { return !t.pending(); });
    timers_.push_back(std::move(timer));
}

std::size_t PendingTimers::size() const noexcept {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const PendingTimer& t) { return t.pending(); }));
}

}  // namespace kalvo::platform

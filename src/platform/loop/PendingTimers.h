#pragma once

#include <cstddef>
#include <vector>

#include "platform/loop/EventLoop.h"

namespace kalvo::platform {

// The timers that one owner keeps running at once (one per reward, per retry, ...): adding
// one drops those that have finished, so a long-lived owner does not pile up dead handles;
// clearing or dropping the set clears every timer still due.
class PendingTimers {
public:
    void add(PendingTimer timer);
    void clear() noexcept { timers_.clear(); }
    // The timers still due.
    std::size_t size() const noexcept;
    bool empty() const noexcept { return size() == 0; }

private:
    std::vector<PendingTimer> timers_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::PendingTimers;
}  // namespace kalvo

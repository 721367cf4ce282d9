#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

namespace kalvo {

// How a request that the session cannot do without is asked again after a failure: after 5 s,
// each wait twice the last, at most 5 minutes apart, five tries in a row. A success starts the
// count afresh.
class RetrySchedule {
public:
    static constexpr int64_t kFirstWaitMs = 5000;
    static constexpr int64_t kMaxWaitMs = 5 * 60 * 1000;
    static constexpr int kTries = 5;

    // The wait before the next try, or none once the tries are used up.
    std::optional<int64_t> nextWait() {
        if (failures_ >= kTries) return std::nullopt;
        return std::min(kMaxWaitMs, kFirstWaitMs << failures_++);
    }
    void reset() { failures_ = 0; }
    int failures() const { return failures_; }

private:
    int failures_ = 0;
};

}  // namespace kalvo

#pragma once

#include <cstdint>

namespace kalvo {

// The session record of a host: made at each reply from it. Once it is older than the session
// time-out the host counts as unknown again, and its next call passes the host gate.
struct ServiceCallInfo {
    // The broker's session lasts 30 minutes without a request; a record this old is not trusted.
    static constexpr int64_t sessionTimeoutMs = 25 * 60 * 1000;
    int64_t time = 0;  // the loop's clock when the reply came
    bool exceededSessionTimeout(int64_t now) const { return now - time > sessionTimeoutMs; }
};

}  // namespace kalvo

/*
 * Both moves check their argument before touching nowMs_, so a refused move leaves the time
 * unchanged; a move of zero length is accepted.
 */
#include "platform/loop/ManualClock.h"

#include <string>

#include "platform/value/Error.h"

namespace kalvo::platform {

void ManualClock::advance(int64_t ms) {
    if (ms < 0) throw Error(Text("ManualClock cannot go back by " + std::to_string(-ms) + " ms"));
    nowMs_ += ms;
}

void ManualClock::setNow(int64_t ms) {
    if (ms < nowMs_) throw Error(Text("ManualClock cannot go back to " + std::to_string(ms) + " ms"));
    nowMs_ = ms;
}

}  // namespace kalvo::platform

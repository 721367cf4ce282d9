#include "platform/loop/SystemClock.h"

namespace kalvo::platform {

int64_t SystemClock::steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::nowMs() const {
    return steadyMs();
}

double SystemClock::wallTimeMs() const {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace kalvo::platform

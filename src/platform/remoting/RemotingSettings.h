#pragma once

#include <cstdint>

namespace kalvo::platform {

class Runtime;

// Settings of the messaging client of one runtime; channels read them when they are made.
struct RemotingSettings {
    // How long a request to the broker may take on the real clock before the channel gives it
    // up (and, while connecting, moves on to the next address).
    int64_t requestTimeoutMs = 20000;
    // Time between two polls of a polling channel, on the loop's clock.
    int64_t pollingIntervalMs = 3000;

    static RemotingSettings& of(Runtime& runtime);
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::RemotingSettings;
}  // namespace kalvo

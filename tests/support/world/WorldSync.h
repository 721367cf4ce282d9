#pragma once

#include <condition_variable>
#include <mutex>

namespace kalvo::testing {

// The lock that every part of the test world shares, and the condition that a held reply or poll
// waits on. Recursive: handlers run with it held and may call the world (to push a message, say).
struct WorldSync {
    std::recursive_mutex mutex;
    std::condition_variable_any changed;
    bool stopping = false;  // the world ends: whatever is held goes
};

}  // namespace kalvo::testing

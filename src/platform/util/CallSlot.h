#pragma once

#include <functional>
#include <utility>

namespace kalvo::platform {

// Calls a callback slot through a copy. The callee may reset or replace the slot it was called
// from, or drop the object that holds it: a std::function destroyed while its own call runs
// takes the running closure's captures with it.
template <class R, class... Params, class... Args>
void callSlot(const std::function<R(Params...)>& slot, Args&&... args) {
    if (!slot) return;
    const std::function<R(Params...)> running = slot;
    running(std::forward<Args>(args)...);
}

}  // namespace kalvo::platform

namespace kalvo {
using platform::callSlot;
}  // namespace kalvo

#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"

namespace kalvo::platform {

// The two common ways of reading data that may still be loading. The pending-data error is not
// a failure: the load goes on, and every other error passes through untouched.

// What `read` gives, or `fallback` while its data is still loading.
template <class Read, class T>
auto readOr(Read&& read, T&& fallback) -> std::invoke_result_t<Read&> {
    try {
        return read();
    } catch (const ItemPendingError&) {
        return std::forward<T>(fallback);
    }
}

// Runs `read`: true when it ran through, false when its data is still loading (nothing waits for it).
template <class Read>
bool readIfLoaded(Read&& read) {
    try {
        read();
        return true;
    } catch (const ItemPendingError&) {
        return false;
    }
}

// Runs `read`: true when it ran through; while its data is still loading, `retry` is told when the
// data is there (or has failed) and the answer is false.
template <class Read>
bool readOrRetry(Read&& read, std::shared_ptr<IResponder> retry) {
    try {
        read();
        return true;
    } catch (ItemPendingError& pending) {
        pending.addResponder(std::move(retry));
        return false;
    }
}

// The same with the two callbacks of the retry: `again` when the data is there, `fault` when it failed;
// the responder is made only when there is something to wait for.
template <class Read>
bool readOrRetry(Read&& read, Responder::Fn again, Responder::Fn fault = nullptr) {
    try {
        read();
        return true;
    } catch (ItemPendingError& pending) {
        pending.addResponder(makeResponder(std::move(again), std::move(fault)));
        return false;
    }
}

}  // namespace kalvo::platform

namespace kalvo {
using platform::readIfLoaded;
using platform::readOr;
using platform::readOrRetry;
}  // namespace kalvo

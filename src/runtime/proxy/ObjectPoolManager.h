#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/value/ItemPendingError.h"

namespace kalvo {

// The runtime's pool of pending-data errors: a getter whose data is loading takes one, throws it
// to every reader until the data arrives, then releases it. Misses therefore allocate no state.
class ObjectPoolManager {
public:
    ObjectPoolManager() = default;
    ObjectPoolManager(const ObjectPoolManager&) = delete;
    ObjectPoolManager& operator=(const ObjectPoolManager&) = delete;

    // The pool of the current runtime, made on first use.
    static ObjectPoolManager& getInstance();
    // A free error that nobody else holds any more (or a new one) with the message given, or
    // "data pending" when none or "" is given.
    static ItemPendingError getItemPendingError(Text message = {});
    // Empties the responders, sets the message back to "data pending" and keeps the error for reuse.
    // A second release of the same error is ignored, so one error never serves two items.
    static void releaseItemPendingError(const ItemPendingError& error);

    ItemPendingError take(Text message = {});
    void release(const ItemPendingError& error);
    std::size_t freeCount() const noexcept { return free_.size(); }

private:
    std::vector<std::shared_ptr<PendingState>> free_;
};

}  // namespace kalvo

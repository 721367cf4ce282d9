#pragma once

#include <memory>
#include <vector>

#include "framework/creatorAvatar/queue/IQueueItem.h"

namespace kalvo::creatorAvatar {

// The upload job's queue: one task runs at a time, the rest wait. This is not the shared
// loading queue; it holds no limits and no retries.
class Queue {
public:
    // Appends without starting.
    void add(std::shared_ptr<IQueueItem> item);
    // Runs the waiting task of the highest priority (the earliest among equals) unless one runs.
    void startQueue();
    // The running task is done: the next one starts.
    void finishQueueItem();
    // Forgets every waiting task.
    void dispose();

    bool running() const { return running_; }
    std::size_t waitingCount() const { return waiting_.size(); }

private:
    std::vector<std::shared_ptr<IQueueItem>> waiting_;
    bool running_ = false;
};

}  // namespace kalvo::creatorAvatar

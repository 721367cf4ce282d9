/*
 * Runs tasks one after another: startQueue hands the queue to the chosen task, whose
 * finishQueueItem call starts the next.
 */
#include "framework/creatorAvatar/queue/Queue.h"

#include <algorithm>

namespace kalvo::creatorAvatar {

void Queue::add(std::shared_ptr<IQueueItem> item) {
    if (item) waiting_.push_back(std::move(item));
}

void Queue::startQueue() {
    if (running_ || waiting_.empty()) return;
    running_ = true;
    std::stable_sort(waiting_.begin(), waiting_.end(),
                     [](const auto& a, const auto& b) { return a->queuePriority() > b->queuePriority(); });
    // Taken off the list before it runs, since the task may add items or finish within
    // doQueueTask.
    auto next = waiting_.front();
    waiting_.erase(waiting_.begin());
    next->doQueueTask(*this);
}

void Queue::finishQueueItem() {
    running_ = false;
    startQueue();
}

void Queue::dispose() {
    waiting_.clear();
}

}  // namespace kalvo::creatorAvatar

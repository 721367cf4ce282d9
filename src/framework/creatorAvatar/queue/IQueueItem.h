#pragma once

#include <cstdint>

namespace kalvo::creatorAvatar {

class Queue;

// A task of the save's job queue: the highest priority waiting runs next, and the task tells
// the queue when it is done (finishQueueItem).
class IQueueItem {
public:
    virtual ~IQueueItem() = default;
    virtual int32_t queuePriority() const = 0;
    virtual void doQueueTask(Queue& queue) = 0;
};

}  // namespace kalvo::creatorAvatar

#pragma once

#include <cstdint>
#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

class IQueue;

// A request of a loading queue: a download, or any task that must wait its turn.
class IQueueItem {
public:
    virtual ~IQueueItem() = default;

    // Wall-clock milliseconds since 1970 when the queue started the task; NaN before.
    virtual double queueStartTime() const = 0;
    virtual void setQueueStartTime(double ms) = 0;
    // Higher starts first. Read afresh at every sort, so it may change while the request waits.
    virtual int32_t queuePriority() const = 0;
    virtual void setQueuePriority(int32_t priority) = 0;
    // Starts the task. The request must later call finishQueueItem of this queue with itself,
    // whatever the outcome; it may do so inside this call. A null queue asks for a direct
    // start outside any queue (then there is nothing to finish).
    virtual void doQueueTask(const std::shared_ptr<IQueue>& queue) = 0;
    // Requests with equal ids never run at the same time. Stays the same for the request's life.
    virtual Text getQueueId() = 0;
};

}  // namespace kalvo

#pragma once

#include <cstdint>
#include <memory>

#include "core/queue/IQueueItem.h"

namespace kalvo {

// What a request and its owner see of a loading queue.
class IQueue {
public:
    virtual ~IQueue() = default;

    // Enqueues the request (the queue keeps it until it finished or was removed).
    virtual void add(const std::shared_ptr<IQueueItem>& item) = 0;
    // Withdraws a request that has not started. An active request is withdrawn with
    // finishQueueItem instead.
    virtual void remove(const IQueueItem& item) = 0;
    // The request's task is over: frees its slot. Does nothing for a request that is not active.
    virtual void finishQueueItem(const IQueueItem& item) = 0;
    // True while the request holds a slot (also while its start is still delayed).
    virtual bool isActive(const IQueueItem& item) const = 0;
    // The requests in the waiting list; those behind another of their id and the active
    // ones are not counted.
    virtual uint32_t length() const = 0;
    // Milliseconds between a request taking a slot and its task starting, for later starts.
    virtual void delayItemStart(uint32_t ms) = 0;
};

// An object that puts its own work into a queue; its creator sets the queue before asking it
// to load.
class IQueueAware {
public:
    virtual ~IQueueAware() = default;
    virtual void setQueue(std::shared_ptr<IQueue> queue) = 0;
};

}  // namespace kalvo

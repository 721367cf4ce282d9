#pragma once

#include <memory>

#include "platform/value/ClassObject.h"
#include "platform/value/Object.h"
#include "platform/value/Responder.h"

namespace kalvo {

class PrimeType;

// A queue that collects requests to prime stored resources (have the server localise them, or
// localise and resolve them) and sends them together. The resource cache manager hands one out
// per key (getPrimeQueue) and disposes it when it is given back (releasePrimeQueue).
class IPrimeQueue {
public:
    virtual ~IPrimeQueue() = default;

    // Adds the resources (manageable resources with an `identifier`) to the set of that resource
    // type and prime type, once per identifier, and remembers the responder with the resources
    // it asked for.
    virtual void queuePrimeRequest(std::shared_ptr<ClassObject> resourceType, std::shared_ptr<Array> resources,
                                   std::shared_ptr<PrimeType> primeType, std::shared_ptr<IResponder> responder) = 0;
    // Per resource type, one priming call for each prime type whose set is not empty; every
    // remembered responder then receives a keyed collection (by `identifier`) of its own
    // resources that came back, or the fault. The resource type then leaves the queue.
    virtual void executePrimeQueue() = 0;
    // Drops everything queued; the queue is not used afterwards.
    virtual void dispose() = 0;
};

}  // namespace kalvo

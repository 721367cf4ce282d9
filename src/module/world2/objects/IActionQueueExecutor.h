#pragma once

#include <memory>

#include "platform/value/ArrayCollection.h"

namespace kalvo {

// The action queue of an avatar or pet model; a seat stands its sitter up through it.
class IActionQueueExecutor {
public:
    virtual ~IActionQueueExecutor() = default;

    // Makes the pending actions current one after another until one lasts (a durable action, or
    // one whose view locks the queue); strategies call it when such an action has run its course.
    virtual void doActionQueue() = 0;
    // A list that this client makes for its own avatar or pet: applied as a received list, then
    // sent to the room when the room has an id.
    virtual void setOwnActionQueue(const std::shared_ptr<ArrayCollection>& actions) = 0;
    // A list that another client sent, or one applied locally to someone else's avatar: it
    // replaces the pending actions (or, led by a cancel action, cuts them) and the queue runs.
    virtual void applyActionQueue(const std::shared_ptr<ArrayCollection>& actions) = 0;
};

}  // namespace kalvo

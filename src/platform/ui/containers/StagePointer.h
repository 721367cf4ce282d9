#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"

namespace kalvo::platform {

class Stage;

// Follows the pointer events of one type over the whole stage, ahead of every control: caught
// on their way to any object, and at the stage itself while the pointer is over nothing (where
// a captured listener is not called). Dropping it or reset() stops following.
class StagePointerFollower {
public:
    void follow(Stage& stage, Text type, EventHandler handler);
    void reset() {
        captured_.reset();
        atStage_.reset();
    }
    bool active() const { return captured_.active(); }

private:
    Subscription captured_, atStage_;
};

}  // namespace kalvo::platform

#pragma once

#include "platform/events/EventDispatcher.h"

namespace kalvo {

// A task that a host variant wants run at the session start: started with startAuth, it
// raises the standard completion event ("complete") on itself when done.
class IDelayedAuthTask : public EventDispatcher {
public:
    virtual void startAuth() = 0;
};

}  // namespace kalvo

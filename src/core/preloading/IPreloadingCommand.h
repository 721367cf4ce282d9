#pragma once

#include "platform/events/EventDispatcher.h"

namespace kalvo {

// One step of the preloading queue: signals "started" and "completed" (PreloadingCommandEvent).
class IPreloadingCommand : public EventDispatcher {
public:
    virtual void start() = 0;
    virtual void dispose() = 0;
};

}  // namespace kalvo

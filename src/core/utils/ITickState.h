#pragma once

#include <limits>
#include <memory>

#include "core/utils/TickDirection.h"
#include "platform/events/EventDispatcher.h"

namespace kalvo {

// A count of seconds at the tick provider of "com.kalvo::TickProvider", followed through its
// TickEvent types: "TickEvent.TICK" as the count moves, "TickEvent.DONE" when it reaches its
// target, "TickEvent.UNREGISTERED" when it is unregistered.
class ITickState : public EventDispatcher {
public:
    // The count now; for a count down to 0, the seconds still to go.
    virtual double currentSeconds() const = 0;
    // The count it (re)started from.
    virtual double startSeconds() const = 0;
    virtual std::shared_ptr<TickDirection> direction() const = 0;
    // The value given at registration.
    virtual Value data() const = 0;
    // True from the moment the target is reached until a restart.
    virtual bool isDone() const = 0;
    // Counts again from seconds; NaN: from the seconds it was registered with.
    virtual void restart(double seconds = std::numeric_limits<double>::quiet_NaN()) = 0;
};

}  // namespace kalvo

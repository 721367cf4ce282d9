/*
 * Stores the shared power flag before dispatching its change event, so a listener that calls
 * powerState() during the event already reads the new value.
 */
#include "framework/sharedVideo/model/VideoScreenPowerState.h"

#include "platform/value/Runtime.h"

namespace kalvo {

VideoScreenPowerState& VideoScreenPowerState::getInstance() {
    return Runtime::current().lazy<VideoScreenPowerState>([] { return std::make_shared<VideoScreenPowerState>(); });
}

void VideoScreenPowerState::setPowerState(bool on) {
    if (on == powerState_) return;
    powerState_ = on;
    dispatchEvent(std::make_shared<Event>(Text(POWER_STATE_CHANGED)));
}

}  // namespace kalvo

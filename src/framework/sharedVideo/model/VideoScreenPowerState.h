#pragma once

#include "platform/events/EventDispatcher.h"

namespace kalvo {

// The one on/off switch that every video screen of the client shares (one per runtime; not
// kept between runs). A change sends "powerStateChanged"; setting the same value sends nothing.
class VideoScreenPowerState : public EventDispatcher {
public:
    static constexpr const char* POWER_STATE_CHANGED = "powerStateChanged";

    static VideoScreenPowerState& getInstance();

    bool powerState() const { return powerState_; }
    void setPowerState(bool on);

private:
    bool powerState_ = true;
};

}  // namespace kalvo

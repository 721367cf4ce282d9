#pragma once

#include <string_view>

#include "module/world2/avatar/actions/AbstractAvatarOrPetAction.h"
#include "module/world2/avatar/view/AvatarMovementManager.h"

namespace kalvo {

// "IDLE": stands at the action's position facing its heading, showing "still", and now and then,
// at random times, plays "idle1", "idle2" or "still" again; an avatar that has just come to a stop
// (entered the room or ended a walk) rests longer before its first one, so a room that someone
// enters stands still once its arrivals are over. It never holds the queue.
class AvatarActionIdle : public AbstractAvatarOrPetAction, public AvatarMovementManager::Idler {
public:
    static constexpr std::string_view STILL = "still";
    // The wait before the next idle animation lies in [MIN_WAIT, MIN_WAIT + WAIT_SPREAD) ms, before
    // the first one in [FIRST_WAIT, FIRST_WAIT + WAIT_SPREAD) ms.
    static constexpr double MIN_WAIT = 4000;
    static constexpr double FIRST_WAIT = 10000;
    static constexpr double WAIT_SPREAD = 8000;

    using AbstractAvatarOrPetAction::AbstractAvatarOrPetAction;

    void execute() override;
    void dispose() override;
    double idleTime() const override { return idleTime_; }
    void initIdleMode() override;
    std::string_view kind() const override { return "AvatarActionIdle"; }

    // The animation a random number in [0, 1) picks.
    static std::string_view idleAnimation(double r);

private:
    void scheduleNext(double minimum);

    double idleTime_ = 0;
    bool registered_ = false;
};

}  // namespace kalvo

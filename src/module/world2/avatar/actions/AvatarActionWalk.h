#pragma once

#include <memory>
#include <string_view>

#include "domain/room/Geometry.gen.h"
#include "module/world2/avatar/actions/AbstractAvatarOrPetAction.h"
#include "module/world2/avatar/view/AvatarMovementManager.h"

namespace kalvo {

// "WALK": goes from where the avatar stands to the action's position in a straight line at a
// fixed pace by the time that has passed, showing "walk" toward its heading, and holds the
// queue until it arrives. Every client replays the same list of points at the same pace, so one
// list walks one path everywhere. Without a movement manager (a room preview) it arrives at once.
class AvatarActionWalk : public AbstractAvatarOrPetAction,
                         public IAvatarClientDurableAction,
                         public AvatarMovementManager::Walker {
public:
    // The pace of speed 1, in pixels per millisecond.
    static constexpr double PIXELS_PER_MS = 0.1;
    static constexpr std::string_view ANIMATION = "walk";

    using AbstractAvatarOrPetAction::AbstractAvatarOrPetAction;

    void execute() override;
    void dispose() override;
    void updateAvatarScreenPosition() override;
    std::string_view kind() const override { return "AvatarActionWalk"; }

    // Where a walk from `from` to `to` begun at `startTime` stands at `time`, and whether it arrived.
    static bool positionAt(const P2D& from, const P2D& to, double startTime, double time, double& x, double& y);

private:
    void arrive();
    void unregister();

    std::shared_ptr<P2D> from_;
    std::shared_ptr<P2D> to_;
    double startTime_ = 0;
    bool registered_ = false;
};

}  // namespace kalvo

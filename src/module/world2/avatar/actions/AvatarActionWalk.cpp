/*
 * Moves an avatar along a straight line by the clock. `execute` fixes the two end points and the
 * start time and registers with the movement manager; each `updateAvatarScreenPosition` then works
 * out the position afresh from those values, so late or uneven updates do not change the pace.
 * `arrive` ends the walk and lets the queue go on.
 */
#include "module/world2/avatar/actions/AvatarActionWalk.h"

#include <cmath>

#include "domain/room/AvatarInterfaces.h"
#include "domain/room/Avatars.gen.h"
#include "module/world2/avatar/actions/AvatarHeading.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"

namespace kalvo {

namespace {

std::shared_ptr<P2D> point(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

}  // namespace

// From (0,0) to (30,40) the length is 50: after 200 ms 20 pixels are done, giving (12,16), and at
// 500 ms it arrives. A time before the start counts as no distance.
bool AvatarActionWalk::positionAt(const P2D& from, const P2D& to, double startTime, double time, double& x, double& y) {
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double length = std::hypot(dx, dy);
    const double travelled = std::max(0.0, time - startTime) * PIXELS_PER_MS;
    // Written as a negation so that a NaN length also counts as arrived; a zero length ends here
    // too, before the divisions below.
    if (!(length > travelled)) {
        x = to.x();
        y = to.y();
        return true;
    }
    x = from.x() + dx * travelled / length;
    y = from.y() + dy * travelled / length;
    return false;
}

void AvatarActionWalk::execute() {
    const auto* positioned = dynamic_cast<const IAvatarPositionAction*>(action().get());
    const auto& target = positioned ? positioned->position() : nullptr;
    // An action that cannot be walked must still hand the queue on, or the actions behind it would
    // wait.
    if (!avatar() || !target || !std::isfinite(target->x()) || !std::isfinite(target->y())) {
        playQueueOn();
        return;
    }
    to_ = point(target->x(), target->y());
    // An avatar without a position starts at the target, so the step is zero and it arrives at
    // once.
    const auto& at = avatar()->screenPosition();
    from_ = at ? point(at->x(), at->y()) : point(to_->x(), to_->y());
    const double dx = to_->x() - from_->x();
    const double dy = to_->y() - from_->y();
    if (!movementManager() || (dx == 0 && dy == 0)) {
        arrive();
        return;
    }
    startTime_ = now();
    showAnimation(ANIMATION, AvatarHeading::viewpointOfStep(dx, dy));
    stepClip();
    movementManager()->registerWalkAction(std::dynamic_pointer_cast<AvatarMovementManager::Walker>(shared_from_this()));
    registered_ = true;
}

void AvatarActionWalk::updateAvatarScreenPosition() {
    if (disposed() || !to_) return;
    double x = 0;
    double y = 0;
    if (positionAt(*from_, *to_, startTime_, now(), x, y)) {
        arrive();
        return;
    }
    avatar()->setScreenPosition(point(x, y));
}

// Leaves the manager before the queue moves on, so when this strategy is then disposed there is
// nothing left to unregister. The exact target is set, not the last computed point.
void AvatarActionWalk::arrive() {
    unregister();
    if (disposed()) return;
    avatar()->setScreenPosition(point(to_->x(), to_->y()));
    // The next action (the next point, or the stop) takes over at once.
    playQueueOn();
}

// The flag is cleared before the manager is called, so a nested or repeated call does nothing.
void AvatarActionWalk::unregister() {
    if (!registered_) return;
    registered_ = false;
    if (const auto& manager = movementManager()) {
        manager->unregisterWalkAction(std::dynamic_pointer_cast<AvatarMovementManager::Walker>(shared_from_this()));
    }
}

// A walk cut short is still registered and must leave the manager before the base class ends it.
void AvatarActionWalk::dispose() {
    unregister();
    AbstractAvatarOrPetAction::dispose();
}

}  // namespace kalvo

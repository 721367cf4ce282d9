/*
 * Runs the idle pose: it shows the still figure, then registers with the movement manager as an
 * Idler. Each initIdleMode call shows a random animation and sets the next due time.
 */
#include "module/world2/avatar/actions/AvatarActionIdle.h"

#include "platform/loop/EventLoop.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

double random01() {
    return platform::EventLoop::current().random().next();
}

}  // namespace

std::string_view AvatarActionIdle::idleAnimation(double r) {
    // Equal thirds: 0.2 gives "idle1", 0.5 "idle2" and 0.9 "still".
    if (r < 1.0 / 3) return "idle1";
    if (r < 2.0 / 3) return "idle2";
    return STILL;
}

void AvatarActionIdle::execute() {
    placeAtAction();
    showAnimation(STILL, actionViewpoint());
    stepClip();
    if (!movementManager()) return;
    // Set before registering, as an idleTime_ still at 0 would read as long overdue.
    scheduleNext(FIRST_WAIT);
    movementManager()->registerIdleAction(std::dynamic_pointer_cast<AvatarMovementManager::Idler>(shared_from_this()));
    registered_ = true;
}

void AvatarActionIdle::scheduleNext(double minimum) {
    // At 50000 ms with a minimum of 10000 and a draw of 0.5, the next is due at 64000.
    idleTime_ = now() + minimum + random01() * WAIT_SPREAD;
}

void AvatarActionIdle::initIdleMode() {
    if (disposed()) return;
    showAnimation(idleAnimation(random01()), actionViewpoint());
    scheduleNext(MIN_WAIT);
}

void AvatarActionIdle::dispose() {
    // shared_from_this needs a living owner, so dispose cannot be left to the destructor.
    if (registered_ && movementManager())
        movementManager()->unregisterIdleAction(
            std::dynamic_pointer_cast<AvatarMovementManager::Idler>(shared_from_this()));
    registered_ = false;
    AbstractAvatarOrPetAction::dispose();
}

}  // namespace kalvo

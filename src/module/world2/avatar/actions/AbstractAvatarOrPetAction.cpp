/*
 * Gives the action strategies their shared tools: placing the avatar, showing an animation, having
 * the clip stepped and playing the queue on. Poses and positions go to the avatar's model, while
 * frame stepping goes through the movement manager. The disposed_ flag ties these together: once
 * dispose has set it, the helpers that act on the avatar or its clip return without doing
 * anything, so a late callback cannot disturb the next action.
 */
#include "module/world2/avatar/actions/AbstractAvatarOrPetAction.h"

#include <cmath>
#include <span>

#include "core/avatar/AvatarViewUtils.h"
#include "domain/room/AvatarInterfaces.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "module/world2/avatar/actions/AvatarHeading.h"
#include "module/world2/avatar/view/AvatarMovementManager.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "module/world2/objects/IActionQueueExecutor.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Runtime.h"

namespace kalvo {

AbstractAvatarOrPetAction::AbstractAvatarOrPetAction(std::shared_ptr<IAvatarAction> action,
                                                     std::shared_ptr<WorldBaseAvatar> avatar,
                                                     std::shared_ptr<AvatarMovementManager> movementManager,
                                                     std::shared_ptr<BaseAvatarMC> avatarMC, bool isOwnAvatar)
    : action_(std::move(action)),
      avatar_(std::move(avatar)),
      movementManager_(std::move(movementManager)),
      avatarMC_(std::move(avatarMC)),
      isOwnAvatar_(isOwnAvatar) {}

void AbstractAvatarOrPetAction::dispose() {
    disposed_ = true;
    // Only a strategy that registered the clip takes it out again; one that never called stepClip
    // leaves the registration alone.
    if (steppingClip_ && movementManager_ && avatarMC_) movementManager_->unregisterMC(avatarMC_);
    steppingClip_ = false;
}

void AbstractAvatarOrPetAction::stepClip() {
    if (disposed_ || steppingClip_ || !movementManager_ || !avatarMC_) return;
    // Set before registering, so that the manager finds the present time on the clip from the
    // start.
    avatarMC_->setMcFrameCounter(now());
    movementManager_->registerMC(avatarMC_);
    steppingClip_ = true;
}

void AbstractAvatarOrPetAction::placeAtAction() {
    // Not every action has a place: the cast gives null for one that has none, and the avatar then
    // stays where it is.
    const auto* positioned = dynamic_cast<const IAvatarPositionAction*>(action_.get());
    const auto& at = positioned ? positioned->position() : nullptr;
    // One NaN or infinite coordinate rejects the whole point, so the avatar is never moved along
    // one axis only.
    if (disposed_ || !avatar_ || !at || !std::isfinite(at->x()) || !std::isfinite(at->y())) return;
    const auto& current = avatar_->screenPosition();
    if (current && current->x() == at->x() && current->y() == at->y()) return;
    // A copy, so that the model's position and the action's do not share one point and a change to
    // either stays its own.
    auto p = std::make_shared<P2D>();
    p->setX(at->x());
    p->setY(at->y());
    avatar_->setScreenPosition(std::move(p));
}

std::string_view AbstractAvatarOrPetAction::drawnAnimation(std::string_view wanted, bool pet) {
    // A saved look holds only its own kind's animations (a pet's: main, walk, eat, playdead, beg,
    // jump, dance; a user's: still, idle1, idle2, walk, sit, lie, dance, wave): a pose it lacks is
    // shown by the nearest one it has, so that no action asks for a file that was never stored.
    struct Nearest {
        std::string_view wanted, drawn;
    };
    static constexpr Nearest kPet[] = {{"sit", "beg"},    {"lie", "playdead"}, {"sleep", "playdead"}, {"still", "main"},
                                       {"idle1", "main"}, {"idle2", "main"},   {"wave", "dance"}};
    static constexpr Nearest kUser[] = {{"sleep", "lie"}};
    // For a pet "sit" becomes "beg"; for a user it is in no row and comes back unchanged. That
    // result is the caller's own view, so it lasts only as long as the caller's text.
    for (const auto& n : pet ? std::span<const Nearest>(kPet) : std::span<const Nearest>(kUser))
        if (n.wanted == wanted) return n.drawn;
    return wanted;
}

void AbstractAvatarOrPetAction::showAnimation(std::string_view file, uint32_t viewpoint) {
    if (disposed_ || !avatar_) return;
    auto data = std::make_shared<ActionDisplayData>();
    // The model's class decides which table applies: a World2PetAvatar is a pet, anything else is
    // drawn as a user.
    data->setFile(Text(drawnAnimation(file, dynamic_cast<const World2PetAvatar*>(avatar_.get()) != nullptr)));
    data->setDirection(Text(AvatarViewUtils::getRenderDirection(viewpoint)));
    data->setScaleX(AvatarViewUtils::getScaleX(viewpoint));
    avatar_->setActionDisplayData(std::move(data));
}

uint32_t AbstractAvatarOrPetAction::actionViewpoint() const {
    const auto* positioned = dynamic_cast<const IAvatarPositionAction*>(action_.get());
    const auto& attitude = positioned ? positioned->attitude() : nullptr;
    // South serves both an action without a position and one whose attitude is missing.
    return attitude ? AvatarHeading::viewpointOfRoll(attitude->roll()) : AvatarViewUtils::VIEWPOINT_SOUTH;
}

double AbstractAvatarOrPetAction::now() {
    return platform::EventLoop::current().getTimer();
}

void AbstractAvatarOrPetAction::playQueueOn() {
    if (disposed_) return;
    // A model that cannot execute a queue is left alone.
    if (auto* queue = dynamic_cast<IActionQueueExecutor*>(avatar_.get())) queue->doActionQueue();
}

}  // namespace kalvo

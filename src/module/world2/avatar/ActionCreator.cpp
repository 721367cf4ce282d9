/*
 * Turns a request to walk, sit, lie down or act into a numbered list of avatar actions. moveAvatar
 * settles the starting point, gets a path from the mediator, adds a walk for each real step and
 * ends with seat actions or an idle one; actAvatar adds the requested actions where the avatar is.
 * Both fill a Builder, which numbers the actions in the order they are added, so the order of
 * calls is the order of the sequence. A null result means that no list could be made, and callers
 * must allow for it.
 */
#include "module/world2/avatar/ActionCreator.h"

#include <cmath>

#include "callproxy/interfaces/world/World.gen.h"
#include "domain/room/ActionQueue.h"
#include "domain/room/AvatarInterfaces.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/avatar/actions/AbstractAvatarOrPetAction.h"
#include "module/world2/avatar/actions/AvatarActionSeat.h"
#include "module/world2/avatar/actions/AvatarHeading.h"
#include "module/world2/pathfinding/PathFinderResult.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

struct Builder {
    int32_t next;
    bool initialMove;
    std::shared_ptr<ArrayCollection> list = std::make_shared<ArrayCollection>();

    // Each action gets its own position and attitude objects, so changing one action later does
    // not move another. The action is returned so that the caller can set fields of its own kind,
    // as the lie action needs.
    template <class A>
    std::shared_ptr<A> add(const std::shared_ptr<AvatarActionType>& type, double x, double y, double roll) {
        auto action = std::make_shared<A>();
        action->setType(type);
        action->setSequenceId(next++);
        action->setIM(initialMove);
        auto at = std::make_shared<P2D>();
        at->setX(x);
        at->setY(y);
        action->setPosition(at);
        auto attitude = std::make_shared<Attitude>();
        attitude->setRoll(roll);
        action->setAttitude(attitude);
        list->addItem(Value(std::static_pointer_cast<Object>(action)));
        return action;
    }

    // Must come before the first add: it uses the next number without advancing it, so the first
    // real action shares that number. After a current action 7, the cancel and the first walk both
    // carry 8.
    void cancelPending() {
        auto cancel = std::make_shared<AvatarCancelAtAction>();
        cancel->setType(AvatarActionType::CANCELAT);
        cancel->setCancelId(next);
        cancel->setSequenceId(next);
        cancel->setIM(initialMove);
        list->addItem(Value(std::static_pointer_cast<Object>(cancel)));
    }

    void addTypes(const std::shared_ptr<ArrayCollection>& types, double x, double y, double roll) {
        if (!types) return;
        for (const Value& t : types->items()) {
            // An entry may be a text or an action type. Whatever yields no name is skipped and
            // uses up no sequence number.
            Text name = t.isText() ? t.asText() : Text();
            if (auto e = t.as<AvatarActionType>()) name = e->val();
            if (name.isNull() || name.view().empty()) continue;
            add<AvatarPositionAction>(std::make_shared<AvatarActionType>(name), x, y, roll);
        }
    }
};

int32_t firstNumber(const WorldBaseAvatar& avatar) {
    const auto& current = avatar.currentAction();
    // Numbering continues after the current action, or starts at 0 without one.
    return current ? current->sequenceId() + 1 : 0;
}

// The pointer belongs to the action's position and is valid only as long as that is; null when the
// action has no position.
const P2D* positionOf(const IAvatarAction* action) {
    const auto* positioned = dynamic_cast<const IAvatarPositionAction*>(action);
    return positioned && positioned->position() ? positioned->position().get() : nullptr;
}

double currentRoll(const WorldBaseAvatar& avatar) {
    const auto* positioned = dynamic_cast<const IAvatarPositionAction*>(avatar.currentAction().get());
    return positioned && positioned->attitude() ? positioned->attitude()->roll() : 0;
}

bool finite(const P2D& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

}  // namespace

ActionCreator& ActionCreator::getInstance() {
    return platform::perRuntime<ActionCreator>();
}

std::shared_ptr<ArrayCollection> ActionCreator::moveAvatar(
    IPathMediator* pathMediator, const std::shared_ptr<WorldBaseAvatar>& avatar,
    const AbstractAvatarOrPetAction* currentStrategy, const std::shared_ptr<P2D>& destination, double,
    const std::shared_ptr<IWorld2AvatarContainerPart>& part, bool initialMove,
    const std::shared_ptr<ArrayCollection>& finalActionTypes, bool, bool petBasketSleep, bool lieDown) const {
    // A NaN or infinite destination is refused here, before it can reach the path search or an
    // action.
    if (!pathMediator || !avatar || !destination || !finite(*destination)) return nullptr;
    // A seated avatar's screen position is its place inside the seat; it gets up at the stand point.
    const P2D* seatedAt =
        dynamic_cast<const AvatarSeatAction*>(currentStrategy) ? positionOf(currentStrategy->action().get()) : nullptr;
    const auto& standing = avatar->screenPosition();
    auto start = std::make_shared<P2D>();
    if (seatedAt) {
        start->setX(seatedAt->x());
        start->setY(seatedAt->y());
    } else if (standing && finite(*standing)) {
        start->setX(standing->x());
        start->setY(standing->y());
    } else {
        return nullptr;
    }
    // The start is a fresh point, so the avatar's own position object is not handed to the path
    // search.
    auto result = pathMediator->getPathToTargetPosition(start, destination);
    if (!result || result->path.empty()) return nullptr;

    Builder b{firstNumber(*avatar), initialMove};
    b.cancelPending();
    double x = start->x();
    double y = start->y();
    double roll = currentRoll(*avatar);
    const std::size_t n = result->path.size();
    for (std::size_t k = 0; k < n; ++k) {
        double px = result->path[k].x;
        double py = result->path[k].y;
        // The walk ends where it was sent when the goal was reached, not at its cell's centre.
        if (k + 1 == n && result->hasFoundPath) {
            px = destination->x();
            py = destination->y();
        }
        // A step without displacement has no direction, so it adds no walk and keeps the last
        // roll. From (10,10) with path (10,10), (20,10), (28,10) and a reached goal of (30,12),
        // the walks go to (20,10) and (30,12); with the goal not reached, the last one ends at
        // (28,10).
        if (px == x && py == y) continue;
        roll = AvatarHeading::rollOfViewpoint(AvatarHeading::viewpointOfStep(px - x, py - y));
        b.add<AvatarMoveAction>(AvatarActionType::WALK, px, py, roll);
        x = px;
        y = py;
    }
    if (part) {
        // On a seat the avatar faces as the seat does, not along its last step.
        const double seatRoll = ActionQueue::rollForViewpoint(static_cast<int32_t>(part->sitViewpoint()));
        const bool pet = dynamic_cast<const World2PetAvatar*>(avatar.get()) != nullptr;
        // Lying down is tested first, so it applies to pets too, and petBasketSleep counts only
        // for a pet that does not lie down.
        if (lieDown) {
            b.add<AvatarPreLieAction>(AvatarActionType::PRELIE, x, y, seatRoll);
            auto lie = b.add<AvatarLieAction>(AvatarActionType::LIE, x, y, seatRoll);
            auto stand = std::make_shared<P2D>();
            stand->setX(x);
            stand->setY(y);
            // The lie action also records the point where the walk ended as its stand position.
            lie->setStandPos(stand);
        } else if (pet) {
            b.add<PetAvatarPreSitAction>(AvatarActionType::PRESIT, x, y, seatRoll);
            b.add<AvatarSitAction>(petBasketSleep ? AvatarActionType::PET_CHAIR_SLEEP : AvatarActionType::PET_CHAIR_LIE,
                                   x, y, seatRoll);
        } else {
            b.add<AvatarPreSitAction>(AvatarActionType::PRESIT, x, y, seatRoll);
            b.add<AvatarSitAction>(AvatarActionType::SIT, x, y, seatRoll);
        }
        // Final actions follow the seat action with the seat's roll, and no idle is added, unlike
        // after a plain walk.
        b.addTypes(finalActionTypes, x, y, seatRoll);
        return b.list;
    }
    b.addTypes(finalActionTypes, x, y, roll);
    // Closes a walk that has no seat. After a current action 4, two steps and no final types give
    // cancel 5, walks 5 and 6, and idle 7.
    b.add<AvatarPositionAction>(AvatarActionType::IDLE, x, y, roll);
    return b.list;
}

std::shared_ptr<ArrayCollection> ActionCreator::actAvatar(const std::shared_ptr<WorldBaseAvatar>& avatar,
                                                          const AbstractAvatarOrPetAction* currentStrategy,
                                                          const std::shared_ptr<ArrayCollection>& actionTypes) const {
    if (!avatar || !actionTypes || actionTypes->length() == 0) return nullptr;
    const P2D* seatedAt =
        dynamic_cast<const AvatarSeatAction*>(currentStrategy) ? positionOf(currentStrategy->action().get()) : nullptr;
    // Falls back to the screen position when the avatar is not seated or its seat action has no
    // position.
    const P2D* at = seatedAt ? seatedAt : avatar->screenPosition().get();
    if (!at || !finite(*at)) return nullptr;
    Builder b{firstNumber(*avatar), false};
    b.cancelPending();
    b.addTypes(actionTypes, at->x(), at->y(), currentRoll(*avatar));
    // The cancel is in the list already, so a length of 1 means that no requested type had a name;
    // a lone cancel is not returned.
    return b.list->length() > 1 ? b.list : nullptr;
}

}  // namespace kalvo

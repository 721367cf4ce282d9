#pragma once

#include <memory>

#include "platform/value/ArrayCollection.h"

namespace kalvo {

class AbstractAvatarOrPetAction;
class IPathMediator;
class IWorld2AvatarContainerPart;
class P2D;
class WorldBaseAvatar;

// Builds the action lists that the own avatar and the pets the client controls send to the room.
// A list starts by withdrawing whatever the previous own list still has pending, numbers its
// actions on from the current action's number, walks the path finder's points and ends standing
// ("IDLE"), or seated or lying in a seat part. One shared instance per runtime.
class ActionCreator {
public:
    static ActionCreator& getInstance();

    // The list that walks from where the avatar stands (a seated avatar: its seat's stand point)
    // to the destination and ends seated in the part (lying with lieDown), or standing, after the
    // final types ("WAVE", ...). initialMove marks every action as the placement on entering the
    // room. Null without a destination, a start or a path. `unused` is passed false by all callers;
    // petBasketSleep makes a pet end asleep in its basket.
    std::shared_ptr<ArrayCollection> moveAvatar(
        IPathMediator* pathMediator, const std::shared_ptr<WorldBaseAvatar>& avatar,
        const AbstractAvatarOrPetAction* currentStrategy, const std::shared_ptr<P2D>& destination, double speed,
        const std::shared_ptr<IWorld2AvatarContainerPart>& avatarContainerPart, bool initialMove,
        const std::shared_ptr<ArrayCollection>& finalActionTypes, bool unused, bool petBasketSleep, bool lieDown) const;

    // The list that performs the action types in order where the avatar stands; null without any.
    std::shared_ptr<ArrayCollection> actAvatar(const std::shared_ptr<WorldBaseAvatar>& avatar,
                                               const AbstractAvatarOrPetAction* currentStrategy,
                                               const std::shared_ptr<ArrayCollection>& actionTypes) const;
};

}  // namespace kalvo

#pragma once

#include <memory>
#include <string_view>

#include "module/world2/avatar/actions/AbstractAvatarOrPetAction.h"

namespace kalvo {

class World2SeatObject;

// What sitting and lying share: the seat or bed is found by the action's position, the stand
// point of its seat part, so every client that replays the list finds the same one. Taking the
// seat makes the avatar the object's `sitter` (the seat then draws the avatar at its seat);
// ending the strategy while the next action is not on that seat clears it and puts the avatar
// back at the stand point in the room.
class AvatarSeatAction : public AbstractAvatarOrPetAction {
public:
    using AbstractAvatarOrPetAction::AbstractAvatarOrPetAction;

    void dispose() override;

    // The seat or bed of the room of `avatar` whose seat part stands at `position` (within half a
    // pixel), or none.
    static std::shared_ptr<World2SeatObject> findSeat(const WorldBaseAvatar& avatar, double x, double y);

protected:
    // Takes the seat and shows the animation facing the action's heading.
    void takeSeat(std::string_view animation);

private:
    std::shared_ptr<World2SeatObject> seat_;
};

// "PRESIT" of an avatar: steps onto the seat.
class AvatarActionPreSit : public AvatarSeatAction {
public:
    using AvatarSeatAction::AvatarSeatAction;
    void execute() override { takeSeat("sit"); }
    std::string_view kind() const override { return "AvatarActionPreSit"; }
};

// "PRESIT" of a pet: into the basket.
class PetAvatarActionPreSit : public AvatarSeatAction {
public:
    using AvatarSeatAction::AvatarSeatAction;
    void execute() override { takeSeat("main"); }
    std::string_view kind() const override { return "PetAvatarActionPreSit"; }
};

class AvatarActionSit : public AvatarSeatAction {
public:
    using AvatarSeatAction::AvatarSeatAction;
    void execute() override { takeSeat("sit"); }
    std::string_view kind() const override { return "AvatarActionSit"; }
};

class AvatarActionPreLie : public AvatarSeatAction {
public:
    using AvatarSeatAction::AvatarSeatAction;
    void execute() override { takeSeat("sit"); }
    std::string_view kind() const override { return "AvatarActionPreLie"; }
};

// "LIE", and a pet's sleep in a basket ("sleep").
class AvatarActionLie : public AvatarSeatAction {
public:
    AvatarActionLie(std::shared_ptr<IAvatarAction> action, std::shared_ptr<WorldBaseAvatar> avatar,
                    std::shared_ptr<AvatarMovementManager> movementManager, std::shared_ptr<BaseAvatarMC> avatarMC,
                    bool isOwnAvatar, std::string_view animation = "lie")
        : AvatarSeatAction(std::move(action), std::move(avatar), std::move(movementManager), std::move(avatarMC),
                           isOwnAvatar),
          animation_(animation) {}
    void execute() override { takeSeat(animation_); }
    std::string_view kind() const override { return "AvatarActionLie"; }
    std::string_view animation() const { return animation_; }

private:
    std::string_view animation_;
};

}  // namespace kalvo

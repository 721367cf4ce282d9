#pragma once

#include <string_view>

#include "module/world2/avatar/actions/AbstractAvatarOrPetAction.h"

namespace kalvo {

// An action that plays one animation at the action's place, facing its heading, until the next
// action comes: one of the kinds in the table below.
class AvatarAnimationAction : public AbstractAvatarOrPetAction {
public:
    struct Animation {
        std::string_view type;       // the action's type, as the server sends it
        std::string_view kind;       // the name of the action's class
        std::string_view animation;  // the animation it plays
    };
    // The actions that play one animation, by type; null for any other type.
    static const Animation* find(std::string_view type);

    AvatarAnimationAction(const Animation& animation, std::shared_ptr<IAvatarAction> action,
                          std::shared_ptr<WorldBaseAvatar> avatar,
                          std::shared_ptr<AvatarMovementManager> movementManager,
                          std::shared_ptr<BaseAvatarMC> avatarMC, bool own)
        : AbstractAvatarOrPetAction(std::move(action), std::move(avatar), std::move(movementManager),
                                    std::move(avatarMC), own),
          animation_(animation) {}
    void execute() override;
    std::string_view kind() const override { return animation_.kind; }

private:
    const Animation& animation_;
};

// "STAND": stands at the action's place, "still" for a user's avatar and "main" for a pet (the
// room gives every entering avatar this action).
class PetActionStand : public AbstractAvatarOrPetAction {
public:
    using AbstractAvatarOrPetAction::AbstractAvatarOrPetAction;
    void execute() override;
    std::string_view kind() const override { return "PetActionStand"; }
};

// "CANCELAT" reaching the front of the queue: what it withdrew is gone already, so it shows
// nothing and lets the queue go on.
class CancelAction : public AbstractAvatarOrPetAction {
public:
    CancelAction(std::shared_ptr<IAvatarAction> action, std::shared_ptr<WorldBaseAvatar> avatar,
                 std::shared_ptr<AvatarMovementManager> movementManager, std::shared_ptr<BaseAvatarMC> avatarMC)
        : AbstractAvatarOrPetAction(std::move(action), std::move(avatar), std::move(movementManager),
                                    std::move(avatarMC), false) {}
    void execute() override {}
    std::string_view kind() const override { return "CancelAction"; }
};

}  // namespace kalvo

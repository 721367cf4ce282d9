#pragma once

#include <string_view>

#include "module/world2/avatar/actions/AbstractAvatarOrPetAction.h"

namespace kalvo {

// An action that plays one animation at the action's place, facing its heading, until the next
// action comes. The name of the class and the animation come from the tag.
template <class Tag>
class AvatarAnimationAction : public AbstractAvatarOrPetAction {
public:
    using AbstractAvatarOrPetAction::AbstractAvatarOrPetAction;
    void execute() override {
        placeAtAction();
        showAnimation(Tag::animation, actionViewpoint());
        stepClip();
    }
    std::string_view kind() const override { return Tag::kind; }
};

struct DanceTag {
    static constexpr std::string_view kind = "AvatarActionDance", animation = "dance";
};
struct WaveTag {
    static constexpr std::string_view kind = "AvatarActionWave", animation = "wave";
};
struct PetSitTag {
    static constexpr std::string_view kind = "PetActionPetSit", animation = "sit";
};
struct PetBegTag {
    static constexpr std::string_view kind = "PetActionPetBeg", animation = "beg";
};
struct PetEatTag {
    static constexpr std::string_view kind = "PetActionPetEat", animation = "eat";
};
struct PetJumpTag {
    static constexpr std::string_view kind = "PetActionPetJump", animation = "jump";
};
struct PetPlayDeadTag {
    static constexpr std::string_view kind = "PetActionPetPlayDead", animation = "playdead";
};
struct PetLieTag {
    static constexpr std::string_view kind = "PetActionPetLie", animation = "lie";
};
struct SleepTag {
    static constexpr std::string_view kind = "PetActionSleep", animation = "sleep";
};

using AvatarActionDance = AvatarAnimationAction<DanceTag>;
using AvatarActionWave = AvatarAnimationAction<WaveTag>;
using PetActionPetSit = AvatarAnimationAction<PetSitTag>;
using PetActionPetBeg = AvatarAnimationAction<PetBegTag>;
using PetActionPetEat = AvatarAnimationAction<PetEatTag>;
using PetActionPetJump = AvatarAnimationAction<PetJumpTag>;
using PetActionPetPlayDead = AvatarAnimationAction<PetPlayDeadTag>;
using PetActionPetLie = AvatarAnimationAction<PetLieTag>;
using PetActionSleep = AvatarAnimationAction<SleepTag>;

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

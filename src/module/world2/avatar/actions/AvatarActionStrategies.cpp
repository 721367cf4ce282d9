/*
 * Maps an action's type text to the strategy object that will play it, and runs the strategies
 * that only show an animation. `create` looks the text up in a table first, where types that
 * differ only in their animation share one class, and then goes through a chain of comparisons for
 * types that need a class of their own. Both `execute` methods here place the avatar, pick the
 * animation for the action's viewpoint and then step the clip.
 */
#include "module/world2/avatar/actions/AvatarActionStrategies.h"

#include <string_view>

#include "domain/room/AvatarInterfaces.h"
#include "domain/room/Avatars.gen.h"
#include "module/world2/avatar/actions/AvatarActionAnimations.h"
#include "module/world2/avatar/actions/AvatarActionIdle.h"
#include "module/world2/avatar/actions/AvatarActionSeat.h"
#include "module/world2/avatar/actions/AvatarActionWalk.h"

namespace kalvo {

namespace {

// Each row holds the action type, the strategy's kind and the clip animation. A new type that only
// shows an animation needs just a row here.
constexpr AvatarAnimationAction::Animation kAnimations[] = {
    {"DANCE", "AvatarActionDance", "dance"},  {"WAVE", "AvatarActionWave", "wave"},
    {"SLEEP", "PetActionSleep", "sleep"},     {"PET_SIT", "PetActionPetSit", "sit"},
    {"PET_BEG", "PetActionPetBeg", "beg"},    {"PET_EAT", "PetActionPetEat", "eat"},
    {"PET_JUMP", "PetActionPetJump", "jump"}, {"PET_PLAYDEAD", "PetActionPetPlayDead", "playdead"},
    {"PET_LIE", "PetActionPetLie", "lie"},
};

}  // namespace

// The result points into the static table, so it stays valid and must not be deleted. "PET_SIT"
// gives the row that shows "sit"; "WALK" has no row and gives null.
const AvatarAnimationAction::Animation* AvatarAnimationAction::find(std::string_view type) {
    for (const auto& animation : kAnimations)
        if (animation.type == type) return &animation;
    return nullptr;
}

void AvatarAnimationAction::execute() {
    placeAtAction();
    showAnimation(animation_.animation, actionViewpoint());
    stepClip();
}

void PetActionStand::execute() {
    placeAtAction();
    showAnimation("still", actionViewpoint());  // a pet's own stance is "main"
    stepClip();
}

std::shared_ptr<AbstractAvatarOrPetAction> AvatarActionStrategies::create(
    const std::shared_ptr<IAvatarAction>& action, const std::shared_ptr<WorldBaseAvatar>& avatar,
    const std::shared_ptr<AvatarMovementManager>& manager, const std::shared_ptr<BaseAvatarMC>& clip, bool own) {
    const auto& type = action ? action->type() : nullptr;
    if (!type) return nullptr;
    const std::string_view t = type->val().view();
    // The type_identity argument carries only the class to build, so the five shared constructor
    // arguments are written once.
    auto make = [&]<class S>(std::type_identity<S>) -> std::shared_ptr<AbstractAvatarOrPetAction> {
        return std::make_shared<S>(action, avatar, manager, clip, own);
    };
    // The table comes first, so a type listed there would never reach a comparison below.
    if (const auto* animation = AvatarAnimationAction::find(t))
        return std::make_shared<AvatarAnimationAction>(*animation, action, avatar, manager, clip, own);
    if (t == "CANCELAT") return std::make_shared<CancelAction>(action, avatar, manager, clip);
    if (t == "IDLE") return make(std::type_identity<AvatarActionIdle>{});
    // Avatars and pets share the text "PRESIT", so the action's class decides: AvatarPreSitAction
    // shows "sit", anything else shows "main".
    if (t == "PRESIT") {
        if (std::dynamic_pointer_cast<AvatarPreSitAction>(action))
            return make(std::type_identity<AvatarActionPreSit>{});
        return make(std::type_identity<PetAvatarActionPreSit>{});
    }
    // Both pet types use the lying strategy with "sleep" in place of its default "lie".
    if (t == "PET_CHAIR_SLEEP" || t == "PET_CHAIR_LIE")
        return std::make_shared<AvatarActionLie>(action, avatar, manager, clip, own, "sleep");
    if (t == "SIT") return make(std::type_identity<AvatarActionSit>{});
    if (t == "PRELIE") return make(std::type_identity<AvatarActionPreLie>{});
    if (t == "LIE") return make(std::type_identity<AvatarActionLie>{});
    if (t == "WALK") return make(std::type_identity<AvatarActionWalk>{});
    if (t == "STAND") return make(std::type_identity<PetActionStand>{});
    return nullptr;
}

}  // namespace kalvo

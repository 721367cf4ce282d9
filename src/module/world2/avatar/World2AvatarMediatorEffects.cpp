/*
 * Decides whether an avatar's appearance in the room gets an effect, and runs that effect's start
 * and finish. The finish callback runs inside showAppearanceEffect, before it returns, so
 * onNewAvatarDirOrAppearance has the whole sequence behind it when it ends. The remaining hooks do
 * nothing.
 */
#include "domain/room/Avatars.gen.h"
#include "module/world2/avatar/BaseAvatarMC.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/World2AvatarMediator.h"

namespace kalvo {

void World2AvatarMediator::onNewAvatarDirOrAppearance() {
    if (!avatarImpl_) return;
    // Avatars that were in the room before the user came appear without an effect.
    if (avatarImpl_->supressNextBeam()) {
        // The mark covers one appearance: cleared here, it lets the next one show its effect.
        avatarImpl_->setSupressNextBeam(false);
        return;
    }
    // Held weakly so that a stored callback cannot keep the mediator alive; the lock then holds it
    // while onAppearanceFinish runs.
    const std::weak_ptr<Object> self = weak_from_this();
    showAppearanceEffect(avatarMC() ? avatarMC()->appearanceEffectSku() : Text(), AppearanceEffectType::APPEARANCE,
                         [self, this] {
                             if (auto alive = self.lock()) onAppearanceFinish();
                         });
}

// The effect shows nothing yet and finishes at once.
void World2AvatarMediator::showAppearanceEffect(Text, AppearanceEffectType, std::function<void()> onFinish) {
    stopAppearanceEffect();
    if (onFinish) onFinish();
}

void World2AvatarMediator::stopAppearanceEffect() {
    appearanceEffectLoader_.reset();
    foreground_.reset();
    background_.reset();
}

void World2AvatarMediator::onAppearanceFinish() {
    stopAppearanceEffect();
}

void World2AvatarMediator::onBeamInFinish() {}

void World2AvatarMediator::onLoaderComplete() {}

void World2AvatarMediator::onLoaderCancel() {}

void World2AvatarMediator::addAppearance(const Value&, std::function<void()>) {}

void World2AvatarMediator::markChanged(std::string_view, bool) {}

void World2AvatarMediator::post(std::string_view) {}

}  // namespace kalvo

// The appearance effect of a user avatar: the user's effect product, else the standard beam-in.
#include <exception>

#include "core/avatar/AvatarViewUtils.h"
#include "core/external/ExternalAvatarEvent.h"
#include "core/external/IExternalAppearanceEffectAdvanced.h"
#include "core/features/FeatureHost.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/room/Avatars.gen.h"
#include "module/world2/avatar/AppearanceEffectLoader.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/WorldAppearanceAvatarProxy.h"
#include "module/world2/avatar/controller/World2AvatarMediator.h"
#include "module/world2/avatar/overlay/SelfRemovingOverlay.h"
#include "module/world2/avatar/view/AvatarBeam.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "module/world2/avatar/view/BaseAvatarManipulationContainer.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/value/Runtime.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

namespace {

const std::shared_ptr<IKalvoLogger>& logger() {
    static const auto log = LogUtil::getLogger("com.kalvo.world2.avatar::World2AvatarMediator");
    return log;
}

// Runs one step of ending an effect; a failure is logged with the step's text and the next
// step still runs.
template <class Step>
void guarded(const char* text, Step&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        logger()->error(Text(std::string(text) + ": " + e.what()));
    } catch (...) {
        logger()->error(Text(std::string(text) + ": unknown error"));
    }
}

// Ends an effect layer: its animation stops, the tweens below it end, it leaves its parent.
void endLayer(MovieClipPtr& layer, BaseAvatarMC* clip, bool foreground) {
    // The member is emptied before the clip is touched, so code that runs during the stop or the
    // removal already finds no layer there, while held keeps the clip alive to the end.
    if (!layer) return;
    auto held = std::move(layer);
    layer.reset();
    held->stop();
    platform::Tweens::current().killChildTweensOf(*held);
    auto parent = held->parent();
    if (parent) parent->removeChild(held);
    // The overlay that showed it would otherwise stay in the clip, empty and never ending.
    if (clip && parent) {
        // The layer's parent is the overlay that shows it. The clip's overlay is cleared when it
        // is that same parent, so an overlay set since then for another effect stays in place.
        const auto& overlay = foreground ? clip->overlayForeground() : clip->overlayBackground();
        if (overlay == parent) {
            if (foreground)
                clip->setOverlayForeground(nullptr);
            else
                clip->setOverlayBackground(nullptr);
        }
    }
}

// Gives null for a missing class, a class without a factory, or a product that is not a MovieClip;
// makeEffectLayers stores that null as a missing layer.
MovieClipPtr instanceOf(const ClassInfo* info) {
    if (!info || !info->factory()) return nullptr;
    return std::dynamic_pointer_cast<MovieClip>(info->factory()());
}

}  // namespace

void World2AvatarMediator::onNewAvatarDirOrAppearance() {
    if (!avatarImpl_) return;
    // Avatars that were in the room before the user came appear without an effect.
    if (avatarImpl_->supressNextBeam()) {
        // The mark holds for one appearance: it is cleared here, so the next change of look gets
        // its effect again.
        avatarImpl_->setSupressNextBeam(false);
        return;
    }
    Text sku;
    if (auto info = avatarImpl_->baseProfileInfo()) sku = info->appearanceEffectSku();
    // The member pointer names a virtual method, so the own avatar's override runs and can add its
    // walk-in after the effect has been stopped.
    showAppearanceEffect(sku, AppearanceEffectType::APPEARANCE, weakly(&World2AvatarMediator::onAppearanceFinish));
}

void World2AvatarMediator::showAppearanceEffect(Text sku, AppearanceEffectType type, std::function<void()> onFinish) {
    // Ending the running effect first keeps its loader, listeners and layers from mixing with
    // those of the new one.
    stopAppearanceEffect();
    if (!features::on(features::appearanceEffects)) sku = Text();
    // Only a plain product name reaches the repository; any other gets the beam.
    if (!sku.isNull() && !AppearanceEffectLoader::isValidSku(sku.view())) sku = Text();
    // The loader is made for the beam too, though it loads nothing then: it holds onFinish, which
    // onBeamInFinish takes from it.
    appearanceEffectLoader_ = AppearanceEffectLoader::getLoader(std::move(onFinish));
    if (!sku.isNull()) {
        // Both listeners are in place before load is called, so a load that ends within that call
        // is heard as well.
        onLoaderComplete_ = appearanceEffectLoader_->addEventListener(Text(Event::COMPLETE),
                                                                      weakly(&World2AvatarMediator::onLoaderComplete));
        onLoaderCancel_ = appearanceEffectLoader_->addEventListener(Text(AppearanceEffectLoader::CANCEL),
                                                                    weakly(&World2AvatarMediator::onLoaderCancel));
        appearanceEffectLoader_->load(sku, type);
        return;
    }
    if (const auto& clip = avatarMC()) {
        clip->setOverlayForeground(
            std::make_shared<AvatarBeam>(clip->mcHeight(), weakly(&World2AvatarMediator::onBeamInFinish)));
    }
}

void World2AvatarMediator::onBeamInFinish() {
    if (!appearanceEffectLoader_ || !appearanceEffectLoader_->onFinish()) return;
    // The function may end the effect and with it the loader that holds it.
    auto finish = appearanceEffectLoader_->onFinish();
    try {
        finish();
    } catch (const std::exception& e) {
        // A failing finish function ends here as a warning and does not travel on into the beam
        // that called it.
        logger()->warn(
            Text(std::string("onBeamInFinish: call of appearanceEffectLoader.onFinish failed: ") + e.what()));
    }
}

void World2AvatarMediator::onLoaderComplete() {
    onLoaderComplete_.reset();
    onLoaderCancel_.reset();
    auto loader = appearanceEffectLoader_;
    if (!loader) return;
    if (const auto& clip = avatarMC()) {
        // Content and finish function are bound to the call, so addAppearance does not need the
        // loader, which is stopped below and may be gone by the time the shadow is done.
        std::shared_ptr<Object> content = loader->loadedContent();
        std::function<void()> finish = loader->onFinish();
        clip->doAfterShadow(weakly(&World2AvatarMediator::addAppearance, content, finish));
    }
    loader->stop();
}

void World2AvatarMediator::onLoaderCancel() {
    onLoaderComplete_.reset();
    onLoaderCancel_.reset();
    // With the load cancelled no effect will follow, so the avatar is shown as it is. This handler
    // does not run onFinish, which belongs to an effect that has played.
    if (const auto& clip = avatarMC()) clip->setVisible(true);
}

// Fills foreground_ and background_, either of which may come out null. The caller must have
// checked that there is a clip and that content is an IExternalAppearanceEffect, because both are
// used here without a test.
void World2AvatarMediator::makeEffectLayers(const std::shared_ptr<Object>& content) {
    const auto& clip = avatarMC();
    if (auto advanced = std::dynamic_pointer_cast<IExternalAppearanceEffectAdvanced>(content)) {
        const Text direction =
            clip->actionDisplayData()
                ? Text(AvatarViewUtils::getDirectionFromActionDisplayData(*clip->actionDisplayData()))
                : Text("south");
        auto proxy = std::make_shared<WorldAppearanceAvatarProxy>(clip->mcHeight(), clip->mcWidth(), Value(direction));
        // The container is attached before the effect receives the proxy, so it is already on the
        // clip while the layers are being made.
        clip->addManipulationContainer(proxy->container());
        foreground_ = advanced->createForeground(proxy);
        background_ = advanced->createBackground(proxy);
        return;
    }
    auto simple = std::dynamic_pointer_cast<IExternalAppearanceEffect>(content);
    foreground_ = instanceOf(simple->foregroundEffectClass());
    // A simple effect gets no proxy. The container takes the foreground clip itself as its source,
    // with ALPHA as the one event type.
    clip->addManipulationContainer(std::make_shared<AvatarManipulationEventContainer>(
        foreground_, std::vector<Text>{Text(ExternalAvatarEvent::ALPHA)}));
    background_ = instanceOf(simple->backgroundEffectClass());
}

void World2AvatarMediator::addAppearance(const std::shared_ptr<Object>& content,
                                         const std::function<void()>& onFinish) {
    // The call may come late, after the wait for the shadow, when the mediator has already lost
    // its context or clip; then nothing is built.
    if (!std::dynamic_pointer_cast<IExternalAppearanceEffect>(content) || !facade() || !avatarMC()) return;
    makeEffectLayers(content);
    const auto& clip = avatarMC();
    if (!foreground_) {
        // An effect that made nothing to show has played.
        logger()->warn(Text("appearance effect made no foreground"));
        // No overlay will report an end, so the finish function runs now. For the mediator's own
        // effects it leads to stopAppearanceEffect, which also clears a background and the
        // manipulation container made above.
        if (onFinish) onFinish();
        return;
    }
    // The finish function hangs on the foreground overlay, so that layer decides when the effect
    // is over; the background ends without a report.
    clip->setOverlayForeground(std::make_shared<SelfRemovingOverlay>(foreground_, onFinish));
    if (background_) clip->setOverlayBackground(std::make_shared<SelfRemovingOverlay>(background_));
}

void World2AvatarMediator::stopAppearanceEffect() {
    BaseAvatarMC* clip = avatarMC().get();
    guarded("World2AvatarMediator::stopAppearanceEffect(), lines 226-231", [&] {
        // This return leaves the guarded step, not the method: layers and manipulation container
        // are still ended when there is no loader.
        if (!appearanceEffectLoader_) return;
        auto loader = std::move(appearanceEffectLoader_);
        appearanceEffectLoader_.reset();
        // The listeners go before the loader is stopped, so a cancel event sent by stopping does
        // not reach onLoaderCancel.
        onLoaderComplete_.reset();
        onLoaderCancel_.reset();
        loader->stop();
    });
    guarded("World2AvatarMediator::stopAppearanceEffect(), lines 236-244", [&] { endLayer(foreground_, clip, true); });
    guarded("World2AvatarMediator::stopAppearanceEffect(), lines 248-256", [&] { endLayer(background_, clip, false); });
    guarded("World2AvatarMediator::stopAppearanceEffect(), lines 260-263", [&] {
        if (clip) clip->removeManipulationContainer();
    });
}

void World2AvatarMediator::onAppearanceFinish() {
    stopAppearanceEffect();
}

}  // namespace kalvo

// The appearance effects of the creator view: an effect's clips in front of and behind a picture
// of the avatar, which stands in for the hidden 3D view while the effect plays.
#include "core/external/ExternalAvatarDirection.h"
#include "core/external/ExternalAvatarEvent.h"
#include "core/external/IExternalAppearanceEffectAdvanced.h"
#include "core/features/FeatureHost.h"
#include "core/profile/ProfileHost.h"
#include "core/user/UserHost.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "framework/creatorAvatar/controller/AvatarCreatorMediator.h"
#include "framework/creatorAvatar/view/ShopAppearanceAvatarProxy.h"
#include "platform/display/Bitmap.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

// Side in pixels of the square avatar picture. The effect's proxy takes its height and width from
// the picture, so it follows this value.
constexpr int kPictureSize = 512;

// Gives null when the effect names no class, when the class has no factory, or when what it makes
// is not a MovieClip. Callers read null as nothing to show on that side.
MovieClipPtr instanceOf(const ClassInfo* info) {
    if (!info || !info->factory()) return nullptr;
    return std::dynamic_pointer_cast<MovieClip>(info->factory()());
}

int64_t nowMs() {
    return platform::EventLoop::current().clock().nowMs();
}

}  // namespace

// Only begins the load. The rest happens in onEffectLoaded or onEffectCancelled, whichever event
// the loader raises.
void AvatarCreatorMediator::startAppearanceEffect(const Text& sku, bool once) {
    if (!features::on(features::appearanceEffects)) return;
    stopAnimation(true);
    // Set after the stop above, because stopAppearanceEffectIfNeeded clears this flag and a stop
    // that reached it would lose the request.
    snippetOnce_ = once;
    auto host = IAppearanceEffectHost::installed();
    if (!host || !registered()) {
        // Nothing can show the effect: the avatar stays as it is, as after a failed load.
        cancelLoaderDispatchRendering();
        return;
    }
    auto loader = host->getLoader();
    appearanceLoader_ = loader;
    auto weak = weakSelf<AvatarCreatorMediator>();
    // A strong pointer here would make the loader own a listener that owns the loader.
    // appearanceLoader_ is what keeps it alive while it loads.
    std::weak_ptr<IAppearanceEffectLoading> weakLoader = loader;
    auto on = [weak,
               weakLoader](void (AvatarCreatorMediator::*step)(const std::shared_ptr<IAppearanceEffectLoading>&)) {
        return platform::weakly(weak, [weakLoader, step](AvatarCreatorMediator* self) {
            // The loader is held only for the step.
            if (auto l = weakLoader.lock()) (self->*step)(l);
        });
    };
    appearanceLoaderListeners_.push_back(
        loader->addEventListener(Text(Event::COMPLETE), on(&AvatarCreatorMediator::onEffectLoaded)));
    appearanceLoaderListeners_.push_back(loader->addEventListener(Text(IAppearanceEffectLoading::CANCEL),
                                                                  on(&AvatarCreatorMediator::onEffectCancelled)));
    // Comes last, so that a loader that finishes or cancels inside load() still finds its
    // listeners in place.
    loader->load(sku);
}

// The listeners go before stop(), so an event raised by stopping cannot come back as a cancel. The
// member is emptied first as well, so a nested call finds no loader to stop again.
void AvatarCreatorMediator::forgetEffectLoader() {
    appearanceLoaderListeners_.clear();
    if (auto loader = std::exchange(appearanceLoader_, nullptr)) loader->stop();
}

void AvatarCreatorMediator::onEffectCancelled(const std::shared_ptr<IAppearanceEffectLoading>& loader) {
    // An event from a loader that a later start has replaced must not end the new load.
    if (loader != appearanceLoader_) return;
    forgetEffectLoader();
    cancelLoaderDispatchRendering();
}

// Draws the 3D view onto a fully transparent bitmap, or returns that blank bitmap when there is no
// view. The view is left hidden whatever it was before, and stopAppearanceEffectIfNeeded shows it
// again.
BitmapDataPtr AvatarCreatorMediator::takeAvatarPicture() {
    auto picture = std::make_shared<BitmapData>(kPictureSize, kPictureSize, true, 0x00FFFFFF);
    if (!renderView_) return picture;
    renderView_->setVisible(true);
    picture->draw(*renderView_);
    renderView_->setVisible(false);
    return picture;
}

void AvatarCreatorMediator::onEffectLoaded(const std::shared_ptr<IAppearanceEffectLoading>& loader) {
    if (loader != appearanceLoader_ || !renderer_) return;
    // Taken before forgetEffectLoader, which stops the loader and gives up the mediator's hold on
    // it.
    const std::shared_ptr<Object> content = loader->loadedContent();
    forgetEffectLoader();
    cancelLoaderDispatchRendering();
    auto effect = std::dynamic_pointer_cast<IExternalAppearanceEffect>(content);
    auto host = IAppearanceEffectHost::installed();
    // The picture has not been taken yet, so this method has hidden nothing that would need
    // restoring on the way out.
    if (!effect || !host) return;

    const BitmapDataPtr picture = takeAvatarPicture();
    MovieClipPtr foreground, background;
    std::shared_ptr<IAvatarManipulationContainer> container;
    // An advanced effect builds its own clips around a proxy, through which it can ask for another
    // avatar direction. A plain one only names two clip classes.
    if (auto advanced = std::dynamic_pointer_cast<IExternalAppearanceEffectAdvanced>(content)) {
        auto proxyContainer = host->createProxyContainer();
        auto proxy = std::make_shared<ShopAppearanceAvatarProxy>(
            picture->height(), picture->width(), Value(directionOfRotation(initialRotation_)), proxyContainer);
        auto weak = weakSelf<AvatarCreatorMediator>();
        directionChanged_ = proxyContainer->onDirectionChanged(platform::weaklyGuarded(
            weak, [](AvatarCreatorMediator& m) { return m.renderer_ != nullptr; },
            &AvatarCreatorMediator::checkEffectDirection));
        proxyContainer_ = proxyContainer;
        avatarProxy_ = proxy;
        container = proxyContainer;
        foreground = advanced->createForeground(proxy);
        background = advanced->createBackground(proxy);
    } else {
        foreground = instanceOf(effect->foregroundEffectClass());
        container = host->createEventContainer(foreground, {Text(ExternalAvatarEvent::ALPHA)});
        background = instanceOf(effect->backgroundEffectClass());
    }
    // Stored before the test for a foreground, so that the stop below also disposes the container.
    effectContainer_ = container;
    if (!foreground) {
        // An effect that made nothing to show in front has played: the avatar comes back.
        stopAppearanceEffectIfNeeded();
        return;
    }
    // The picture is looked up later as child 0 of this display, below for its offset and in
    // checkEffectDirection for its replacement, so that slot has to stay the picture's.
    container->display()->addChild(std::make_shared<platform::Bitmap>(picture));

    if (snippetOnce_) {
        effectStart_ = nowMs();
        auto weak = weakSelf<AvatarCreatorMediator>();
        // Frame scripts count from 0, so this one sits on the last frame. The time is tested only
        // there, so a short looping clip plays whole passes: with a minimum of 5000 ms, a clip of
        // 2000 ms would end after its third pass, at about 6000 ms.
        foreground->addFrameScript(
            foreground->totalFrames() - 1,
            platform::weaklyGuarded(
                weak,
                [](AvatarCreatorMediator& m) { return nowMs() - m.effectStart_ > MIN_MILLISECONDS_ANIMATION_PLAY; },
                &AvatarCreatorMediator::stopAppearanceEffectIfNeeded));
    }
    effectForeground_ = foreground;

    if (appearanceRenderView_ && appearanceRenderView_->parent())
        appearanceRenderView_->parent()->removeChild(appearanceRenderView_);
    appearanceRenderView_ = std::make_shared<Sprite>();
    appearanceRenderView_->addChild(container->display());

    appearanceForeground_->addChild(foreground);
    // Later children are drawn over earlier ones, so the background clip goes in before the
    // picture to stay behind it.
    if (background) appearanceBackground_->addChild(background);
    appearanceBackground_->addChild(appearanceRenderView_);

    // The picture covers the place of the hidden 3D view.
    container->display()->getChildAt(0)->setX(-appearanceBackground_->x());
    appearanceRenderView_->setY(-appearanceBackground_->y());
    appearanceBackground_->setY(70);

    // The effect may have turned the proxy while it was making its clips, when
    // checkEffectDirection could return early for want of appearanceRenderView_.
    if (proxyContainer_) checkEffectDirection();
}

// Turns the models to the direction the proxy asks for and swaps in a new picture. It needs
// renderer_, which both the subscription's guard and the start of onEffectLoaded test.
void AvatarCreatorMediator::checkEffectDirection() {
    if (!appearanceRenderView_ || !avatarProxy_ || !proxyContainer_) return;
    const Text wanted = ExternalAvatarDirection::validate(Value(avatarProxy_->avatarDirection()));
    if (directionOfRotation(initialRotation_) == wanted) return;
    // Fixed before the loop, since the loop changes initialRotation_. If the wanted direction lies
    // at 90 and initialRotation_ is 45, each model turns by 45 and keeps its angle relative to the
    // others.
    const double delta = rotationOfDirection(wanted.view()) - initialRotation_;
    const auto models = renderer_->daeMap()->values();
    // With no model to take the new angle from, the stored rotation is moved directly, so the same
    // direction is not found to differ again next time.
    if (models.empty()) initialRotation_ += delta;
    for (const auto& model : models) {
        model->rotationY += delta;
        initialRotation_ = model->rotationY;
    }
    // The picture is drawn from the view, so the turned models have to be rendered first.
    renderScene(2);
    const BitmapDataPtr picture = takeAvatarPicture();
    const SpritePtr display = proxyContainer_->display();
    double x = 0;
    if (display->numChildren() > 0) {
        // onEffectLoaded put the horizontal offset on the picture itself, so the replacement has
        // to inherit it.
        x = display->getChildAt(0)->x();
        display->removeChildAt(0);
    }
    auto shown = std::make_shared<platform::Bitmap>(picture);
    shown->setX(x);
    display->addChildAt(shown, 0);
}

// Can be called at any stage, with or without an effect, since each part is tested before use. It
// also ends a load that is still going on.
void AvatarCreatorMediator::stopAppearanceEffectIfNeeded() {
    forgetEffectLoader();
    if (auto foreground = std::exchange(effectForeground_, nullptr)) {
        if (foreground->parent()) foreground->parent()->removeChild(foreground);
        // Clears the script set for a single play, so that this clip cannot stop a later effect if
        // it reaches its last frame again.
        foreground->addFrameScript(foreground->totalFrames() - 1, nullptr);
        foreground->stop();
    }
    if (appearanceForeground_) appearanceForeground_->removeChildren();
    if (appearanceBackground_) {
        // Removed one by one because a clip taken off the display still has to be stopped.
        while (appearanceBackground_->numChildren() > 0) {
            const DisplayObjectPtr child = appearanceBackground_->getChildAt(0);
            appearanceBackground_->removeChildAt(0);
            if (auto clip = std::dynamic_pointer_cast<MovieClip>(child)) clip->stop();
        }
    }
    if (appearanceRenderView_) appearanceRenderView_->removeChildren();
    // Dropped before the container is disposed, so that nothing raised by the disposal reaches
    // checkEffectDirection.
    directionChanged_ = Subscription();
    if (auto container = std::exchange(effectContainer_, nullptr)) container->dispose();
    proxyContainer_ = nullptr;
    if (auto proxy = std::exchange(avatarProxy_, nullptr)) proxy->detach();
    appearanceRenderView_ = nullptr;
    snippetOnce_ = false;
    if (renderView_) renderView_->setVisible(true);
}

// Picks the effect in order of preference: the first item of the avatar's configuration, then the
// one in the user's own profile. With neither, it stops the preview instead.
void AvatarCreatorMediator::playAppear() {
    Text sku;
    if (auto config = std::dynamic_pointer_cast<AvatarConfig>(avatarConfig_);
        config && config->appearanceEffect() && config->appearanceEffect()->length() > 0)
        if (auto item = std::dynamic_pointer_cast<ILineItem>(config->appearanceEffect()->getItemAt(0).asObject());
            item && item->product())
            sku = item->product()->sku();
    if (sku.isNull() || sku.empty()) {
        sku = Text();
        const int32_t own = signedOnProfileId();
        if (auto* profiles = runtime().instance<ProfileHost>(); profiles && own != 0) {
            try {
                // Throws ItemPendingError while the profile is not loaded. The responder then runs
                // the whole method again, so the configuration is also read afresh.
                if (auto base = profiles->getBaseProfileInfo(own)) sku = base->appearanceEffectSku();
            } catch (ItemPendingError& pending) {
                // The own profile is on its way: choose again once it is there.
                pending.addResponder(
                    makeResponder(whileRegistered(&AvatarCreatorMediator::playAppear), [](const Value&) {}));
                return;
            }
        }
    }
    if (!sku.isNull() && !sku.empty())
        startAppearanceEffect(sku, true);
    else
        stopPreviewAppearanceOrAnimation();
}

}  // namespace kalvo

/*
 * Wraps an avatar's picture in an effect and later undoes it. show() first obtains the clips, from
 * the effect itself with a proxy or from its two classes, and only then moves the picture into the
 * wrapper and the view into the picture's old place. end() cuts the effect's links to the avatar,
 * removes the clips and puts the picture back at the view's current index.
 */
#include "core/external/AppearanceEffectView.h"

#include <cmath>

#include "core/external/ExternalAvatarEvent.h"
#include "core/external/IExternalAppearanceEffectAdvanced.h"
#include "core/features/FeatureHost.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"

namespace kalvo {

namespace {

// No class means no clip, which show() accepts for either layer. A class that makes something else
// throws, and since show() has not yet moved the picture, the display tree stays as it was.
MovieClipPtr makeClip(const ClassInfo* cls) {
    if (!cls) return nullptr;
    auto clip = std::dynamic_pointer_cast<MovieClip>(cls->create());
    if (!clip) throw Error("the effect class " + std::string(cls->qualifiedName()) + " makes no timeline clip");
    return clip;
}

}  // namespace

std::shared_ptr<AppearanceEffectView> AppearanceEffectView::show(const std::shared_ptr<Object>& effectRoot,
                                                                 const DisplayObjectPtr& avatarPicture, double width,
                                                                 double height, const Value& direction,
                                                                 AvatarPictureProxy::DirectionHandler onDirection) {
    if (!features::on(features::appearanceEffects) || !effectRoot || !avatarPicture) return nullptr;
    auto* advanced = dynamic_cast<IExternalAppearanceEffectAdvanced*>(effectRoot.get());
    auto* simple = dynamic_cast<IExternalAppearanceEffect*>(effectRoot.get());
    if (!advanced && !simple) return nullptr;

    auto view = std::make_shared<AppearanceEffectView>();
    view->wrapper_ = std::make_shared<Sprite>();
    // An effect that implements both interfaces is treated as advanced, so its ALPHA events are
    // not followed.
    if (advanced) {
        view->proxy_ =
            std::make_shared<AvatarPictureProxy>(view->wrapper_, width, height, direction, std::move(onDirection));
        view->foreground_ = advanced->createForeground(view->proxy_);
        view->background_ = advanced->createBackground(view->proxy_);
    } else {
        view->foreground_ = makeClip(simple->foregroundEffectClass());
        view->background_ = makeClip(simple->backgroundEffectClass());
        if (view->foreground_) {
            // The listener holds the wrapper only weakly, so the subscription does not keep it
            // alive.
            std::weak_ptr<Sprite> wrapper = view->wrapper_;
            view->alphaSub_ = view->foreground_->addEventListener(
                Text(ExternalAvatarEvent::ALPHA), weakly(wrapper, [](Sprite* w, Event& e) {
                    auto* alphaEvent = dynamic_cast<ExternalAvatarEvent*>(&e);
                    // NaN marks an alpha that was not assigned; the wrapper then keeps the alpha
                    // it has.
                    if (alphaEvent && !std::isnan(alphaEvent->alpha)) w->setAlpha(alphaEvent->alpha);
                }));
        }
    }
    // The view takes the picture's place; the picture moves into the wrapper.
    view->picture_ = avatarPicture;
    // The index must be read while the picture is still in its parent. With the picture at 2, the
    // view goes in at 2, and the picture leaves for the wrapper below.
    if (auto parent = avatarPicture->parent()) {
        parent->addChildAt(view, parent->getChildIndex(avatarPicture));
    }
    view->wrapper_->addChild(avatarPicture);
    if (view->background_) view->addChild(view->background_);
    view->addChild(view->wrapper_);
    if (view->foreground_) view->addChild(view->foreground_);
    return view;
}

void AppearanceEffectView::end() {
    // A second call would find the picture already back in place, so only the first one acts.
    if (ended_) return;
    ended_ = true;
    alphaSub_.reset();
    if (proxy_) proxy_->detach();
    for (const auto& clip : {foreground_, background_}) {
        if (!clip) continue;
        clip->stop();
        if (clip->parentRaw()) clip->parentRaw()->removeChild(clip.get());
    }
    if (auto parent = this->parent()) {
        // The index is taken before the view is removed, because afterwards the view has no place
        // to ask for.
        const int index = parent->getChildIndex(this);
        parent->removeChild(this);
        // Without a parent there is no place to return to, so the picture is only freed from the
        // wrapper, and only if it is still there.
        if (picture_) parent->addChildAt(picture_, index);
    } else if (picture_ && picture_->parentRaw() == wrapper_.get()) {
        wrapper_->removeChild(picture_.get());
    }
}

}  // namespace kalvo

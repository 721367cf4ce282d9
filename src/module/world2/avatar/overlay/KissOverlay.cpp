#include "module/world2/avatar/overlay/KissOverlay.h"

#include "module/world2/avatar/overlay/OverlayArt.h"
#include "platform/events/Event.h"

namespace kalvo {

KissOverlay::KissOverlay() {
    animation_ = std::make_shared<KissOverlay_HerzPfeil>();
    animation_->gotoAndStop(1);
    wrapper_ = std::make_shared<UIComponent>();
    wrapper_->addChild(animation_);
    // The subscriptions belong to this object: the raw this in them never outlives it.
    stage_ = addEventListener(Text(Event::ADDED_TO_STAGE), [this](Event&) { onAddedToStage(); });
}

void KissOverlay::createChildren() {
    BasicOverlayContainer::createChildren();
    if (wrapper_ && wrapper_->parentRaw() == nullptr) addChild(wrapper_);
}

void KissOverlay::onAddedToStage() {
    if (!animation_) return;
    // After a played entry it stands on its last frame: the frame watch runs before the
    // playhead moves, so it starts again from the first frame.
    if (animation_->currentFrame() == animation_->framesLoaded())
        animation_->gotoAndPlay(1);
    else
        animation_->play();
    frames_ = animation_->addEventListener(Text(Event::ENTER_FRAME), [this](Event&) { onFrame(); });
}

void KissOverlay::onFrame() {
    if (!animation_ || animation_->currentFrame() != animation_->framesLoaded()) return;
    frames_.reset();
    animation_->stop();
    if (auto parent = this->parent()) parent->removeChild(this);
}

void KissOverlay::dispose() {
    stage_.reset();
    frames_.reset();
    animation_.reset();
}

}  // namespace kalvo

/*
 * Paints the shadow once, at construction, as a black radial gradient fading from 40% opacity to
 * nothing, and afterwards only moves it.
 */
#include "uikit/view/images/AvatarShadow.h"

#include "platform/events/PropertyChangeEvent.h"
#include "uikit/view/images/KitArt.h"

namespace kalvo {

AvatarShadow::AvatarShadow(bool ownAvatar, double width, double height) : width_(width), height_(height) {
    Matrix box;
    box.createGradientBox(width_, height_, 0, 0, 0);
    graphics().beginGradientFill(GradientType::Radial, {0x000000, 0x000000}, {0.4, 0}, {0, 255}, box);
    // Drawn from CUT px higher than the gradient's box: the box's lowest CUT rows stay empty.
    graphics().drawRect(0, -CUT, width_, height_);
    graphics().endFill();
    if (ownAvatar) {
        ring_ = std::make_shared<AvatarMarkerRing>();
        ring_->setHeight(RING_HEIGHT);
        ring_->setX(RING_X);
        ring_->setY(RING_Y);
        onFirstAdded(*this, ringAdded_, [this] {
            if (ring_) addChild(ring_);
        });
    }
}

void AvatarShadow::setScreenPosition(std::shared_ptr<P2D> p) {
    // Kept for the event, which carries both the old and the new position.
    auto old = std::move(screenPosition_);
    screenPosition_ = std::move(p);
    if (screenPosition_) {
        // With the default 50 by 30 box, the point (100, 80) puts the sprite at (75, 65).
        setX(screenPosition_->x() - width_ / 2);
        setY(screenPosition_->y() - height_ / 2);
    }
    dispatchEvent(
        PropertyChangeEvent::createUpdateEvent(this, Text("screenPosition"), Value(old), Value(screenPosition_)));
}

void AvatarShadow::dispose() {
    if (!ring_) return;
    // Until the shadow is first added the ring is not its child, and there is nothing to remove.
    if (ring_->parentRaw() == this) removeChild(ring_);
    ring_.reset();
}

}  // namespace kalvo

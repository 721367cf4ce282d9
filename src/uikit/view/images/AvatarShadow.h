#pragma once

#include <memory>

#include "domain/room/Geometry.gen.h"
#include "platform/display/Sprite.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// The soft elliptic shadow an avatar or a pet stands on, on the room's background layer; the
// own avatar's shadow also carries the marker ring. Its box is centred on screenPosition.
class AvatarShadow : public Sprite {
public:
    static constexpr double DEFAULT_WIDTH = 50;
    static constexpr double DEFAULT_HEIGHT = 30;
    // The fading edge's lowest rows left undrawn, so the shadow does not spill below the feet.
    static constexpr double CUT = 3;
    static constexpr double RING_X = -5;
    static constexpr double RING_Y = 1;
    static constexpr double RING_HEIGHT = 30;

    explicit AvatarShadow(bool ownAvatar = false, double width = DEFAULT_WIDTH, double height = DEFAULT_HEIGHT);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    double shadowWidth() const { return width_; }
    double shadowHeight() const { return height_; }
    const std::shared_ptr<P2D>& screenPosition() const { return screenPosition_; }
    // Keeps p and, when there is one, centres the shadow's box on it; raises a property change.
    void setScreenPosition(std::shared_ptr<P2D> p);
    // The ring, only on the own avatar's shadow until disposed; it joins the shadow when the
    // shadow is first added to a layer.
    const DisplayObjectPtr& ring() const { return ring_; }
    // Takes the ring off and lets go of it; harmless twice.
    void dispose();

private:
    double width_;
    double height_;
    std::shared_ptr<P2D> screenPosition_;
    DisplayObjectPtr ring_;
    platform::Subscription ringAdded_;
};

}  // namespace kalvo

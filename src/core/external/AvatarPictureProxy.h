#pragma once

#include <functional>

#include "core/external/IAppearanceAvatarProxy.h"
#include "platform/display/Sprite.h"

namespace kalvo {

// The avatar proxy the hosts hand an advanced effect: placement and look go to the container
// that wraps the avatar's picture; the size is the picture's at the start; a new direction is
// validated and handed to the host, which turns the avatar.
class AvatarPictureProxy : public IAppearanceAvatarProxy {
public:
    using DirectionHandler = std::function<void(const Text& direction)>;

    AvatarPictureProxy(SpritePtr wrapper, double width, double height, const Value& direction,
                       DirectionHandler onDirection);

    double alpha() const override { return wrapper_->alpha(); }
    void setAlpha(double v) override { wrapper_->setAlpha(v); }
    const FilterList& filters() const override { return wrapper_->filters(); }
    void setFilters(FilterList v) override { wrapper_->setFilters(std::move(v)); }
    double height() const override { return height_; }
    DisplayObjectPtr mask() const override { return wrapper_->mask(); }
    void setMask(DisplayObjectPtr v) override { wrapper_->setMask(std::move(v)); }
    double rotation() const override { return wrapper_->rotation(); }
    void setRotation(double degrees) override { wrapper_->setRotation(degrees); }
    double scaleX() const override { return wrapper_->scaleX(); }
    void setScaleX(double v) override { wrapper_->setScaleX(v); }
    double scaleY() const override { return wrapper_->scaleY(); }
    void setScaleY(double v) override { wrapper_->setScaleY(v); }
    bool visible() const override { return wrapper_->visible(); }
    void setVisible(bool v) override { wrapper_->setVisible(v); }
    double width() const override { return width_; }
    double x() const override { return wrapper_->x(); }
    void setX(double v) override { wrapper_->setX(v); }
    double y() const override { return wrapper_->y(); }
    void setY(double v) override { wrapper_->setY(v); }
    Text avatarDirection() const override { return direction_; }
    void setAvatarDirection(const Value& direction) override;

    // After the effect's end the host no longer follows the proxy.
    void detach() { onDirection_ = nullptr; }

private:
    SpritePtr wrapper_;
    double width_;
    double height_;
    Text direction_;
    DirectionHandler onDirection_;
};

}  // namespace kalvo

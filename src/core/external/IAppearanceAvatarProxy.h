#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"

namespace kalvo {

// What an advanced appearance effect sees of the avatar: the picture's placement and look, its
// size (read only) and the direction it faces. Implemented by the hosts.
class IAppearanceAvatarProxy {
public:
    virtual ~IAppearanceAvatarProxy() = default;

    virtual double alpha() const = 0;
    virtual void setAlpha(double v) = 0;
    virtual const FilterList& filters() const = 0;
    virtual void setFilters(FilterList v) = 0;
    virtual double height() const = 0;
    virtual DisplayObjectPtr mask() const = 0;
    virtual void setMask(DisplayObjectPtr v) = 0;
    virtual double rotation() const = 0;
    virtual void setRotation(double degrees) = 0;
    virtual double scaleX() const = 0;
    virtual void setScaleX(double v) = 0;
    virtual double scaleY() const = 0;
    virtual void setScaleY(double v) = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool v) = 0;
    virtual double width() const = 0;
    virtual double x() const = 0;
    virtual void setX(double v) = 0;
    virtual double y() const = 0;
    virtual void setY(double v) = 0;
    // One of the eight names of ExternalAvatarDirection.
    virtual Text avatarDirection() const = 0;
    virtual void setAvatarDirection(const Value& direction) = 0;
};

using AppearanceAvatarProxyPtr = std::shared_ptr<IAppearanceAvatarProxy>;

}  // namespace kalvo

#pragma once

#include <memory>
#include <string_view>

#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "platform/geom/ColorTransform.h"

namespace kalvo {

class IWorld2AvatarContainerPart;
class P2D;

// The member "Mediator" of a room object's context as the room, its avatars and its tasks see it:
// the display it built, the tint and frontier line it draws, and the stand points of its seats.
class IWorld2ObjectMediator : public virtual IWorld2ParentableShadowedMediator {
public:
    static constexpr std::string_view NAME = "Mediator";

    // The object's display; null until the member is initialized.
    virtual std::shared_ptr<platform::DisplayObjectContainer> objectDisplay() const = 0;
    // With fade, the display also stops taking the mouse at once and fades out over 1 s after 2 s.
    virtual void setColorTransform(const ColorTransform& transform, bool fade = false) = 0;
    virtual void showFrontier() = 0;
    virtual void hideFrontier() = 0;
    // The part's stand position taken from the object's display into the room view, minus the
    // object's position; null without a display or outside a room.
    virtual std::shared_ptr<P2D> standPoint(const IWorld2AvatarContainerPart& part) const = 0;
};

}  // namespace kalvo

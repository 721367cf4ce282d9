#pragma once

#include <memory>

#include "core/external/AvatarPictureProxy.h"

namespace kalvo {

class AvatarManipulationProxyContainer;

// The avatar as an advanced appearance effect in a room sees it: the size of the avatar's
// animation and the direction it faces. What the effect sets on it goes to the manipulation
// container that holds the figure (installed in the avatar clip by the mediator); a new
// direction is handed to that container, which has the clip turn the avatar.
class WorldAppearanceAvatarProxy : public AvatarPictureProxy {
public:
    WorldAppearanceAvatarProxy(double height, double width, const Value& direction);

    // The container to install in the clip; it faces the proxy's direction from the start.
    const std::shared_ptr<AvatarManipulationProxyContainer>& container() const { return container_; }

private:
    WorldAppearanceAvatarProxy(std::shared_ptr<AvatarManipulationProxyContainer> container, double height, double width,
                               const Value& direction);

    std::shared_ptr<AvatarManipulationProxyContainer> container_;
};

}  // namespace kalvo

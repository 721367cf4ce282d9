#pragma once

#include <memory>

#include "core/external/AvatarPictureProxy.h"
#include "framework/creatorAvatar/view/IAppearanceEffectHost.h"

namespace kalvo {

// The avatar as an advanced appearance effect in the shop preview sees it: the size of the
// avatar's picture and the direction the model faces. Placement and look go to the proxy
// container that holds the picture; a new direction goes to the container, whose change the
// view answers by turning the model and taking a new picture.
class ShopAppearanceAvatarProxy : public AvatarPictureProxy {
public:
    ShopAppearanceAvatarProxy(double height, double width, const Value& direction,
                              const std::shared_ptr<IAvatarProxyContainer>& container);
};

}  // namespace kalvo

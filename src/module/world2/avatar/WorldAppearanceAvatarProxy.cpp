#include "module/world2/avatar/WorldAppearanceAvatarProxy.h"

#include "module/world2/avatar/view/BaseAvatarManipulationContainer.h"

namespace kalvo {

WorldAppearanceAvatarProxy::WorldAppearanceAvatarProxy(double height, double width, const Value& direction)
    : WorldAppearanceAvatarProxy(std::make_shared<AvatarManipulationProxyContainer>(), height, width, direction) {}

WorldAppearanceAvatarProxy::WorldAppearanceAvatarProxy(std::shared_ptr<AvatarManipulationProxyContainer> container,
                                                       double height, double width, const Value& direction)
    // The proxy holds the container, never the other way round.
    : AvatarPictureProxy(container, width, height, direction,
                         [raw = container.get()](const Text& turned) { raw->setAvatarDirection(turned); }),
      container_(std::move(container)) {
    // Installing the container must not turn the avatar.
    container_->setAvatarDirection(avatarDirection());
}

}  // namespace kalvo

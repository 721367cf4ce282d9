#include "framework/creatorAvatar/view/ShopAppearanceAvatarProxy.h"

namespace kalvo {

ShopAppearanceAvatarProxy::ShopAppearanceAvatarProxy(double height, double width, const Value& direction,
                                                     const std::shared_ptr<IAvatarProxyContainer>& container)
    // The view holds both; the proxy reaches the container weakly, so neither keeps the other.
    : AvatarPictureProxy(container->display(), width, height, direction,
                         [weak = std::weak_ptr<IAvatarProxyContainer>(container)](const Text& turned) {
                             if (auto c = weak.lock()) c->setAvatarDirection(turned);
                         }) {
    // Putting the picture into the container must not turn the model.
    container->setAvatarDirection(avatarDirection());
}

}  // namespace kalvo

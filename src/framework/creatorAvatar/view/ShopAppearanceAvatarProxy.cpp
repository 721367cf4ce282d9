#include "framework/creatorAvatar/view/ShopAppearanceAvatarProxy.h"

#include "platform/util/WeakSelf.h"

namespace kalvo {

ShopAppearanceAvatarProxy::ShopAppearanceAvatarProxy(double height, double width, const Value& direction,
                                                     const std::shared_ptr<IAvatarProxyContainer>& container)
    // The view holds both; the proxy reaches the container weakly, so neither keeps the other.
    : AvatarPictureProxy(container->display(), width, height, direction,
                         weakly(std::weak_ptr<IAvatarProxyContainer>(container),
                                [](IAvatarProxyContainer* c, const Text& turned) { c->setAvatarDirection(turned); })) {
    // Putting the picture into the container must not turn the model.
    container->setAvatarDirection(avatarDirection());
}

}  // namespace kalvo

/*
 * Gives the two container classes their runtime class descriptions, the proxy's based on the plain
 * container's, and announces changes of the proxy's direction.
 */
#include "module/world2/avatar/BaseAvatarManipulationContainer.h"

namespace kalvo {

const ClassInfo& BaseAvatarManipulationContainer::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.world2.avatar::BaseAvatarManipulationContainer",
                                 .base = &Sprite::classInfoStatic()});
    return info;
}

const ClassInfo& AvatarManipulationProxyContainer::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.world2.avatar::AvatarManipulationProxyContainer",
                                 .base = &BaseAvatarManipulationContainer::classInfoStatic()});
    return info;
}

void AvatarManipulationProxyContainer::setAvatarDirection(Text direction) {
    // An equal direction returns without an event, so setting "south" on a new container announces
    // nothing. The field is stored first, so listeners read the new value.
    if (direction == avatarDirection_) return;
    avatarDirection_ = std::move(direction);
    dispatchEvent(std::make_shared<Event>(Text(AVATAR_DIRECTION_CHANGED)));
}

}  // namespace kalvo

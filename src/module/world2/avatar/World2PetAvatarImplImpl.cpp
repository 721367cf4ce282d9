#include "module/world2/avatar/World2PetAvatarImplImpl.h"

namespace kalvo {

const ClassInfo& World2PetAvatarImplImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2PetAvatarImplImpl",
        .alias = World2PetAvatar::ALIAS,
        .base = &World2PetAvatar::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2PetAvatarImplImpl>()); },
    });
    return info;
}

}  // namespace kalvo

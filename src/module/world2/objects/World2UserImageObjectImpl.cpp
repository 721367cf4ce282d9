#include "module/world2/objects/World2UserImageObjectImpl.h"

namespace kalvo {

const ClassInfo& World2UserImageObjectImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2UserImageObjectImpl",
        .alias = World2UserImageObject::ALIAS,
        .base = &World2UserImageObject::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2UserImageObjectImpl>()); },
    });
    return info;
}

}  // namespace kalvo

#include "domain/catalogue/AvatarConfigImpl.h"

namespace kalvo {

const ClassInfo& AvatarConfigImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.domain::AvatarConfigImpl",
        .alias = AvatarConfig::ALIAS,
        .base = &AvatarConfig::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<AvatarConfigImpl>()); },
    });
    return info;
}

}  // namespace kalvo

/*
 * Describes the class for decoding: it takes over AvatarConfig's alias, names AvatarConfigImpl as
 * its base and supplies a factory for new objects.
 */
#include "domain/catalogue/MobileAvatarConfigImpl.h"

namespace kalvo {

const ClassInfo& MobileAvatarConfigImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.domain::MobileAvatarConfigImpl",
        .alias = AvatarConfig::ALIAS,
        .base = &AvatarConfigImpl::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<MobileAvatarConfigImpl>()); },
    });
    return info;
}

}  // namespace kalvo

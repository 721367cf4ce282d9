#include "domain/catalogue/ColorableAvatarComponentImpl.h"

namespace kalvo {

const ClassInfo& ColorableAvatarComponentImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.domain::ColorableAvatarComponentImpl",
        .alias = ColorableAvatarComponent::ALIAS,
        .base = &ColorableAvatarComponent::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<ColorableAvatarComponentImpl>()); },
    });
    return info;
}

}  // namespace kalvo

#include "domain/profile/MyProfileInfoImpl.h"

namespace kalvo {

const ClassInfo& MyProfileInfoImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.domain::MyProfileInfoImpl",
        .alias = MyProfileInfo::ALIAS,
        .base = &MyProfileInfo::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<MyProfileInfoImpl>()); },
    });
    return info;
}

}  // namespace kalvo

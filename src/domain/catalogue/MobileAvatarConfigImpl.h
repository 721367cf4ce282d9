#pragma once

#include "domain/catalogue/AvatarConfigImpl.h"

namespace kalvo {

// The avatar configuration on mobile devices: what decoding yields for avatar configurations when
// the client started with the feature "mobile" on.
class MobileAvatarConfigImpl : public AvatarConfigImpl {
public:
    MobileAvatarConfigImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

#pragma once

#include "domain/catalogue/Appearance.gen.h"

namespace kalvo {

// The client class of avatar configurations: what decoding yields for them unless the client
// runs on a mobile device.
class AvatarConfigImpl : public AvatarConfig {
public:
    AvatarConfigImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

#pragma once

#include "domain/profile/MyProfileInfo.gen.h"

namespace kalvo {

// The client class of the signed-on user's own profile.
class MyProfileInfoImpl : public MyProfileInfo {
public:
    MyProfileInfoImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

#pragma once

#include "domain/World.gen.h"

namespace kalvo {

// The client class of colourable avatar components (not a kind of AvatarComponentImpl: colourable
// components have their own rules).
class ColorableAvatarComponentImpl : public ColorableAvatarComponent {
public:
    ColorableAvatarComponentImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

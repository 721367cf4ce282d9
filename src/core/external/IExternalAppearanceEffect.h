#pragma once

#include "platform/value/ClassInfo.h"

namespace kalvo {

// The root object of a simple appearance effect file: the classes of its clips, timeline clips
// that the host makes without arguments (their ClassInfo factory makes a MovieClip).
class IExternalAppearanceEffect {
public:
    virtual ~IExternalAppearanceEffect() = default;
    virtual const ClassInfo* foregroundEffectClass() const = 0;
    // Null for none.
    virtual const ClassInfo* backgroundEffectClass() const = 0;
};

}  // namespace kalvo

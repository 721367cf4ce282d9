#pragma once

#include "platform/display/Bitmap.h"

namespace kalvo {

// The picture shown for a functional item that has none of its own; it has no behaviour.
class FIDefaultIcon : public Bitmap {
public:
    static constexpr int SIZE = 40;

    FIDefaultIcon();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

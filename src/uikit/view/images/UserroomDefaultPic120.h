#pragma once

#include "platform/display/Bitmap.h"

namespace kalvo {

// The picture of a user room that has none of its own yet: a plain room corner.
class UserroomDefaultPic120 : public Bitmap {
public:
    static constexpr int WIDTH = 120;
    static constexpr int HEIGHT = 90;

    UserroomDefaultPic120();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

#pragma once

#include "platform/display/Bitmap.h"

namespace kalvo {

// A green tick on a round green badge: an item is done or taken.
class GreenChecker20x20 : public Bitmap {
public:
    static constexpr int SIZE = 20;

    GreenChecker20x20();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

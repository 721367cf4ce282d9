#pragma once

#include <cstdint>

#include "platform/display/Bitmap.h"

namespace kalvo {

// The help icon of a friend who has enough Helps: a red and white life buoy.
class HelpBuoy : public Bitmap {
public:
    static constexpr int SIZE = 20;
    static constexpr uint32_t RED = 0xD62828;
    HelpBuoy();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The lock of a friend in cool-down: a clock face with its hands.
class CooldownClock : public Bitmap {
public:
    static constexpr int SIZE = 20;
    static constexpr uint32_t FACE = 0x2B6CB0;
    CooldownClock();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

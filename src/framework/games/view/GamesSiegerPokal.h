#pragma once

#include "platform/display/Bitmap.h"

namespace kalvo {

// The winner's cup of the game result dialogs: a golden cup with two handles on a dark foot.
class GamesSiegerPokal : public Bitmap {
public:
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 72;
    static constexpr uint32_t GOLD = 0xFFE8B923;
    static constexpr uint32_t FOOT = 0xFF5A3A12;

    GamesSiegerPokal();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

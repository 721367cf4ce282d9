#pragma once

#include "module/world2/avatar/overlay/SelfRemovingOverlay.h"

namespace kalvo {

// The roulette win animation above a winner, played once, 20 below the overlay's origin; it
// removes itself at its end.
class RouletteWinAnimation : public SelfRemovingOverlay {
public:
    static constexpr double Y = 20;

    RouletteWinAnimation();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo

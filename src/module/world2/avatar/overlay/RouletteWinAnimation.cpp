/*
 * Hands a new clip to the self-removing base, whose defaults play it once.
 */
#include "module/world2/avatar/overlay/RouletteWinAnimation.h"

#include "module/world2/avatar/overlay/OverlayArt.h"

namespace kalvo {

RouletteWinAnimation::RouletteWinAnimation() : SelfRemovingOverlay(std::make_shared<AnimationRouletteWin>()) {
    setY(Y);
}

}  // namespace kalvo

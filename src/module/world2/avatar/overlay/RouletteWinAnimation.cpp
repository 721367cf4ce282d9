#include "module/world2/avatar/overlay/RouletteWinAnimation.h"

#include "module/world2/avatar/overlay/OverlayArt.h"

namespace kalvo {

const ClassInfo& RouletteWinAnimation::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.world2.avatar.overlay::RouletteWinAnimation",
                                 .base = &SelfRemovingOverlay::classInfoStatic()});
    return info;
}

RouletteWinAnimation::RouletteWinAnimation() : SelfRemovingOverlay(std::make_shared<AnimationRouletteWin>()) {
    setY(Y);
}

}  // namespace kalvo

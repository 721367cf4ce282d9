#pragma once

namespace kalvo {

// The roulette's marks over an avatar, shown by the avatar's overlay member ("OverlayMediator").
class IRouletteOverlay {
public:
    virtual ~IRouletteOverlay() = default;
    // Adds the roulette win animation to the overlay.
    virtual void playRouletteAnimation() = 0;
};

}  // namespace kalvo

#pragma once

namespace kalvo::dualPlayerNextGen {

// The window that shows a loaded game, as its host sees it.
class IDualPlayerFrame {
public:
    virtual ~IDualPlayerFrame() = default;
    // While false a cover lies over the game, so that it takes no input.
    virtual void setActive(bool active) = 0;
    // Takes the game's picture out of the window's game area.
    virtual void removeGame() = 0;
};

}  // namespace kalvo::dualPlayerNextGen

#pragma once

namespace kalvo {

// An overlay that follows a display object of its own (an arrow, a movable pop-up, a bubble);
// what the bubble manager hands out for it.
class IMoveableCanvas {
public:
    virtual ~IMoveableCanvas() = default;
    // Stops what the overlay runs on its own (timers, animations).
    virtual void dispose() = 0;
};

}  // namespace kalvo

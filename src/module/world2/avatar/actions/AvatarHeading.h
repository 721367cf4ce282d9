#pragma once

#include <cstdint>

namespace kalvo {

// Viewpoints of a heading: 0 north-west, clockwise to 7 west, east being 3.
struct AvatarHeading {
    // The viewpoint nearest to an angle in radians (0 east, pi/2 south).
    static uint32_t viewpointOfRoll(double roll);
    // The viewpoint of a step on the screen (y grows southward); south for no step.
    static uint32_t viewpointOfStep(double dx, double dy);
    // The roll of a viewpoint, 0 east.
    static double rollOfViewpoint(uint32_t viewpoint);
};

}  // namespace kalvo

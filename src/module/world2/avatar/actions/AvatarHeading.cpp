/*
 * Converts between screen angles and the eight viewpoints, which lie pi/4 apart, with east (angle
 * 0) at viewpoint 3.
 */
#include "module/world2/avatar/actions/AvatarHeading.h"

#include <cmath>
#include <numbers>

#include "core/avatar/AvatarViewUtils.h"

namespace kalvo {

uint32_t AvatarHeading::viewpointOfRoll(double roll) {
    if (!std::isfinite(roll)) return AvatarViewUtils::VIEWPOINT_SOUTH;
    // Rounds to the nearest eighth of a turn: pi/2 gives 2 and so viewpoint 5.
    const long eighths = std::lround(roll / (std::numbers::pi / 4));
    // The second modulo lifts negative remainders: -pi gives -4, then -1, then 7, the same
    // viewpoint as pi.
    return static_cast<uint32_t>((((eighths + 3) % 8) + 8) % 8);
}

uint32_t AvatarHeading::viewpointOfStep(double dx, double dy) {
    if (dx == 0 && dy == 0) return AvatarViewUtils::VIEWPOINT_SOUTH;
    return viewpointOfRoll(std::atan2(dy, dx));
}

double AvatarHeading::rollOfViewpoint(uint32_t viewpoint) {
    return (static_cast<double>(viewpoint % 8) - 3) * std::numbers::pi / 4;
}

}  // namespace kalvo

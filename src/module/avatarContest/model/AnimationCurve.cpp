/*
 * Gives the height of a figure on the voting carousel for a horizontal position.
 */
#include "module/avatarContest/model/AnimationCurve.h"

#include <cmath>

namespace kalvo {

namespace {

constexpr double kSideY = 290;

}  // namespace

const std::array<AnimationCurve, 4>& AnimationCurve::votingPath() {
    static const std::array<AnimationCurve, 4> path{{
        {{100, 290}, {265, 315}, {240, 278}},
        {{265, 315}, {380, 365}, {321, 370}},
        {{380, 365}, {495, 315}, {439, 370}},
        {{495, 315}, {660, 290}, {520, 278}},
    }};
    return path;
}

double AnimationCurve::yOnVotingPath(double x) {
    if (!std::isfinite(x)) return kSideY;
    const double whole = std::round(x);
    for (const AnimationCurve& c : votingPath()) {
        if (c.start.x > whole || c.end.x < whole) continue;
        // Rounding only picks the segment; t uses x itself. For x = 322.5 the second segment gives
        // t = 0.5 and y = 78.75 + 185 + 91.25 = 355.
        const double t = (x - c.start.x) / (c.end.x - c.start.x);
        return (1 - t) * (1 - t) * c.start.y + 2 * (1 - t) * t * c.controller.y + t * t * c.end.y;
    }
    return kSideY;
}

}  // namespace kalvo

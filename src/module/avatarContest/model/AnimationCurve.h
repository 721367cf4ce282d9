#pragma once

#include <array>

namespace kalvo {

// One quadratic Bezier segment of the voting carousel's path, by its start, end and control
// points.
struct AnimationCurve {
    struct Point {
        double x = 0, y = 0;
    };
    Point start;
    Point end;
    Point controller;

    // The carousel's path: from the left place (100, 290) down through the middle (380, 365) and
    // up to the right place (660, 290).
    static const std::array<AnimationCurve, 4>& votingPath();
    // The height on the path at x: the first segment whose span holds x rounded, its parameter
    // running linearly with x. Outside the path (x rounded below 100 or above 660) the figure
    // stays at the sides' height, 290.
    static double yOnVotingPath(double x);
};

}  // namespace kalvo

#pragma once

#include <vector>

#include "platform/geom/Point.h"
#include "platform/value/Object.h"

namespace kalvo {

// The answer to a path request: room points from the start to the end of the path (cell
// centres), and whether the search reached the goal tile (else the path leads to the tile
// closest to it).
class PathFinderResult : public Object {
public:
    std::vector<Point> path;
    bool hasFoundPath = false;
};

}  // namespace kalvo

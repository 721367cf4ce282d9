#pragma once

#include <memory>

#include "module/world2/pathfinding/PathFinderResult.h"

namespace kalvo {

class P2D;
class World2ClickValidator;

// The path finder as its users see it: path requests, the developer overlay, grid builds and
// the validator the next build reads.
class IPathFinder {
public:
    virtual ~IPathFinder() = default;
    // None when no start or goal tile can be found.
    virtual std::shared_ptr<PathFinderResult> getPathToTargetPosition(const P2D& from, const P2D& to) = 0;
    virtual void setVisualizeGraph(bool value) = 0;
    virtual bool visualizeGraph() const = 0;
    virtual void buildTileMap() = 0;
    virtual void setClickValidator(std::shared_ptr<World2ClickValidator> validator) = 0;
};

}  // namespace kalvo

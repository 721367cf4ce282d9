#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "domain/room/Geometry.gen.h"
#include "module/world2/pathfinding/IPathFinder.h"
#include "module/world2/pathfinding/TileMap.h"
#include "module/world2/pathfinding/TilePathSearch.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Matrix.h"
#include "platform/util/Subscription.h"
#include "platform/value/Object.h"
#include "platform/value/Runtime.h"

namespace kalvo {

// The client's one path finder. It builds its grid of 8 x 8-pixel cells from the picture of the
// click validator it was last handed, once per render event after a build was asked for, and
// answers path requests on the grid it has. It is a display object: the room's path mediator
// puts it into the room view's avatar background layer, where its overlay draws the paths of
// the requests while visualizeGraph is on.
class PathFinderMangerTileBased : public platform::Sprite, public IPathFinder {
public:
    static constexpr double matrixScale = 0.125;
    static constexpr std::string_view REINSTANTIATE = "trying to reinstantiate PathFinderMangerTileBased";
    static constexpr uint32_t kPathColor = 0xFFFF00;
    static constexpr double kPathWidth = 2;

    // Claims the runtime's single slot: a second one fails.
    PathFinderMangerTileBased();
    ~PathFinderMangerTileBased() override;
    static std::shared_ptr<PathFinderMangerTileBased> getInstance();

    std::shared_ptr<PathFinderResult> getPathToTargetPosition(const P2D& from, const P2D& to) override;
    void setVisualizeGraph(bool value) override;
    bool visualizeGraph() const override { return visualizeGraph_; }
    void buildTileMap() override;
    void setClickValidator(std::shared_ptr<World2ClickValidator> validator) override;
    const std::shared_ptr<World2ClickValidator>& clickValidator() const { return clickValidator_; }
    void dispose();

    bool dirty() const { return dirty_; }
    const TileMap& map() const { return map_; }
    const std::shared_ptr<platform::Shape>& pathSprite() const { return pathSprite_; }
    // How many builds have run: one per render event that found a build asked for.
    int builds() const { return builds_; }

private:
    void attachOverlay();
    void build();
    void drawPath();

    TileMap map_;
    TilePathSearch search_;
    std::shared_ptr<platform::Shape> pathSprite_;
    std::shared_ptr<World2ClickValidator> clickValidator_;
    bool visualizeGraph_ = false;
    platform::Matrix scaleMatrix_{matrixScale, 0, 0, matrixScale, 0, 0};
    bool dirty_ = false;
    int builds_ = 0;
    Subscription onRender_;
    Subscription onAddedToStage_;
    Runtime* runtime_;
};

}  // namespace kalvo

// The click validator: segment crossing and point in polygon at their edges, the click test and
// the placement test against the walkable polygon and the knock-outs, the display states, and
// the grid the path finder builds from the validator's picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "module/world2/PathFindingSupport.h"
#include "module/world2/pathfinding/view/PathFinderMangerTileBased.h"
#include "module/world2/pathfinding/view/World2ClickValidator.h"
#include "platform/display/Stage.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

using testing::containerAt;
using testing::p2d;
using testing::pointList;
using testing::rectList;

TEST(ClickValidatorTest, CrossingIsHalfOpen) {
    struct Case {
        const char* name;
        Point p1, p2, p3, p4;
        bool crosses;
    };
    // B is the vertical segment x = 1 from y = -1 to y = 1 unless a row says otherwise.
    const std::vector<Case> cases = {
        {"through both middles", {0, 0}, {2, 0}, {1, -1}, {1, 1}, true},
        {"the start of A on B counts", {1, 0}, {2, 0}, {1, -1}, {1, 1}, true},
        {"the end of A on B does not", {0, 0}, {1, 0}, {1, -1}, {1, 1}, false},
        {"the start of B on A does not", {0, 0}, {2, 0}, {1, 0}, {1, 1}, false},
        {"the end of B on A does not", {0, 0}, {2, 0}, {1, -1}, {1, 0}, false},
        {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false},
        {"collinear and overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false},
        {"apart", {0, 0}, {0.5, 0}, {1, -1}, {1, 1}, false},
        {"crossing at a slant", {0, 0}, {4, 4}, {0, 4}, {4, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(World2ClickValidator::intersectionLine2D(c.p1, c.p2, c.p3, c.p4), c.crosses);
    }
}

TEST(ClickValidatorTest, PointInPolygonCountsCrossingsTowardsOneOne) {
    const std::vector<Point> square = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    const std::vector<Point> diamond = {{20, 5}, {35, 20}, {20, 35}, {5, 20}};
    struct Case {
        const char* name;
        std::vector<Point> polygon;
        Point point;
        bool inside;
    };
    const std::vector<Case> cases = {
        {"inside, the ray crossing one edge", square, {25, 15}, true},
        {"outside, the ray crossing two edges", square, {40, 20}, false},
        {"outside, the ray through two vertices", square, {40, 40}, false},
        // The ray from (20, 20) to (1, 1) leaves through the corner (10, 10): neither edge that
        // meets there counts it, so the point is taken as outside.
        {"inside, the ray through a vertex", square, {20, 20}, false},
        {"inside a diamond", diamond, {22, 25}, true},
        {"two vertices contain nothing", {{10, 10}, {30, 30}}, {20, 20}, false},
        {"no vertices", {}, {20, 20}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(World2ClickValidator::pointInPolyGon(c.polygon, c.point), c.inside);
    }
}

class ValidatorTest : public ::testing::Test {
protected:
    // The floor's corners lie off the diagonal through (1, 1), which the vertex tests look along.
    ValidatorTest() { validator->drawWalkableArea(rectList(10, 12, 200, 198), 1); }

    std::shared_ptr<World2ObjectContainerImpl> placed(double x, double y, double w, double h) {
        auto c = containerAt(x, y, rectList(0, 0, w, h));
        validator->drawKnockOut(c, 1);
        return c;
    }

    Runtime runtime;
    std::shared_ptr<World2ClickValidator> validator = std::make_shared<World2ClickValidator>();
};

TEST_F(ValidatorTest, PlacementTestAgainstTheWalkableAreaAndOtherKnockOuts) {
    auto a = placed(50, 50, 20, 20);  // covers (50, 50) to (70, 70)
    struct Case {
        const char* name;
        double x, y;
        std::shared_ptr<ArrayCollection> footprint;
        bool fits;
    };
    const std::vector<Case> cases = {
        {"free floor", 120, 120, rectList(0, 0, 20, 20), true},
        {"overlapping another knock-out's edges", 60, 60, rectList(0, 0, 20, 20), false},
        {"wholly inside another knock-out", 56, 58, rectList(0, 0, 5, 5), false},
        {"touching another knock-out at its vertex", 70, 70, rectList(0, 0, 20, 20), true},
        {"running along another knock-out's edge", 70, 50, rectList(0, 0, 20, 20), true},
        {"a vertex off the walkable area", 200, 100, rectList(0, 0, 20, 20), false},
        {"two points", 120, 120, pointList({{0, 0}, {10, 10}}), false},
        {"no footprint", 120, 120, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(validator->hitTestContainer(*containerAt(c.x, c.y, c.footprint)), c.fits);
    }
    // Its own knock-out never blocks a container.
    EXPECT_TRUE(validator->hitTestContainer(*a));
}

TEST_F(ValidatorTest, OnlyVerticesAreTestedAgainstTheWalkablePolygon) {
    // An L-shaped floor: the notch x < 110, y > 110 is not walkable.
    validator->drawWalkableArea(pointList({{10, 10}, {210, 10}, {210, 210}, {110, 210}, {110, 110}, {10, 110}}), 1);
    // The edge from (200, 190) back to (60, 100) crosses the notch; every vertex is on the floor.
    EXPECT_TRUE(validator->hitTestContainer(*containerAt(0, 0, pointList({{60, 100}, {200, 100}, {200, 190}}))));
    EXPECT_FALSE(validator->hitTestContainer(*containerAt(0, 0, pointList({{60, 100}, {200, 100}, {60, 150}}))));
    // A walkable polygon of fewer than 3 points contains nothing.
    validator->drawWalkableArea(pointList({{10, 10}, {210, 210}}), 1);
    EXPECT_FALSE(validator->hitTestContainer(*containerAt(50, 50, rectList(0, 0, 5, 5))));
}

TEST_F(ValidatorTest, ClickTestThroughTheViewAndKnockOutsFrozenWhenDrawn) {
    // The validator in a panned and zoomed view: the click test takes stage coordinates.
    auto view = std::make_shared<platform::Sprite>();
    view->setX(100);
    view->setY(50);
    view->setScaleX(2);
    view->setScaleY(2);
    view->addChild(validator);
    auto stagePoint = [&](double x, double y) { return view->localToGlobal({x, y}); };
    auto a = placed(50, 50, 20, 20);
    EXPECT_TRUE(validator->hitTester(stagePoint(100, 100)));
    EXPECT_FALSE(validator->hitTester(stagePoint(60, 60)));
    EXPECT_FALSE(validator->hitTester(stagePoint(5, 5)));
    EXPECT_FALSE(validator->hitTester({60, 60}));  // room pixels are not stage coordinates here
    // Invisible (opacity 0) and yet it answers.
    EXPECT_EQ(validator->alpha(), 0);

    // Moving the container keeps its knock-out where it was drawn, until it is drawn again.
    a->setPosition(p2d(150, 150));
    EXPECT_FALSE(validator->hitTester(stagePoint(60, 60)));
    EXPECT_FALSE(validator->hitTestContainer(*containerAt(56, 58, rectList(0, 0, 5, 5))));
    validator->removeKnockOut(*a);
    validator->drawKnockOut(a, 1);
    EXPECT_TRUE(validator->hitTester(stagePoint(60, 60)));
    EXPECT_FALSE(validator->hitTester(stagePoint(160, 160)));

    // Fewer than 3 points give no knock-out; removing one that is not there does nothing.
    auto flat = containerAt(100, 100, pointList({{0, 0}, {10, 10}}));
    validator->drawKnockOut(flat, 1);
    EXPECT_EQ(validator->knockOuts().size(), 1u);
    validator->removeKnockOut(*flat);
    EXPECT_EQ(validator->knockOuts().size(), 1u);

    // The editing overlay takes no part in the click test and stays attached.
    validator->drawEditing();
    EXPECT_TRUE(validator->hitTester(stagePoint(100, 100)));
    EXPECT_TRUE(validator->editingAttached());
    EXPECT_EQ(validator->getChildIndex(validator->maskedSprite()), validator->numChildren() - 1);
    // A knock-out drawn while the overlay is attached lies beneath it.
    placed(20, 20, 10, 10);
    EXPECT_EQ(validator->getChildIndex(validator->maskedSprite()), validator->numChildren() - 1);
    EXPECT_EQ(validator->getChildIndex(validator->roomSprite()), 0);
}

TEST_F(ValidatorTest, DisplayStates) {
    struct Step {
        const char* operation;
        double validatorAlpha;
        double polygonAlpha;
        bool overlay;
        bool showing;
    };
    const std::vector<Step> steps = {
        {"showBoundaries", 1, 1, false, true}, {"hideBoundaries", 0, 0, false, false},
        {"showEditing", 0, 0, false, false},   {"hideEditing", 0, 0, false, false},
        {"drawEditing", 1, 0, true, false},    {"showBoundaries", 1, 1, true, true},
        {"hideEditing", 0, 1, false, true},    {"hideBoundaries", 0, 0, false, false},
        {"showEditing", 1, 0, true, false},    {"hideBoundaries", 1, 0, true, false},
        {"showBoundaries", 1, 1, true, true},  {"drawEditing", 1, 1, true, true},
        {"hideEditing", 0, 1, false, true},    {"showBoundaries", 1, 1, false, true},
    };
    EXPECT_EQ(validator->alpha(), 0);
    EXPECT_EQ(validator->roomSprite()->alpha(), 1);
    EXPECT_FALSE(validator->showingBoundaries());
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const auto& s = steps[k];
        SCOPED_TRACE(std::to_string(k) + " " + s.operation);
        const std::string op = s.operation;
        if (op == "showBoundaries") validator->showBoundaries();
        if (op == "hideBoundaries") validator->hideBoundaries();
        if (op == "drawEditing") validator->drawEditing();
        if (op == "showEditing") validator->showEditing();
        if (op == "hideEditing") validator->hideEditing();
        EXPECT_EQ(validator->alpha(), s.validatorAlpha);
        EXPECT_EQ(validator->roomSprite()->alpha(), s.polygonAlpha);
        EXPECT_EQ(validator->editingAttached(), s.overlay);
        EXPECT_EQ(validator->showingBoundaries(), s.showing);
    }
    // A new overlay replaces the old one.
    const auto first = validator->maskedSprite();
    validator->drawEditing();
    EXPECT_NE(validator->maskedSprite(), first);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_TRUE(validator->maskedSprite()->editing());
}

// The grid the path finder builds from the validator's picture at the next render event.
class GridBuildTest : public ValidatorTest {
protected:
    GridBuildTest() {
        stage->addChild(finder);
        finder->setClickValidator(validator);
    }
    void buildNow() {
        finder->buildTileMap();
        stage->tick();
    }
    std::string rows() const {
        std::string out;
        for (int32_t j = 0; j < finder->map().height(); ++j) {
            for (int32_t i = 0; i < finder->map().width(); ++i) out += finder->map().tileAt(i, j) ? '.' : '#';
            out += '\n';
        }
        return out;
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>(400, 300);
    std::shared_ptr<PathFinderMangerTileBased> finder = PathFinderMangerTileBased::getInstance();
};

TEST_F(GridBuildTest, TheGridComesFromThePictureAtTheRenderEvent) {
    EXPECT_EQ(PathFinderMangerTileBased::getInstance(), finder);
    EXPECT_THROW(std::make_shared<PathFinderMangerTileBased>(), Error);
    // Before the first build: 2 x 2 cells and no tiles, so every request is none.
    EXPECT_EQ(finder->map().width(), 2);
    EXPECT_EQ(finder->getPathToTargetPosition(*p2d(20, 20), *p2d(30, 30)), nullptr);

    // Room pixels (-20, -20) to (44, 20): only cells of x, y >= 0 count, and the 4 pixels beyond
    // the last full column and row are in no cell: 5 x 2 cells.
    validator->drawWalkableArea(rectList(-20, -20, 64, 40), 1);
    // Knock-outs over 5/8 of cells (3, 1) and (2, 0) leave them out; over 3/8 of (4, 1) and (1, 0), in.
    validator->drawKnockOut(containerAt(27, 8, rectList(0, 0, 8, 8)), 1);
    validator->drawKnockOut(containerAt(13, 0, rectList(0, 0, 8, 8)), 1);
    finder->buildTileMap();
    finder->buildTileMap();
    EXPECT_TRUE(finder->dirty());
    EXPECT_EQ(finder->builds(), 0);
    // A request before the render event still sees the old grid.
    EXPECT_EQ(finder->getPathToTargetPosition(*p2d(4, 4), *p2d(30, 4)), nullptr);
    stage->tick();
    EXPECT_EQ(finder->builds(), 1);
    EXPECT_FALSE(finder->dirty());
    EXPECT_EQ(rows(), "..#..\n...#.\n");
    EXPECT_EQ(finder->map().tileAt(0, 1)->weight, 31);
    stage->tick();
    EXPECT_EQ(finder->builds(), 1);

    auto result = finder->getPathToTargetPosition(*p2d(4, 12), *p2d(36, 12));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->hasFoundPath);
    EXPECT_EQ(result->path.front(), (Point{4, 12}));
    EXPECT_EQ(result->path.back(), (Point{36, 12}));

    // The display state is as it was, whatever it is.
    validator->drawEditing();
    validator->hideBoundaries();
    buildNow();
    EXPECT_EQ(rows(), "..#..\n...#.\n");
    EXPECT_EQ(validator->alpha(), 1);
    EXPECT_EQ(validator->roomSprite()->alpha(), 0);
    EXPECT_TRUE(validator->editingAttached());
}

TEST_F(GridBuildTest, AnEmptyValidatorGivesOneCellAndAHugeOneStaysDrawable) {
    validator->drawWalkableArea(pointList({}), 1);
    buildNow();
    EXPECT_EQ(finder->map().width(), 1);
    EXPECT_EQ(finder->map().height(), 1);
    EXPECT_EQ(finder->map().tileCount(), 0u);
    // A walkable area far larger than any picture the renderer can make: the grid keeps to what
    // can be drawn rather than failing.
    validator->drawWalkableArea(rectList(0, 0, 1e6, 16), 1);
    buildNow();
    EXPECT_EQ(finder->map().width(), BitmapData::kMaxSide);
    EXPECT_EQ(finder->map().height(), 2);
    EXPECT_NE(finder->map().tileAt(BitmapData::kMaxSide - 1, 1), nullptr);
}

}  // namespace
}  // namespace kalvo

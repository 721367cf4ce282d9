// The room's path mediator in a room context with its room model and a room view: the validator
// and the grid kept in step with the walkable area and the containers, destinations checked
// through the call interface, the snapshot hiding, and the developer displays on screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/bridges/CoreTypeBridges.h"
#include "module/world2/PathFindingSupport.h"
#include "module/world2/World2Fixture.h"
#include "module/world2/pathfinding/PathFindingTypeBridges.h"
#include "module/world2/pathfinding/controller/World2PathMediator.h"
#include "module/world2/pathfinding/view/PathFinderMangerTileBased.h"
#include "module/world2/pathfinding/view/World2ClickValidator.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "runtime/context/Contexts.h"

namespace kalvo {
namespace {

using testing::containerAt;
using testing::p2d;
using testing::pointList;
using testing::rectList;
using testing::TestRoomView;

constexpr const char* kRoomContext = "com.kalvo.world::Room1-7";

// The room view member "Mediator" until the real one lands: it only shows the view.
class TestViewMember : public Mediator {
public:
    explicit TestViewMember(std::shared_ptr<TestRoomView> view)
        : Mediator(Value(std::static_pointer_cast<Object>(view))) {}
    Text getMediatorName() const override { return Text("Mediator"); }
    void initialize() override {}
    void dispose() override {}
};

class PathMediatorTest : public testing::World2Test {
protected:
    PathMediatorTest() {
        registerPathFindingTypeBridges(TypeBridges::of(client.runtime()));
        stage->setColor(0x000000);
        stage->addChild(view);
        roomFacade->registerMediator(std::make_shared<TestViewMember>(view));
        // The floor's corners lie off the diagonal through (1, 1), which the vertex tests look along.
        room->setWalkableArea(rectList(10, 12, 200, 198));
        blocker = containerAt(100, 100, rectList(0, 0, 50, 50));
        blocker->setUid(Text("b1"));
        flat = containerAt(20, 150, pointList({{0, 0}, {10, 10}}));
        flat->setUid(Text("f1"));
        objects = std::make_shared<ArrayCollection>();
        objects->addItem(Value(std::static_pointer_cast<Object>(blocker)));
        objects->addItem(Value(std::static_pointer_cast<Object>(flat)));
        room->setObjects(objects);
    }
    ~PathMediatorTest() override {
        if (mediator) roomFacade->removeMediator(Text(World2PathMediator::NAME));
    }

    void start() {
        mediator = std::make_shared<World2PathMediator>();
        roomFacade->registerMediator(mediator);
        finder = PathFinderMangerTileBased::getInstance();
    }
    IPathMediator& calls() {
        if (!stub) stub = std::make_unique<IPathMediator::Stub>(Contexts::get(kRoomContext));
        return *stub;
    }
    bool walkable(double x, double y) { return mediator->clickValidator()->hitTester(view->localToGlobal({x, y})); }
    void add(const std::shared_ptr<World2ObjectContainerImpl>& c) {
        objects->addItem(Value(std::static_pointer_cast<Object>(c)));
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>(240, 240);
    std::shared_ptr<TestRoomView> view = TestRoomView::make();
    std::shared_ptr<World2ObjectContainerImpl> blocker;
    std::shared_ptr<World2ObjectContainerImpl> flat;
    std::shared_ptr<ArrayCollection> objects;
    std::shared_ptr<World2PathMediator> mediator;
    std::shared_ptr<PathFinderMangerTileBased> finder;
    std::unique_ptr<IPathMediator::Stub> stub;
};

TEST_F(PathMediatorTest, InitializeFillsTheLayersAndAsksForOneBuild) {
    start();
    EXPECT_EQ(mediator->getMediatorName(), "PathMediator");
    const auto& validator = mediator->clickValidator();
    EXPECT_EQ(validator->parent(), view->validation());
    EXPECT_EQ(finder->parent(), view->avatarBackground());
    EXPECT_EQ(finder->clickValidator(), validator);
    // The container of two footprint points gets no knock-out.
    ASSERT_EQ(validator->knockOuts().size(), 1u);
    EXPECT_EQ(validator->knockOuts()[0].container, blocker);
    EXPECT_FALSE(validator->editingAttached());
    EXPECT_TRUE(finder->dirty());
    EXPECT_EQ(calls().getPathToTargetPosition(p2d(20, 20), p2d(60, 20)), nullptr);  // before the first build
    stage->tick();
    EXPECT_EQ(finder->builds(), 1);
    auto result = calls().getPathToTargetPosition(p2d(20, 20), p2d(60, 20));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->hasFoundPath);
    EXPECT_EQ(result->path.size(), 2u);
    EXPECT_TRUE(calls().hitTestContainer(containerAt(30, 30, rectList(0, 0, 20, 20))));
    EXPECT_FALSE(calls().hitTestContainer(containerAt(90, 90, rectList(0, 0, 20, 20))));
    EXPECT_TRUE(calls().hitTestContainer(blocker));
}

TEST_F(PathMediatorTest, ARoomShownInItsEditStateDrawsTheEditingOverlay) {
    room->setIsReplacing(true);
    start();
    EXPECT_TRUE(mediator->clickValidator()->editingAttached());
    mediator->hideEditing();
    EXPECT_FALSE(mediator->clickValidator()->editingAttached());
    mediator->showEditing();
    EXPECT_TRUE(mediator->clickValidator()->editingAttached());
}

TEST_F(PathMediatorTest, ContainerChangesGiveOneBuildAtTheNextRenderEvent) {
    start();
    stage->tick();
    const int before = finder->builds();
    auto second = containerAt(30, 30, rectList(0, 0, 16, 16));
    second->setUid(Text("s1"));
    auto third = containerAt(160, 30, rectList(0, 0, 16, 16));
    third->setUid(Text("t1"));
    add(second);
    add(third);
    EXPECT_FALSE(walkable(35, 35));
    EXPECT_FALSE(walkable(165, 35));
    EXPECT_EQ(finder->builds(), before);
    stage->tick();
    stage->tick();
    EXPECT_EQ(finder->builds(), before + 1);
    EXPECT_EQ(finder->map().tileAt(4, 4), nullptr);

    objects->removeItemAt(objects->length() - 1);
    EXPECT_TRUE(walkable(165, 35));
    stage->tick();
    EXPECT_EQ(finder->builds(), before + 2);
    EXPECT_NE(finder->map().tileAt(20, 4), nullptr);

    // Replacing an item is not an addition or a removal: it changes nothing here.
    objects->setItemAt(Value(std::static_pointer_cast<Object>(third)), objects->length() - 1);
    EXPECT_FALSE(finder->dirty());
    EXPECT_TRUE(walkable(165, 35));
}

TEST_F(PathMediatorTest, AFootprintChangeRedrawsTheKnockOutWithoutARebuild) {
    start();
    stage->tick();
    const int before = finder->builds();
    EXPECT_FALSE(walkable(110, 110));
    blocker->setBoundary(rectList(0, 0, 10, 10));
    EXPECT_TRUE(walkable(120, 120));
    EXPECT_FALSE(walkable(105, 105));
    EXPECT_FALSE(calls().hitTestContainer(containerAt(103, 105, rectList(0, 0, 4, 4))));
    EXPECT_TRUE(calls().hitTestContainer(containerAt(120, 120, rectList(0, 0, 4, 4))));
    EXPECT_FALSE(finder->dirty());
    stage->tick();
    EXPECT_EQ(finder->builds(), before);
    // The grid still has the old footprint's cells empty.
    EXPECT_EQ(finder->map().tileAt(15, 15), nullptr);

    // A container heard with too few points gets its knock-out once its footprint has 3.
    EXPECT_TRUE(walkable(25, 155));
    flat->setBoundary(rectList(0, 0, 10, 10));
    EXPECT_FALSE(walkable(25, 155));
    EXPECT_EQ(mediator->clickValidator()->knockOuts().size(), 2u);
    // Heard once: a second change still leaves one knock-out for it.
    flat->setBoundary(rectList(0, 0, 12, 12));
    EXPECT_EQ(mediator->clickValidator()->knockOuts().size(), 2u);
}

TEST_F(PathMediatorTest, WalkableAreaChangesRedrawAndRebuild) {
    start();
    stage->tick();
    const int before = finder->builds();
    EXPECT_FALSE(walkable(220, 100));
    // The list edited in place.
    const auto first = room->walkableArea();
    first->setItemAt(Value(std::static_pointer_cast<Object>(p2d(230, 12))), 1);
    first->setItemAt(Value(std::static_pointer_cast<Object>(p2d(230, 210))), 2);
    EXPECT_TRUE(walkable(220, 100));
    stage->tick();
    EXPECT_EQ(finder->builds(), before + 1);
    // The list replaced: the new one is drawn and heard, the old one no longer.
    room->setWalkableArea(rectList(10, 10, 50, 50));
    EXPECT_FALSE(walkable(100, 50));
    EXPECT_TRUE(walkable(30, 30));
    stage->tick();
    EXPECT_EQ(finder->builds(), before + 2);
    first->removeAll();
    EXPECT_FALSE(finder->dirty());
    room->walkableArea()->addItemAt(Value(std::static_pointer_cast<Object>(p2d(100, 10))), 1);
    EXPECT_TRUE(finder->dirty());
    // None as the new list draws nothing.
    room->setWalkableArea(nullptr);
    EXPECT_TRUE(walkable(30, 30));
}

TEST_F(PathMediatorTest, ValidateDestination) {
    // Panned and zoomed: the mediator converts room pixels through the view.
    view->setX(30);
    view->setY(-20);
    view->setScaleX(1.5);
    view->setScaleY(1.5);
    start();
    struct Case {
        const char* name;
        double fromX, fromY, toX, toY;
        bool answered;
        double x, y;
    };
    // The blocker covers (100, 100) to (150, 150); the floor is (10, 12) to (210, 210).
    const std::vector<Case> cases = {
        {"the second sample back is the first walkable one", 50, 125, 125, 125, true, 95, 125},
        {"the walkable sample nearest the destination, at worst the walker's own place", 98, 125, 148, 125, true, 98,
         125},
        {"a first walkable sample within 3 pixels makes no move", 90, 125, 102, 125, false, 0, 0},
        {"exactly 3 pixels is a move", 87, 125, 102, 125, true, 99, 125},
        {"a walker off the floor with no walkable sample between", 240, 125, 220, 125, false, 0, 0},
        {"a walker off the floor with a walkable sample between", 240, 125, 120, 125, true, 168, 125},
        {"a walkable destination from nowhere near", 500, 500, 50, 50, true, 50, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto to = p2d(c.toX, c.toY);
        auto answer = calls().validateDestination(p2d(c.fromX, c.fromY), to);
        if (!c.answered) {
            EXPECT_EQ(answer, nullptr);
            continue;
        }
        ASSERT_NE(answer, nullptr);
        EXPECT_NEAR(answer->x(), c.x, 1e-9);
        EXPECT_NEAR(answer->y(), c.y, 1e-9);
    }
    // A walkable destination comes back as the very same point.
    auto to = p2d(50, 50);
    EXPECT_EQ(calls().validateDestination(p2d(60, 60), to), to);
    EXPECT_EQ(calls().validateDestination(nullptr, p2d(120, 120)), nullptr);
}

TEST_F(PathMediatorTest, SnapshotsHideTheValidatorAndRestoreIt) {
    start();
    const auto& validator = mediator->clickValidator();
    // Nothing saved yet: nothing to give back.
    roomFacade->dispatchEvent(std::make_shared<Event>(Text("showVideoContent")));
    EXPECT_EQ(validator->alpha(), 0);
    EXPECT_TRUE(std::isnan(mediator->origAlpha()));
    mediator->showBoundaries();
    EXPECT_EQ(validator->alpha(), 1);
    roomFacade->dispatchEvent(std::make_shared<Event>(Text("hideVideoContent")));
    EXPECT_EQ(validator->alpha(), 0);
    EXPECT_EQ(mediator->origAlpha(), 1);
    // Click tests go on while it is hidden.
    EXPECT_FALSE(walkable(120, 120));
    EXPECT_TRUE(walkable(50, 50));
    roomFacade->dispatchEvent(std::make_shared<Event>(Text("showVideoContent")));
    EXPECT_EQ(validator->alpha(), 1);
}

TEST_F(PathMediatorTest, DisposeLetsGoOfTheRoom) {
    start();
    auto validator = mediator->clickValidator();
    stage->tick();
    roomFacade->removeMediator(Text(World2PathMediator::NAME));
    mediator.reset();
    EXPECT_EQ(validator->parent(), nullptr);
    EXPECT_TRUE(validator->knockOuts().empty());
    // Nothing is heard any more: changes of the room reach no one and ask for no build.
    add(containerAt(30, 30, rectList(0, 0, 16, 16)));
    blocker->setBoundary(rectList(0, 0, 5, 5));
    room->walkableArea()->removeAll();
    roomFacade->dispatchEvent(std::make_shared<Event>(Text("hideVideoContent")));
    EXPECT_FALSE(PathFinderMangerTileBased::getInstance()->dirty());
    // The path finder keeps its validator until the next room sets its own.
    EXPECT_EQ(PathFinderMangerTileBased::getInstance()->clickValidator(), validator);
}

// What the developer displays show on screen: the walkable polygon with the knock-out cleared
// out of it, and the raw path in yellow, 2 pixels wide, from cell corner to cell corner.
TEST_F(PathMediatorTest, DeveloperDisplaysOnScreen) {
    start();
    stage->tick();
    mediator->showBoundaries();
    mediator->showGraph();
    // Cells (5, 4) to (11, 4): the raw path runs along y = 32 from x = 88 back to x = 40.
    auto result = calls().getPathToTargetPosition(p2d(44, 36), p2d(92, 36));
    ASSERT_NE(result, nullptr);
    Renderer renderer;
    auto shot = renderer.snapshot(*stage);
    struct Pixel {
        const char* name;
        int x, y;
        uint32_t rgb;
    };
    const std::vector<Pixel> pixels = {
        {"the walkable polygon", 50, 150, KnockOut::kFillColor},
        {"just inside its corner", 10, 12, KnockOut::kFillColor},
        {"off the walkable area", 5, 5, 0x000000},
        {"beyond its far edge", 210, 100, 0x000000},
        {"inside the knock-out", 125, 125, 0x000000},
        {"just inside the knock-out", 100, 100, 0x000000},
        {"just outside the knock-out", 99, 99, KnockOut::kFillColor},
        {"the path, upper pixel row", 60, 31, PathFinderMangerTileBased::kPathColor},
        {"the path, lower pixel row", 60, 32, PathFinderMangerTileBased::kPathColor},
        {"the path just before its goal corner", 87, 32, PathFinderMangerTileBased::kPathColor},
        {"the path at its start corner", 40, 31, PathFinderMangerTileBased::kPathColor},
        {"above the path", 60, 30, KnockOut::kFillColor},
        {"below the path", 60, 33, KnockOut::kFillColor},
        {"beyond the path's start", 36, 32, KnockOut::kFillColor},
    };
    for (const auto& p : pixels) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(shot->getPixel(p.x, p.y), p.rgb);
    }
    // Both displays off: nothing of either shows.
    mediator->hideBoundaries();
    mediator->hideGraph();
    auto hidden = renderer.snapshot(*stage);
    for (const auto& p : pixels) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(hidden->getPixel(p.x, p.y), 0x000000u);
    }
}

}  // namespace
}  // namespace kalvo

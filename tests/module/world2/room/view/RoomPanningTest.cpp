// The room view's panning and zoom members in a room context whose "Mediator" shows a real room
// container three holders deep on a 1000 x 600 screen area: the pan limits, the deferred pan of
// a walk, the drag on a manual clock, the one published view port, the wheel, the pinch and the
// first view.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "core/features/FeatureHost.h"
#include "core/user/ViewPort.h"
#include "domain/DomainTypeBridges.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/RoomItemInterfaces.h"
#include "module/builtin/BusMediator.h"
#include "module/world2/World2Fixture.h"
#include "module/world2/room/controller/World2RoomPanningMediator.h"
#include "module/world2/room/controller/World2RoomZoomMediator.h"
#include "module/world2/room/events/TileEvent.h"
#include "module/world2/room/view/BgSizeCalculator.h"
#include "module/world2/room/view/World2RoomContainer.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TransformGestureEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/managers/CursorManager.h"
#include "platform/ui/managers/SystemManager.h"
#include "runtime/context/Contexts.h"

namespace kalvo {
namespace {

constexpr int32_t kOwnId = 1001;
constexpr const char* kRoomContext = "com.kalvo.world::Room1-7";

std::shared_ptr<P2D> p2d(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

struct Published {
    double x, y, scaleX, scaleY;
};

// The signed-on user as the panning sees it: every assignment of the view port is kept.
class RecordingUserData : public Recording<IUserData> {
public:
    int32_t profileId() override { return kOwnId; }
    std::shared_ptr<ViewPort> viewport() override { return viewport_; }
    void setViewport(std::shared_ptr<ViewPort> v) override {
        viewport_ = v;
        instances.insert(v.get());
        published.push_back({v->x(), v->y(), v->scaleX(), v->scaleY()});
    }
    std::vector<Published> published;
    std::set<const ViewPort*> instances;

private:
    std::shared_ptr<ViewPort> viewport_;
};

class UserHost : public testing::LambdaMediator, public Recording<IUserHost> {
public:
    explicit UserHost(std::shared_ptr<RecordingUserData> user)
        : LambdaMediator(Text("UserHost"), {&IUserHost::desc}), user_(std::move(user)) {}
    std::shared_ptr<IUserData> authUser() override { return user_; }

private:
    std::shared_ptr<RecordingUserData> user_;
};

// The room view member "Mediator" until the real one lands: it only shows the room container.
class HolderMediator : public Mediator {
public:
    explicit HolderMediator(std::shared_ptr<World2RoomContainer> view)
        : Mediator(Value(std::static_pointer_cast<Object>(view))) {}
    Text getMediatorName() const override { return Text("Mediator"); }
    void initialize() override {}
    void dispose() override {}
};

std::shared_ptr<UIComponent> area(double w, double h) {
    auto c = std::make_shared<UIComponent>();
    c->setWidth(w);
    c->setHeight(h);
    return c;
}

class RoomPanningTest : public testing::World2Test {
protected:
    RoomPanningTest() : World2Test(7) {
        // Desktop input unless a test asks for touch.
        features::disable(features::mobile);
        systemManager = platform::SystemManager::create(stage);
        client.context(contexts::User, std::make_shared<UserHost>(user));
        client.context(contexts::WorldBus, std::make_shared<BusMediator>());
        room->setIsrn(Text("1-3100-0"));
        room->setW(2000);
        room->setH(1000);
        roomFacade->registerMediator(std::make_shared<HolderMediator>(container));
        clicks = container->addEventListener(Text(MouseEvent::CLICK), [this](Event&) { ++clicksHeard; });
    }
    ~RoomPanningTest() override {
        if (zoom) roomFacade->removeMediator(Text(World2RoomZoomMediator::NAME));
        if (panning) roomFacade->removeMediator(Text(World2RoomPanningMediator::NAME));
        features::disable(features::mobile);
    }

    // The screen area, the resize target and the holder, with the container inside.
    void show() {
        stage->addChild(viewArea);
        viewArea->addChild(resizeTarget);
        resizeTarget->addChild(holder);
        holder->addChild(container);
        platform::LayoutManager::getInstance().validateNow();
        // The tiles: one picture the size of the room, so presses land on the room.
        auto tile = std::make_shared<Shape>();
        tile->graphics().beginFill(0x336699);
        tile->graphics().drawRect(0, 0, room->w() > 0 ? room->w() : 2000, room->h() > 0 ? room->h() : 1000);
        container->roomBackground()->addChild(tile);
    }
    void startPanning() {
        panning = std::make_shared<World2RoomPanningMediator>();
        roomFacade->registerMediator(panning);
    }
    void startZoom() {
        zoom = std::make_shared<World2RoomZoomMediator>();
        roomFacade->registerMediator(zoom);
    }
    void place(double x, double y) {
        container->setX(x);
        container->setY(y);
    }
    void expectAt(double x, double y) {
        EXPECT_DOUBLE_EQ(container->x(), x);
        EXPECT_DOUBLE_EQ(container->y(), y);
    }
    void ownAvatarAt(double x, double y) {
        auto avatar = std::make_shared<World2Avatar>();
        avatar->setScreenPosition(p2d(x, y));
        auto byId = makeObject();
        byId->set(Text("Avatar" + std::to_string(kOwnId)), Value(std::static_pointer_cast<Object>(avatar)));
        room->setAvatarsById(byId);
    }
    void bus(const char* call, std::vector<Value> args) { Contexts::get(contexts::WorldBus)->call(call, args); }

    EventLoop* loop = &client.loop();
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(1000, 600);
    std::shared_ptr<platform::SystemManager> systemManager;
    std::shared_ptr<RecordingUserData> user = std::make_shared<RecordingUserData>();
    std::shared_ptr<UIComponent> viewArea = area(1000, 600);
    std::shared_ptr<UIComponent> resizeTarget = area(1000, 600);
    std::shared_ptr<UIComponent> holder = area(1000, 600);
    std::shared_ptr<World2RoomContainer> container = std::make_shared<World2RoomContainer>();
    std::shared_ptr<World2RoomPanningMediator> panning;
    std::shared_ptr<World2RoomZoomMediator> zoom;
    Subscription clicks;
    int clicksHeard = 0;
};

// The first avatar call of a room whose size is known jumps when the avatar is near an edge or
// the room is not complete; a narrower room is centred.
TEST_F(RoomPanningTest, TheFirstAvatarCallJumpsToTheLimitsOfThePan) {
    struct Case {
        const char* name;
        uint32_t w, h;
        double avatarX, avatarY;
        bool complete;
        double x, y;  // where the container ends up
    };
    const Case cases[] = {
        {"right edge fits the view", 2000, 1000, 1500, 800, false, -1000, -400},
        {"top left stops at 0", 2000, 1000, 600, 300, false, -100, 0},
        {"narrower room is centred", 800, 1000, 400, 800, false, 100, -400},
        {"lower room is centred", 2000, 500, 1500, 100, false, -1000, 50},
        {"complete room, avatar near the left edge", 2000, 1000, 100, 300, true, 0, 0},
        {"complete room, avatar in the middle: nothing moves", 2000, 1000, 500, 300, true, -7, -7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        room->setW(c.w);
        room->setH(c.h);
        if (c.complete) room->setRoomComplete(true);
        show();
        startPanning();
        place(-7, -7);
        user->published.clear();
        bus("playerMoved", {Value(std::static_pointer_cast<Object>(p2d(c.avatarX, c.avatarY)))});
        expectAt(c.x, c.y);
        EXPECT_TRUE(panning->panAvatarInitialized());
        EXPECT_EQ(user->published.size(), c.x == -7 ? 0u : 1u);
        EXPECT_FALSE(panning->isPanAnimating());
        roomFacade->removeMediator(Text(World2RoomPanningMediator::NAME));
        panning.reset();
    }
}

TEST_F(RoomPanningTest, StepsOnlyCheckAndThePanFollowsAtTheEndOfTheWalk) {
    show();
    startPanning();
    bus("playerMoved", {Value(std::static_pointer_cast<Object>(p2d(600, 300)))});
    expectAt(-100, 0);
    // A step far to the right: the view is not aimed at it, so the walk's end pans.
    bus("playerMoved", {Value(std::static_pointer_cast<Object>(p2d(1500, 800)))});
    expectAt(-100, 0);
    EXPECT_TRUE(panning->centerOnMovementFinished());
    user->published.clear();
    bus("movementFinished", {Value(std::static_pointer_cast<Object>(p2d(1500, 800))), Value(false)});
    EXPECT_FALSE(panning->centerOnMovementFinished());
    EXPECT_TRUE(panning->isPanAnimating());
    EXPECT_FALSE(container->areRewardAnimationsActive());
    // Half the time, quartic ease-out: 1 - 0.5^4 of the way.
    loop->advance(800);
    EXPECT_NEAR(container->x(), -100 - 900 * 0.9375, 30);
    loop->advance(900);
    expectAt(-1000, -400);
    EXPECT_FALSE(panning->isPanAnimating());
    EXPECT_TRUE(container->areRewardAnimationsActive());
    // Every step published the one view port; the last is where the pan ended.
    ASSERT_GT(user->published.size(), 5u);
    EXPECT_EQ(user->instances.size(), 1u);
    EXPECT_EQ(user->published.back().x, -1000);
    EXPECT_EQ(user->published.back().y, -400);
    EXPECT_EQ(user->published.back().scaleX, 1);
    // A walk's end that finds nothing due does nothing.
    const auto before = user->published.size();
    bus("movementFinished", {Value(std::static_pointer_cast<Object>(p2d(1500, 800))), Value(false)});
    EXPECT_EQ(user->published.size(), before);
}

TEST_F(RoomPanningTest, ARoomWithoutSizeLearnsItFromTheTilesOfItsOwnId) {
    room->setW(0);
    room->setH(700);
    show();
    startPanning();
    EXPECT_EQ(room->h(), 0u);
    EXPECT_FALSE(panning->panBackInitialized());
    auto notice = [&](const char* isrn, double x, double y, double w, double h) {
        roomFacade->dispatchEvent(std::make_shared<TileEvent>(Text(TileEvent::TILE_ADDED), x, y, w, h, Text(isrn)));
    };
    notice("1-9999-0", 0, 0, 5000, 5000);  // another room's tile: no size, yet a re-centre
    EXPECT_EQ(room->w(), 0u);
    EXPECT_TRUE(panning->panBackInitialized());
    notice("1-3100-0", 0, 0, 1200, 900);
    notice("1-3100-0", 1200, 0, 800.7, 1000.2);
    EXPECT_EQ(room->w(), 2000u);
    EXPECT_EQ(room->h(), 1000u);
    // Re-centred on the middle of the room, as after a resize: (1000, 500) aims at (-500, -122).
    expectAt(-500, -122);
}

TEST_F(RoomPanningTest, AResizeOfTheHolderRecentresOnTheOwnAvatarAndAZoomMemberTakesTheFirstView) {
    ownAvatarAt(1500, 800);
    show();
    startPanning();
    // No zoom member: attaching re-centres on the own avatar at once.
    expectAt(-1000, -400);
    place(0, 0);
    resizeTarget->setActualSize(900, 500);
    expectAt(-1000, -400);

    // With the zoom member there before the container is placed, only the zoom sets the view.
    roomFacade->removeMediator(Text(World2RoomPanningMediator::NAME));
    holder->removeChild(container);
    auto late = std::make_shared<World2RoomContainer>();
    roomFacade->removeMediator(Text("Mediator"));
    roomFacade->registerMediator(std::make_shared<HolderMediator>(late));
    panning = std::make_shared<World2RoomPanningMediator>();
    roomFacade->registerMediator(panning);
    zoom = std::make_shared<World2RoomZoomMediator>();
    roomFacade->registerMediator(zoom);
    EXPECT_FALSE(zoom->attached());
    holder->addChild(late);
    platform::LayoutManager::getInstance().validateNow();
    EXPECT_TRUE(zoom->attached());
    // The public room's first view: zoom 1.5 about the room's centre.
    EXPECT_DOUBLE_EQ(late->x(), (1000 - 2000 * 1.5) / 2);
    EXPECT_DOUBLE_EQ(late->y(), (600 - 1000 * 1.5) / 2);
    EXPECT_EQ(late->scaleX(), 1.5);
}

// Synthetic mouse on the manual clock, pressing on the room at (500, 300).
TEST_F(RoomPanningTest, AShortPressIsAClickALongOneDragsAndTheEndingClickIsSwallowed) {
    struct Case {
        const char* name;
        int holdMs;
        std::vector<Point> moves;  // with the button down, after the hold
        Point release;
        double x, y;        // the container after the release
        int published;      // view ports published by the drag
        bool clickReaches;  // the click that ends the press
    };
    const Case cases[] = {
        {"released before 150 ms: a click", 100, {}, {500, 300}, 0, 0, 0, true},
        {"held still: a drag all the same", 200, {}, {500, 300}, 0, 0, 0, false},
        {"each move publishes", 200, {{450, 280}, {400, 250}}, {400, 250}, -100, -50, 2, false},
        {"the end clamps left and up", 200, {{-2500, -2000}}, {-2500, -2000}, -1900, -900, 1, false},
        // The upper bounds are the view's, W - 100 and H - 200.
        {"the end clamps right and down", 200, {{1990, 990}}, {1990, 990}, 900, 400, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show();
        startPanning();
        place(0, 0);
        user->published.clear();
        clicksHeard = 0;
        stage->mouseDown(500, 300, 0);
        EXPECT_TRUE(panning->mouseIsDown());
        loop->advance(c.holdMs);
        EXPECT_EQ(panning->dragged(), c.holdMs >= World2RoomPanningMediator::DRAG_WAITING_MS);
        EXPECT_EQ(panning->cursorId() != -1, c.holdMs >= World2RoomPanningMediator::DRAG_WAITING_MS);
        for (const auto& m : c.moves) stage->mouseMove(m.x, m.y);
        EXPECT_EQ(int(user->published.size()), c.published);
        if (!c.moves.empty()) {
            EXPECT_TRUE(panning->centerOnMovementStart());
            EXPECT_TRUE(panning->centerOnMovementFinished());
        }
        stage->mouseUp(c.release.x, c.release.y, c.holdMs + 10);
        expectAt(c.x, c.y);
        EXPECT_EQ(clicksHeard, c.clickReaches ? 1 : 0);
        EXPECT_FALSE(panning->dragged());
        EXPECT_FALSE(panning->mouseIsDown());
        EXPECT_EQ(panning->cursorId(), -1);
        EXPECT_EQ(systemManager->cursorManager().currentCursorID(), CursorManager::NO_CURSOR);
        // The clamped end is not published.
        EXPECT_EQ(int(user->published.size()), c.published);
        // The next click on the room is an ordinary one.
        const Point onRoom = container->localToGlobal({10, 10});
        stage->mouseDown(onRoom.x, onRoom.y, 5000);
        stage->mouseUp(onRoom.x, onRoom.y, 5050);
        EXPECT_EQ(clicksHeard, c.clickReaches ? 2 : 1);
        roomFacade->removeMediator(Text(World2RoomPanningMediator::NAME));
        panning.reset();
        loop->advance(1000);
    }
}

TEST_F(RoomPanningTest, AMoveWithoutTheButtonOrClearingCanMoveEndsTheDrag) {
    show();
    startPanning();
    place(0, 0);
    stage->mouseDown(500, 300, 0);
    loop->advance(200);
    stage->mouseMove(450, 300);
    EXPECT_TRUE(panning->dragging());
    // The button was let go where the stage did not see it.
    auto buttonless = std::make_shared<MouseEvent>(Text(MouseEvent::MOUSE_MOVE));
    stage->dispatchEvent(buttonless);
    EXPECT_FALSE(panning->dragging());
    EXPECT_FALSE(panning->dragged());
    stage->mouseMove(300, 300);
    expectAt(-50, 0);  // no longer follows
    // The click that ends the press goes through, and so do the next ones.
    stage->mouseUp(300, 300, 300);
    EXPECT_EQ(clicksHeard, 1);
    stage->mouseDown(300, 300, 1000);
    stage->mouseUp(300, 300, 1050);
    EXPECT_EQ(clicksHeard, 2);

    // Clearing canMove during a drag ends it; presses while it is clear start nothing.
    stage->mouseDown(500, 300, 2000);
    loop->advance(200);
    stage->mouseMove(480, 300);
    panning->setCanMove(false);
    EXPECT_FALSE(panning->dragging());
    EXPECT_FALSE(panning->mouseIsDown());
    stage->mouseMove(400, 300);
    expectAt(-70, 0);
    stage->mouseUp(400, 300, 2500);
    stage->mouseDown(500, 300, 3000);
    EXPECT_FALSE(panning->mouseIsDown());
    loop->advance(200);
    EXPECT_FALSE(panning->dragged());
    stage->mouseUp(500, 300, 3300);
}

// Off the room, the stage itself is what the pointer is over: the press ends there too.
TEST_F(RoomPanningTest, AReleaseOverTheBareStageEndsThePressBeforeItBecomesADrag) {
    show();
    startPanning();
    place(600, 0);
    ASSERT_EQ(stage->hitTarget(100, 300).get(), stage.get());
    stage->mouseDown(700, 300, 0);
    stage->mouseMove(100, 300);
    stage->mouseUp(100, 300, 100);
    EXPECT_FALSE(panning->mouseIsDown());
    loop->advance(200);
    EXPECT_FALSE(panning->dragged());
    EXPECT_EQ(panning->cursorId(), -1);
    stage->mouseMove(300, 300);
    expectAt(600, 0);
}

// A display that takes clicks of its own, such as a video part.
class ClickableDisplay : public Sprite, public IInteractive {};

TEST_F(RoomPanningTest, APressOnAClickableRoomDisplayStaysInTheRoomYetStartsTheDragTimer) {
    show();
    startPanning();
    place(0, 0);
    auto clickable = std::make_shared<ClickableDisplay>();
    clickable->graphics().beginFill(0xFF0000);
    clickable->graphics().drawRect(100, 100, 100, 100);
    container->layer(World2RoomContainer::ROOM_OVERLAY)->addChild(clickable);
    int heardBeyond = 0;
    auto beyond = holder->addEventListener(Text(MouseEvent::MOUSE_DOWN), [&](Event&) { ++heardBeyond; });
    struct Case {
        Point at;
        int beyond;
    };
    for (const Case& c : {Case{{150, 150}, 0}, Case{{500, 300}, 1}}) {
        SCOPED_TRACE(c.at.x);
        heardBeyond = 0;
        stage->mouseDown(c.at.x, c.at.y, 0);
        EXPECT_EQ(heardBeyond, c.beyond);
        EXPECT_TRUE(panning->mouseIsDown());
        loop->advance(200);
        EXPECT_TRUE(panning->dragged());
        stage->mouseUp(c.at.x, c.at.y, 300);
    }
}

TEST_F(RoomPanningTest, DisposalWithdrawsTheBusInterestsAndTheStageListeners) {
    show();
    startPanning();
    place(0, 0);
    roomFacade->removeMediator(Text(World2RoomPanningMediator::NAME));
    user->published.clear();
    bus("playerMoved", {Value(std::static_pointer_cast<Object>(p2d(1500, 800)))});
    expectAt(0, 0);
    stage->mouseDown(500, 300, 0);
    loop->advance(200);
    stage->mouseMove(400, 300);
    stage->mouseUp(400, 300, 300);
    expectAt(0, 0);
    EXPECT_TRUE(user->published.empty());
    panning.reset();
}

// The pointer at (300, 200) on screen; the room point under it stays there.
TEST_F(RoomPanningTest, TheWheelZoomsAboutThePointerWithinItsLimits) {
    struct Case {
        double start;
        int delta;
        double zoom;
        bool publishes;
    };
    const Case cases[] = {
        {2.5, 1, 2.5, false},
        {0.6, -3, 0.5, true},
        {1, 2, 1.2, true},
        {2.4, 3, 2.5, true},
    };
    room->setIsrn(Text("0-1001-0"));
    show();
    startPanning();
    startZoom();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        container->setScaleX(c.start);
        container->setScaleY(c.start);
        place(-130, -70);
        const Point before = container->globalToLocal({300, 200});
        user->published.clear();
        stage->mouseWheel(300, 200, c.delta);
        EXPECT_NEAR(container->scaleX(), c.zoom, 1e-12);
        EXPECT_EQ(container->scaleY(), container->scaleX());
        EXPECT_EQ(user->published.size(), c.publishes ? 1u : 0u);
        const Point after = container->globalToLocal({300, 200});
        EXPECT_NEAR(after.x, before.x, 1e-9);
        EXPECT_NEAR(after.y, before.y, 1e-9);
        if (c.publishes && !user->published.empty()) {
            EXPECT_NEAR(user->published.back().scaleX, c.zoom, 1e-12);
        }
    }
}

TEST_F(RoomPanningTest, APinchScalesByItsLargerGrowthOrItsSmallerShrinkAndStopsPanning) {
    struct Case {
        double scaleX, scaleY, factor;
    };
    const Case cases[] = {{1.2, 1.1, 1.2}, {0.9, 0.95, 0.9}, {1.1, 0.9, 1.1}, {1, 1, 1}};
    features::enable(features::mobile);
    room->setIsrn(Text("0-1001-0"));
    show();
    startPanning();
    startZoom();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scaleX);
        container->setScaleX(1);
        container->setScaleY(1);
        place(0, 0);
        user->published.clear();
        dispatchGestureZoom(*stage, 400, 300, Text(GesturePhase::BEGIN), 1, 1);
        EXPECT_FALSE(panning->canMove());
        const Point before = container->globalToLocal({400, 300});
        dispatchGestureZoom(*stage, 400, 300, Text(GesturePhase::UPDATE), c.scaleX, c.scaleY);
        EXPECT_NEAR(container->scaleX(), c.factor, 1e-12);
        EXPECT_EQ(user->published.size(), c.factor == 1 ? 0u : 1u);
        const Point after = container->globalToLocal({400, 300});
        EXPECT_NEAR(after.x, before.x, 1e-9);
        // No pans while the fingers are down.
        bus("playerMoved", {Value(std::static_pointer_cast<Object>(p2d(1500, 800)))});
        EXPECT_NEAR(container->scaleX(), c.factor, 1e-12);
        dispatchGestureZoom(*stage, 400, 300, Text(GesturePhase::END), 1, 1);
        EXPECT_TRUE(panning->canMove());
    }
    // With "mobile" the wheel does nothing.
    stage->mouseWheel(400, 300, 3);
    EXPECT_EQ(container->scaleX(), 1);
}

TEST_F(RoomPanningTest, TheFirstViewIsZoomOneInUserRoomsElseOneAndAHalfCentredOnTheAvatarWhenOutside) {
    struct Case {
        const char* isrn;
        uint32_t w, h;
        bool withPosition;
        double dx, dy;
        double x, y, zoom;
    };
    const Case cases[] = {
        {"0-1001-0", 2000, 1000, true, 1000, 500, -500, -200, 1},
        {"1-3100-0", 2000, 1000, true, 1000, 500, -1000, -450, 1.5},
        // The avatar would appear at (1850, 900): the view centres on it.
        {"1-3100-0", 2000, 1000, true, 1900, 900, 500 - 2850, 300 - 1350, 1.5},
        {"0-1001-0", 2000, 1000, true, -10, 500, 510, -200, 1},
        // No size yet: the room's origin sits at the middle of the view.
        {"0-1001-0", 0, 0, false, 0, 0, 500, 300, 1},
        {"1-3100-0", 0, 0, true, 0, 0, 500, 300, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.isrn) + " " + std::to_string(c.dx));
        room->setIsrn(Text(c.isrn));
        room->setW(c.w);
        room->setH(c.h);
        room->setDefaultAvatarPosition(c.withPosition ? p2d(c.dx, c.dy) : nullptr);
        show();
        startPanning();
        user->published.clear();
        startZoom();
        expectAt(c.x, c.y);
        EXPECT_EQ(container->scaleX(), c.zoom);
        EXPECT_EQ(container->scaleY(), c.zoom);
        ASSERT_EQ(user->published.size(), 1u);
        EXPECT_EQ(user->published[0].scaleX, c.zoom);
        EXPECT_EQ(user->published[0].x, c.x);
        roomFacade->removeMediator(Text(World2RoomZoomMediator::NAME));
        roomFacade->removeMediator(Text(World2RoomPanningMediator::NAME));
        zoom.reset();
        panning.reset();
    }
}

// Zoomed in, pans scale the avatar and the room; the drag clamp keeps the view's bounds.
TEST_F(RoomPanningTest, PansAndTheDragClampFollowTheZoom) {
    room->setIsrn(Text("1-3100-0"));
    show();
    startPanning();
    container->setScaleX(2);
    container->setScaleY(2);
    // The avatar at room (750, 400) is at (1500, 800) in zoomed pixels: room 4000 x 2000.
    bus("playerMoved", {Value(std::static_pointer_cast<Object>(p2d(750, 400)))});
    expectAt(-1000, -422);
    stage->mouseDown(500, 300, 0);
    loop->advance(200);
    stage->mouseMove(2500, 1500);
    stage->mouseUp(2500, 1500, 300);
    expectAt(900, 400);
    stage->mouseDown(1000, 500, 1000);
    loop->advance(200);
    stage->mouseMove(-4000, -3000);
    stage->mouseUp(-4000, -3000, 1300);
    expectAt(-4000 + 100, -2000 + 100);
}

TEST(BgSizeCalculatorTest, TheSizeCoversEveryTileFromTheOrigin) {
    struct Case {
        const char* name;
        std::vector<std::array<double, 4>> tiles;
        double w, h;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"none", {}, 0, 0},
        {"one", {{0, 0, 600, 400}}, 600, 400},
        {"side by side", {{0, 0, 600, 400}, {600, 0, 600, 400}}, 1200, 400},
        {"apart and out of order", {{1000, 800, 100, 50}, {0, 0, 10, 10}}, 1100, 850},
        {"left of the origin", {{-300, -100, 200, 200}}, 0, 100},
        {"not a number counts 0", {{nan, 5, 10, nan}}, 10, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BgSizeCalculator calc;
        for (const auto& t : c.tiles) calc.addTile(t[0], t[1], t[2], t[3]);
        EXPECT_EQ(calc.getSize().x, 0);
        EXPECT_EQ(calc.getSize().width, c.w);
        EXPECT_EQ(calc.getSize().height, c.h);
    }
}

}  // namespace
}  // namespace kalvo

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "domain/room/AvatarInterfaces.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/World2Fixture.h"
#include "module/world2/avatar/ActionCreator.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
#include "module/world2/avatar/actions/AvatarActionIdle.h"
#include "module/world2/avatar/actions/AvatarActionStrategies.h"
#include "module/world2/avatar/actions/AvatarActionWalk.h"
#include "module/world2/avatar/actions/AvatarHeading.h"
#include "module/world2/avatar/controller/BaseAvatarMediator.h"
#include "module/world2/avatar/controller/World2OwnAvatarMediator.h"
#include "module/world2/avatar/view/AvatarMovementManager.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "module/world2/pathfinding/PathFinderResult.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"

namespace kalvo {
namespace {

using platform::EventLoop;
using platform::ManualClock;

std::shared_ptr<P2D> pt(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

template <class A = AvatarPositionAction>
std::shared_ptr<A> action(std::string_view type, int32_t seq, double x = 0, double y = 0) {
    auto a = std::make_shared<A>();
    a->setType(std::make_shared<AvatarActionType>(Text(type)));
    a->setSequenceId(seq);
    a->setPosition(pt(x, y));
    a->setAttitude(std::make_shared<Attitude>());
    return a;
}

// A path finder that answers a fixed path, and records what it was asked.
class FakePath : public Recording<IPathMediator> {
public:
    std::shared_ptr<P2D> validateDestination(std::shared_ptr<P2D>, std::shared_ptr<P2D> to) override { return to; }
    std::shared_ptr<PathFinderResult> getPathToTargetPosition(std::shared_ptr<P2D> from,
                                                              std::shared_ptr<P2D> to) override {
        asked.push_back({from->x(), from->y(), to->x(), to->y()});
        if (points.empty()) return nullptr;
        auto r = std::make_shared<PathFinderResult>();
        r->path = points;
        r->hasFoundPath = found;
        return r;
    }
    bool hitTestContainer(std::shared_ptr<IWorld2ObjectContainer>) override { return false; }

    std::vector<Point> points;
    bool found = true;
    std::vector<std::vector<double>> asked;
};

// The base view with a plain clip, so the strategies run as in a room.
class TestAvatarView : public BaseAvatarMediator {
public:
    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override {}
    void createMC() override {
        setAvatarMC(std::make_shared<BaseAvatarMC>(std::dynamic_pointer_cast<IDepthSortable>(avatar()), nullptr));
    }
};

class AvatarActionTest : public testing::World2Test {
protected:
    AvatarActionTest() : World2Test(5) {
        roomFacade->registerProxy(manager);
        avatar->setProfileId(Text("1001"));
        avatar->setType(Text("Avatar"));
        avatar->setParent(room);
        avatar->setScreenPosition(pt(100, 100));
        avatarFacade = client.facade().createContext(Text("com.kalvo.world.room1-7::Avatar1001"), Text(), {avatar});
        view->setAvatar(avatar);
        avatarFacade->registerMediator(view);
    }
    ~AvatarActionTest() override { view->dispose(); }

    void play(std::vector<std::shared_ptr<Object>> actions) {
        auto list = std::make_shared<ArrayCollection>();
        for (auto& a : actions) list->addItem(Value(a));
        avatar->applyActionQueue(list);
    }
    std::string currentType() const {
        return avatar->currentAction() ? avatar->currentAction()->type()->val().str() : std::string("none");
    }
    void frameAt(int64_t t) {
        clock->setNow(t);
        manager->onFrame(static_cast<double>(t));
    }

    ManualClock* clock = &client.clock();
    std::shared_ptr<AvatarMovementManager> manager = std::make_shared<AvatarMovementManager>();
    std::shared_ptr<World2AvatarImpl> avatar = std::make_shared<World2AvatarImpl>();
    std::shared_ptr<IContextFacade> avatarFacade;
    std::shared_ptr<TestAvatarView> view = std::make_shared<TestAvatarView>();
};

// Every action type gets its strategy by its text; a pet's step onto a seat is told apart by the
// action's class, the basket's two kinds lie with "sleep", and an unknown type gets none.
TEST_F(AvatarActionTest, TheTablePicksTheStrategyByTheTypesText) {
    struct Case {
        std::string_view type;
        bool avatarPreSit;
        std::string_view kind;
        std::string_view animation = {};  // what the strategy plays, for those that play one
    };
    const Case cases[] = {
        {"CANCELAT", false, "CancelAction"},
        {"DANCE", false, "AvatarActionDance", "dance"},
        {"IDLE", false, "AvatarActionIdle"},
        {"PRESIT", true, "AvatarActionPreSit"},
        {"PRESIT", false, "PetAvatarActionPreSit"},
        {"PET_CHAIR_SLEEP", false, "AvatarActionLie"},
        {"PET_CHAIR_LIE", false, "AvatarActionLie"},
        {"SIT", false, "AvatarActionSit"},
        {"PRELIE", false, "AvatarActionPreLie"},
        {"LIE", false, "AvatarActionLie"},
        {"WALK", false, "AvatarActionWalk"},
        {"WAVE", false, "AvatarActionWave", "wave"},
        {"STAND", false, "PetActionStand", "still"},
        {"SLEEP", false, "PetActionSleep", "lie"},  // a user's look has no "sleep": it lies
        {"PET_SIT", false, "PetActionPetSit", "sit"},
        {"PET_BEG", false, "PetActionPetBeg", "beg"},
        {"PET_EAT", false, "PetActionPetEat", "eat"},
        {"PET_JUMP", false, "PetActionPetJump", "jump"},
        {"PET_PLAYDEAD", false, "PetActionPetPlayDead", "playdead"},
        {"PET_LIE", false, "PetActionPetLie", "lie"},
        {"FLY", false, ""},
        {"walk", false, ""},
    };
    for (const Case& c : cases) {
        std::shared_ptr<IAvatarAction> a = c.avatarPreSit
                                               ? std::shared_ptr<IAvatarAction>(action<AvatarPreSitAction>(c.type, 1))
                                               : std::shared_ptr<IAvatarAction>(action(c.type, 1));
        auto s = AvatarActionStrategies::create(a, avatar, manager, nullptr, true);
        EXPECT_EQ(s ? s->kind() : std::string_view(), c.kind) << c.type;
        if (s) {
            EXPECT_EQ(s->action(), a);
        }
        if (s && !c.animation.empty()) {
            s->execute();
            EXPECT_EQ(avatar->actionDisplayData()->file().str(), c.animation) << c.type;
        }
    }
}

// A pet's saved look holds main, walk, eat, playdead, beg, jump and dance only: every action a
// pet is given shows one of those, so none asks for a file its look never stored.
TEST_F(AvatarActionTest, APetShowsOnlyTheAnimationsItsLookHolds) {
    auto pet = std::make_shared<World2PetAvatarImplImpl>();
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"STAND", "main"},
        {"SLEEP", "playdead"},
        {"PET_SIT", "beg"},
        {"PET_LIE", "playdead"},
        {"PET_CHAIR_SLEEP", "playdead"},
        {"PET_CHAIR_LIE", "playdead"},
        {"PRESIT", "main"},
        {"PET_BEG", "beg"},
        {"PET_EAT", "eat"},
        {"PET_JUMP", "jump"},
        {"PET_PLAYDEAD", "playdead"},
        {"DANCE", "dance"},
    };
    for (const auto& [type, file] : cases) {
        auto s = AvatarActionStrategies::create(action(type, 1), pet, manager, nullptr, false);
        ASSERT_TRUE(s) << type;
        s->execute();
        ASSERT_TRUE(pet->actionDisplayData()) << type;
        EXPECT_EQ(pet->actionDisplayData()->file().str(), file) << type;
        s->dispose();
    }
}

// The lock comes from the strategy that is current after execute: a walk that is already at its
// point ends inside execute and plays on to the stop, which leaves the queue unlocked; a walk
// with a way to go holds it.
TEST_F(AvatarActionTest, TheLockComesFromTheNewestStrategy) {
    view->setContainer(nullptr);
    play({action<AvatarMoveAction>("WALK", 1, 100, 100), action("IDLE", 2, 100, 100)});
    EXPECT_EQ(currentType(), "IDLE");
    EXPECT_FALSE(avatar->clientDurableActionLock());
    EXPECT_EQ(view->currentActionStrategy()->kind(), "AvatarActionIdle");

    play({action<AvatarMoveAction>("WALK", 3, 200, 100), action("IDLE", 4, 200, 100)});
    EXPECT_EQ(currentType(), "WALK");
    EXPECT_TRUE(avatar->clientDurableActionLock());
    ASSERT_NE(avatar->actionQueue(), nullptr);
    EXPECT_EQ(avatar->actionQueue()->length(), 1u);

    // A type without a strategy unlocks the queue and leaves none.
    play({action("FLY", 5, 0, 0)});
    EXPECT_EQ(view->currentActionStrategy(), nullptr);
    EXPECT_FALSE(avatar->clientDurableActionLock());
}

// A walk moves by the time that has passed, at the pace of speed 1, along each leg of its
// path in turn, shows "walk" toward its heading and ends standing at the last point.
TEST_F(AvatarActionTest, AWalkMovesAtAFixedPaceAlongItsPath) {
    view->setContainer(nullptr);
    frameAt(1000);
    // East 50 px, then south 30 px: the path bends around something in the way.
    play({action<AvatarMoveAction>("WALK", 1, 150, 100), action<AvatarMoveAction>("WALK", 2, 150, 130),
          action("IDLE", 3, 150, 130)});
    ASSERT_TRUE(avatar->actionDisplayData());
    EXPECT_EQ(avatar->actionDisplayData()->file().str(), "walk");
    EXPECT_EQ(avatar->actionDisplayData()->direction().str(), "west");  // east is the west drawing mirrored
    EXPECT_EQ(avatar->actionDisplayData()->scaleX(), -1);
    const double v = AvatarActionWalk::PIXELS_PER_MS;
    struct Step {
        int64_t t;
        double x, y;
        std::string type;
    };
    const double firstLeg = 1000 + 50 / v;
    const std::vector<Step> steps = {
        {1100, 100 + 100 * v, 100, "WALK"},
        {1250, 100 + 250 * v, 100, "WALK"},
        {static_cast<int64_t>(firstLeg) + 1, 150, 100, "WALK"},  // arrived at the bend; the next leg starts now
    };
    for (const Step& s : steps) {
        frameAt(s.t);
        EXPECT_NEAR(avatar->screenPosition()->x(), s.x, 1e-9) << s.t;
        EXPECT_NEAR(avatar->screenPosition()->y(), s.y, 1e-9) << s.t;
        EXPECT_EQ(currentType(), s.type) << s.t;
    }
    EXPECT_EQ(avatar->actionDisplayData()->direction().str(), "south");
    const int64_t legStart = static_cast<int64_t>(firstLeg) + 1;
    frameAt(legStart + 100);
    EXPECT_NEAR(avatar->screenPosition()->y(), 100 + 100 * v, 1e-9);
    frameAt(legStart + static_cast<int64_t>(30 / v) + 1);
    EXPECT_EQ(currentType(), "IDLE");
    EXPECT_NEAR(avatar->screenPosition()->x(), 150, 1e-9);
    EXPECT_NEAR(avatar->screenPosition()->y(), 130, 1e-9);
    EXPECT_EQ(avatar->actionDisplayData()->file().str(), "still");
}

// An avatar that comes to a stop shows "still" through a longer first rest, then plays an idle
// animation now and then at the shorter waits; every stop starts the first rest again.
TEST_F(AvatarActionTest, AStoppedAvatarRestsLongerBeforeItsFirstIdleAnimation) {
    view->setContainer(nullptr);
    constexpr int64_t kFrame = 50;
    for (const int64_t stop : {int64_t(1000), int64_t(70000)}) {
        frameAt(stop);
        play({action("IDLE", static_cast<int32_t>(stop), 100, 100)});
        auto idle = std::dynamic_pointer_cast<AvatarActionIdle>(view->currentActionStrategy());
        ASSERT_TRUE(idle) << stop;
        // Each wake-up moves the idle time on: the times the animations played.
        std::vector<int64_t> played;
        double due = idle->idleTime();
        for (int64_t t = stop + kFrame; t <= stop + 60000; t += kFrame) {
            frameAt(t);
            if (idle->idleTime() != due) played.push_back(t);
            due = idle->idleTime();
            const std::string file = avatar->actionDisplayData()->file().str();
            if (played.empty()) {
                EXPECT_EQ(file, "still") << t;
            } else {
                EXPECT_TRUE(file == "still" || file == "idle1" || file == "idle2") << file;
            }
        }
        ASSERT_GE(played.size(), 3u) << stop;
        EXPECT_GE(played[0] - stop, AvatarActionIdle::FIRST_WAIT) << stop;
        EXPECT_LE(played[0] - stop, AvatarActionIdle::FIRST_WAIT + AvatarActionIdle::WAIT_SPREAD + kFrame) << stop;
        for (size_t i = 1; i < played.size(); ++i) {
            EXPECT_GE(played[i] - played[i - 1], AvatarActionIdle::MIN_WAIT) << i;
            EXPECT_LE(played[i] - played[i - 1], AvatarActionIdle::MIN_WAIT + AvatarActionIdle::WAIT_SPREAD + kFrame)
                << i;
        }
    }
}

TEST(AvatarHeadingTest, StepsAndRollsGiveTheNearestViewpoint) {
    struct Case {
        double dx, dy;
        uint32_t viewpoint;
    };
    // 0 north-west, clockwise to 7 west; y grows southward.
    const Case cases[] = {{1, 0, 3},   {1, 1, 4},  {0, 1, 5},  {-1, 1, 6}, {-1, 0, 7},
                          {-1, -1, 0}, {0, -1, 1}, {1, -1, 2}, {0, 0, 5},  {10, 1, 3}};
    for (const Case& c : cases) {
        const uint32_t v = AvatarHeading::viewpointOfStep(c.dx, c.dy);
        EXPECT_EQ(v, c.viewpoint) << c.dx << "," << c.dy;
        EXPECT_EQ(AvatarHeading::viewpointOfRoll(AvatarHeading::rollOfViewpoint(v)), v);
    }
    EXPECT_EQ(AvatarHeading::viewpointOfRoll(std::nan("")), 5u);
}

// The own list withdraws what the last one left pending, walks each point of the path and stops
// where it was sent, numbered on from the current action; into a seat it ends seated or lying.
TEST_F(AvatarActionTest, TheActionCreatorBuildsTheOwnList) {
    FakePath path;
    path.points = {{100, 100}, {140, 100}, {148, 132}};
    play({action("STAND", 7, 100, 100)});
    struct Case {
        bool seat;
        bool lie;
        bool initial;
        std::vector<std::string> types;
    };
    const Case cases[] = {
        {false, false, false, {"CANCELAT", "WALK", "WALK", "IDLE"}},
        {false, false, true, {"CANCELAT", "WALK", "WALK", "IDLE"}},
        {true, false, false, {"CANCELAT", "WALK", "WALK", "PRESIT", "SIT"}},
        {true, true, false, {"CANCELAT", "WALK", "WALK", "PRELIE", "LIE"}},
    };
    auto part = std::make_shared<World2AvatarContainerPart>();
    part->setSitViewpoint(7);
    for (const Case& c : cases) {
        auto list = ActionCreator::getInstance().moveAvatar(
            &path, avatar, nullptr, pt(150, 130), 1, c.seat ? part : nullptr, c.initial, nullptr, false, false, c.lie);
        ASSERT_TRUE(list);
        std::vector<std::string> types;
        for (std::size_t k = 0; k < list->length(); ++k) {
            auto* a = list->getItemAt(k).asPtr<IAvatarAction>();
            types.push_back(a->type()->val().str());
            EXPECT_EQ(a->sequenceId(), k == 0 ? 8 : static_cast<int32_t>(7 + k));
            EXPECT_EQ(a->iM(), c.initial);
        }
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(list->getItemAt(0).asPtr<IAvatarCancelAtAction>()->cancelId(), 8);
        // The last leg ends at the destination, not at its cell's centre.
        auto* last = list->getItemAt(list->length() - 1).asPtr<IAvatarPositionAction>();
        EXPECT_EQ(last->position()->x(), 150);
        EXPECT_EQ(last->position()->y(), 130);
        if (c.seat) {
            EXPECT_NEAR(last->attitude()->roll(), std::acos(-1.0), 1e-12);
        }
        if (c.seat && !c.lie) {
            EXPECT_TRUE(list->getItemAt(3).as<AvatarPreSitAction>());
        }
    }
    // No path, no destination or nothing to walk: no list.
    EXPECT_FALSE(ActionCreator::getInstance().moveAvatar(&path, avatar, nullptr, nullptr, 1, nullptr, false, nullptr,
                                                         false, false, false));
    path.points.clear();
    EXPECT_FALSE(ActionCreator::getInstance().moveAvatar(&path, avatar, nullptr, pt(150, 130), 1, nullptr, false,
                                                         nullptr, false, false, false));
    ASSERT_FALSE(path.asked.empty());
    EXPECT_EQ(path.asked.back(), (std::vector<double>{100, 100, 150, 130}));
}

TEST_F(AvatarActionTest, ActingListsPerformTheTypesWhereTheAvatarStands) {
    play({action("IDLE", 3, 100, 100)});
    auto types = std::make_shared<ArrayCollection>(ValueList{Value(Text("WAVE")), Value(Text("DANCE"))});
    auto list = ActionCreator::getInstance().actAvatar(avatar, nullptr, types);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->length(), 3u);
    EXPECT_EQ(list->getItemAt(1).asPtr<IAvatarAction>()->type()->val().str(), "WAVE");
    EXPECT_EQ(list->getItemAt(2).asPtr<IAvatarAction>()->sequenceId(), 5);
    EXPECT_FALSE(ActionCreator::getInstance().actAvatar(avatar, nullptr, std::make_shared<ArrayCollection>()));
}

TEST(OwnAvatarWalkInTest, TheSpreadIsSmallInAUsersRoom) {
    EXPECT_EQ(World2OwnAvatarMediator::walkInSpread(Text("0-123-0")), 100);
    EXPECT_EQ(World2OwnAvatarMediator::walkInSpread(Text("1-3100-0")), 400);
    EXPECT_EQ(World2OwnAvatarMediator::walkInSpread(Text("01-3-0")), 400);
    EXPECT_EQ(World2OwnAvatarMediator::walkInSpread(Text()), 400);
}

}  // namespace
}  // namespace kalvo

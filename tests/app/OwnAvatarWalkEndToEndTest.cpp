#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/room/AvatarInterfaces.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/actions/AvatarActionWalk.h"
#include "module/world2/avatar/controller/World2OwnAvatarMediator.h"
#include "module/world2/avatar/view/AvatarBeam.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "module/world2/avatar/view/World2AvatarMC.h"
#include "module/world2/objects/World2AvatarContainerPartImpl.h"
#include "module/world2/objects/World2AvatarSleepContainerPartImpl.h"
#include "module/world2/objects/World2BedObjectImpl.h"
#include "module/world2/objects/World2ChairObjectImpl.h"
#include "module/world2/objects/composites/SeatMediator.h"
#include "module/world2/objects/controller/World2ObjectMediator.h"
#include "module/world2/objects/view/World2ObjectSprite.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/avatars/AvatarFiles.h"
#include "support/client/LogTestSupport.h"
#include "support/client/Pointer.h"
#include "support/client/WorldClient.h"
#include "support/render/RenderSupport.h"
#include "support/smallworld/SeatRoom.h"
#include "support/world/PlantedRoom.h"
#include "support/world/RoomBuilder.h"
#include "support/world/TestWorld.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/RoomService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {
namespace {

using testing::RoomBuilder;
using testing::SmallWorld;
using testing::WorldReply;

const std::string kRoomContext = std::string(contexts::WorldRoom) + SmallWorld::kStartRoom;
const std::string kWalker = "Avatar" + std::to_string(SmallWorld::kUserId);
constexpr const char* kSecondToken = "second-sign-on-token";
constexpr int32_t kSecondUser = 1002;
const std::string kSecondWalker = "Avatar" + std::to_string(kSecondUser);

// A member of the world bus hearing what the own avatar reports of its walk.
class MovementRecorder : public ControllerMediator, public IMovementWatcher {
public:
    Text getMediatorName() const override { return Text("MovementRecorder"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IMovementWatcher::desc}; }
    void initialize() override {}
    void dispose() override {}
    void playerMoved(std::shared_ptr<P2D> position) override { moved.push_back({position->x(), position->y()}); }
    void movementFinished(std::shared_ptr<P2D> position, bool initialMove) override {
        finished.push_back({position->x(), position->y()});
        initialMoves.push_back(initialMove);
    }
    std::vector<std::pair<double, double>> moved, finished;
    std::vector<bool> initialMoves;
};

// Where q lies along the path through points: the distance walked to its nearest point of the
// path, and how far q is from the path.
struct AlongPath {
    double walked = 0;
    double off = 0;
};
AlongPath alongPath(const std::vector<std::pair<double, double>>& points, std::pair<double, double> q) {
    AlongPath best{0, std::hypot(q.first - points.front().first, q.second - points.front().second)};
    double walked = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto [ax, ay] = points[i - 1];
        const auto [bx, by] = points[i];
        const double length = std::hypot(bx - ax, by - ay);
        const double t =
            length > 0
                ? std::clamp(((q.first - ax) * (bx - ax) + (q.second - ay) * (by - ay)) / (length * length), 0.0, 1.0)
                : 0.0;
        const double off = std::hypot(ax + t * (bx - ax) - q.first, ay + t * (by - ay) - q.second);
        if (off < best.off - 1e-9) best = {walked + t * length, off};
        walked += length;
    }
    return best;
}

class OwnAvatarWalkTest : public ::testing::Test {
protected:
    OwnAvatarWalkTest() {
        small.signOnService().setReply(kSecondToken,
                                       WorldReply::ok(testing::SignOnService::profile(kSecondUser, "Bobba")));
    }

    static std::shared_ptr<World2RoomImpl> roomModel(WorldClient& client,
                                                     const std::string& isrn = SmallWorld::kStartRoom) {
        return client.in([&]() -> std::shared_ptr<World2RoomImpl> {
            auto room = Contexts::available(std::string(contexts::WorldRoom) + isrn);
            auto facade = room ? room->facade() : nullptr;
            return facade ? std::dynamic_pointer_cast<World2RoomImpl>(facade->retrieveProxy(Text("Model"))) : nullptr;
        });
    }
    static std::shared_ptr<World2AvatarImpl> avatar(WorldClient& client, const std::string& key,
                                                    const std::string& isrn = SmallWorld::kStartRoom) {
        auto room = roomModel(client, isrn);
        return room && room->avatarsById() ? room->avatarsById()->get(key).as<World2AvatarImpl>() : nullptr;
    }
    // The view member the declaration gave the avatar's context.
    static std::shared_ptr<World2AvatarMediator> view(WorldClient& client, const std::string& key,
                                                      const std::string& isrn = SmallWorld::kStartRoom) {
        auto model = avatar(client, key, isrn);
        return client.in([&]() -> std::shared_ptr<World2AvatarMediator> {
            auto context = model ? seating::contextOf(model.get()) : nullptr;
            return context ? std::dynamic_pointer_cast<World2AvatarMediator>(
                                 context->retrieveMediator(Text("World2AvatarMediator")))
                           : nullptr;
        });
    }
    static bool placed(WorldClient& client, const std::string& key, const std::string& isrn = SmallWorld::kStartRoom) {
        auto v = view(client, key, isrn);
        auto a = avatar(client, key, isrn);
        return v && v->avatarMC() && v->avatarMC()->parent() && a && a->currentAction() && a->screenPosition();
    }
    static std::string type(WorldClient& client, const std::string& key,
                            const std::string& isrn = SmallWorld::kStartRoom) {
        auto a = avatar(client, key, isrn);
        return a && a->currentAction() ? a->currentAction()->type()->val().str() : std::string();
    }
    // Until the own avatar stands still after its beam-in and walk-in.
    static bool settledIn(WorldClient& client, const std::string& ownKey = kWalker) {
        if (!client.settle([&] { return roomModel(client) && placed(client, ownKey); })) return false;
        client.advance(5000);
        return client.settle([&] { return type(client, ownKey) == "IDLE"; });
    }
    // A pointer click at a point of the room's content layer, as the stage delivers it to what
    // lies under the pointer (here the layer's parent, the room view's click layer).
    static void clickRoom(WorldClient& client, double x, double y, const std::string& ownKey = kWalker) {
        auto own = std::dynamic_pointer_cast<World2OwnAvatarMediator>(view(client, ownKey));
        ASSERT_TRUE(own);
        client.in([&] {
            auto layer = own->contentLayer();
            ASSERT_TRUE(layer && layer->parent());
            auto click = std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK));
            const Point stage = layer->localToGlobal(Point{x, y});
            click->stageX = stage.x;
            click->stageY = stage.y;
            layer->parent()->dispatchEvent(click);
            // The room channel takes the message in the loop's next turn.
            client.loop().runOnce(0);
        });
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
};

// A clicks a walkable point of "1-3100-0": A's own avatar walks there at the walk's pace and one
// movement message makes B's copy walk the same way to the same stop, in "IDLE" on both. The
// views come from the small world's own avatar declaration: the own view on A only.
TEST_F(OwnAvatarWalkTest, AClickWalksTheOwnAvatarAndTheOtherClientFollowsToTheSameStop) {
    // B is in the room first, so B sees every move A makes there (the room's record of an avatar
    // keeps the place it entered at).
    WorldClient second(small, "b", kSecondToken);
    ASSERT_TRUE(second.settle([&] { return roomModel(second) && placed(second, kSecondWalker); }))
        << second.roomStatus();
    WorldClient first(small, "a");
    ASSERT_TRUE(settledIn(first)) << first.roomStatus();
    // B's copy of A has followed A's walk-in to its stop.
    ASSERT_TRUE(second.settle(
        [&] {
            auto mine = avatar(first, kWalker);
            auto copy = avatar(second, kWalker);
            return mine && copy && placed(second, kWalker) && type(second, kWalker) == "IDLE" &&
                   copy->screenPosition()->x() == mine->screenPosition()->x() &&
                   copy->screenPosition()->y() == mine->screenPosition()->y();
        },
        20000))
        << second.roomStatus() << " " << type(second, kWalker) << " " << placed(second, kWalker) << " "
        << (avatar(second, kWalker) && avatar(second, kWalker)->screenPosition()
                ? std::to_string(avatar(second, kWalker)->screenPosition()->x()) + "," +
                      std::to_string(avatar(second, kWalker)->screenPosition()->y())
                : std::string("-"))
        << " A at " << avatar(first, kWalker)->screenPosition()->x() << ","
        << avatar(first, kWalker)->screenPosition()->y();

    EXPECT_TRUE(std::dynamic_pointer_cast<World2OwnAvatarMediator>(view(first, kWalker)));
    EXPECT_FALSE(std::dynamic_pointer_cast<World2OwnAvatarMediator>(view(second, kWalker)));
    EXPECT_TRUE(view(second, kWalker));

    auto a = avatar(first, kWalker);
    auto b = avatar(second, kWalker);
    std::vector<std::shared_ptr<Object>> sent;
    auto roomFacade = first.in([] { return Contexts::available(kRoomContext)->facade(); });
    auto sending = first.in([&] {
        return roomFacade->addEventListener(Text("sendMessage"), [&](Event& e) {
            if (auto* data = dynamic_cast<KalvoVMDataEvent*>(&e)) sent.push_back(data->data.asObject());
        });
    });
    ASSERT_TRUE(settledIn(first));
    sent.clear();
    // What each client's world bus hears of the walk: only the walker's own client reports it.
    auto heardByA = std::make_shared<MovementRecorder>();
    auto heardByB = std::make_shared<MovementRecorder>();
    first.in([&] { Contexts::get(contexts::WorldBus)->facade()->registerMediator(heardByA); });
    second.in([&] { Contexts::get(contexts::WorldBus)->facade()->registerMediator(heardByB); });
    std::vector<std::pair<double, double>> positions;
    std::set<int32_t> legs;  // the sequence numbers of the actions A moved in
    auto following = first.in([&] {
        return a->addEventListener(Text("screenPositionChanged"), [&](Event&) {
            if (a->screenPosition()) positions.push_back({a->screenPosition()->x(), a->screenPosition()->y()});
            if (a->currentAction()) legs.insert(a->currentAction()->sequenceId());
        });
    });
    const double startX = a->screenPosition()->x();
    const double startY = a->screenPosition()->y();
    // B's copy of A, at each of B's frames.
    std::vector<std::pair<double, double>> seenByB;
    auto watching = second.in([&] {
        return b->addEventListener(Text("screenPositionChanged"), [&](Event&) {
            if (b->screenPosition()) seenByB.push_back({b->screenPosition()->x(), b->screenPosition()->y()});
        });
    });
    second.in([&] {
        EXPECT_NEAR(b->screenPosition()->x(), startX, 1e-9);
        EXPECT_NEAR(b->screenPosition()->y(), startY, 1e-9);
    });

    // A click on an avatar's figure walks nobody.
    first.in([&] {
        auto other = view(first, kWalker);
        auto click = std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK));
        other->avatarMC()->dispatchEvent(click);
        first.loop().runOnce(0);
    });
    EXPECT_TRUE(sent.empty());
    EXPECT_NE(type(first, kWalker), "WALK");

    const double toX = 600, toY = 400;
    clickRoom(first, toX, toY);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(type(first, kWalker), "WALK");
    EXPECT_EQ(first.in([&] { return a->actionDisplayData()->file().str(); }), "walk");

    // A walks at the pace of speed 1: after t ms it has gone 0.1 x t pixels along its path. The
    // path runs through cell centres and bends where the walk-in left A off a cell's centre, so
    // the distance is summed over the places A showed.
    const int32_t walkStart = first.in([&] { return first.loop().getTimer(); });
    first.in([&] { first.loop().advance(400); });
    const std::size_t legsBegun = legs.size();
    double gone = 0;
    std::pair<double, double> from{startX, startY};
    for (const auto& to : positions) {
        gone += std::hypot(to.first - from.first, to.second - from.second);
        from = to;
    }
    const int32_t elapsed = first.in([&] { return first.loop().getTimer(); }) - walkStart;
    // The walker moves on display frames: the last one may lie up to a frame before now, and a leg
    // that ends within a frame leaves the rest of that frame unwalked.
    const double frame = 1000 / first.in([&] { return first.loop().frameRate(); });
    ASSERT_GE(legsBegun, 1u);
    EXPECT_LE(gone, AvatarActionWalk::PIXELS_PER_MS * elapsed + 1e-6);
    EXPECT_GE(gone, AvatarActionWalk::PIXELS_PER_MS * (elapsed - frame * static_cast<double>(legsBegun)) - 1e-6);
    EXPECT_EQ(type(first, kWalker), "WALK");

    // B receives the list, walks and ends at A's stop; both clocks move in step.
    bool bWalked = false;
    ASSERT_TRUE(second.settle(
        [&] {
            first.in([&] { first.loop().advance(20); });
            if (type(second, kWalker) == "WALK") bWalked = true;
            return bWalked && type(second, kWalker) == "IDLE" && type(first, kWalker) == "IDLE";
        },
        60000))
        << "A " << type(first, kWalker) << ", B " << type(second, kWalker) << ", same copy "
        << (avatar(second, kWalker) == b);
    EXPECT_TRUE(bWalked);
    for (auto* c : {&first, &second}) {
        auto m = c == &first ? a : b;
        c->in([&] {
            EXPECT_NEAR(m->screenPosition()->x(), toX, 1e-9);
            EXPECT_NEAR(m->screenPosition()->y(), toY, 1e-9);
        });
    }
    // At every frame B showed A on A's own path, never going back, and B passed each bend A made:
    // the path runs through A's places (each leg's end among them).
    std::vector<std::pair<double, double>> pathOfA{{startX, startY}};
    pathOfA.insert(pathOfA.end(), positions.begin(), positions.end());
    ASSERT_GT(seenByB.size(), 10u);
    double before = 0;
    for (std::size_t i = 0; i < seenByB.size(); ++i) {
        const AlongPath at = alongPath(pathOfA, seenByB[i]);
        EXPECT_LT(at.off, 1e-6) << "frame " << i << " of B: " << seenByB[i].first << ", " << seenByB[i].second;
        EXPECT_GE(at.walked, before - 1e-6) << "frame " << i << " of B";
        before = at.walked;
    }
    for (std::size_t i = 1; i + 1 < pathOfA.size(); ++i) {
        const auto [ax, ay] = pathOfA[i - 1];
        const auto [px, py] = pathOfA[i];
        const auto [cx, cy] = pathOfA[i + 1];
        if (std::abs((px - ax) * (cy - py) - (py - ay) * (cx - px)) < 1e-6) continue;  // no bend here
        EXPECT_TRUE(std::any_of(seenByB.begin(), seenByB.end(),
                                [&](const auto& q) { return std::hypot(q.first - px, q.second - py) < 1e-6; }))
            << "B cut A's bend at " << px << ", " << py;
    }
    EXPECT_NEAR(seenByB.back().first, toX, 1e-9);
    EXPECT_NEAR(seenByB.back().second, toY, 1e-9);

    // A's bus heard every place of the walk and one stop at its end; B's heard nothing.
    EXPECT_GT(heardByA->moved.size(), 10u);
    EXPECT_EQ(heardByA->moved, positions);
    ASSERT_EQ(heardByA->finished.size(), 1u);
    EXPECT_NEAR(heardByA->finished[0].first, toX, 1e-6);
    EXPECT_NEAR(heardByA->finished[0].second, toY, 1e-6);
    EXPECT_EQ(heardByA->initialMoves, std::vector<bool>{false});
    EXPECT_TRUE(heardByB->moved.empty());
    EXPECT_TRUE(heardByB->finished.empty());
    first.in([&] {
        following.reset();
        sending.reset();
        Contexts::get(contexts::WorldBus)->facade()->removeMediator(Text("MovementRecorder"));
    });
    second.in([&] {
        watching.reset();
        Contexts::get(contexts::WorldBus)->facade()->removeMediator(Text("MovementRecorder"));
    });
}

// Clicks at 0, 300 and 600 ms: the first and the third walk, the second is dropped; a click
// exactly 500 ms after the last accepted one is accepted.
TEST_F(OwnAvatarWalkTest, ClicksWithinTheDebounceAreDropped) {
    WorldClient first(small, "a");
    ASSERT_TRUE(settledIn(first)) << first.roomStatus();
    auto roomFacade = first.in([] { return Contexts::available(kRoomContext)->facade(); });
    int sent = 0;
    auto sending = first.in([&] { return roomFacade->addEventListener(Text("sendMessage"), [&](Event&) { ++sent; }); });
    first.advance(1000);
    const std::pair<int, int> clicks[] = {{0, 1}, {300, 1}, {600, 2}, {1100, 3}};
    int64_t t = 0;
    for (const auto& [at, expected] : clicks) {
        first.in([&] { first.loop().advance(at - t); });
        t = at;
        clickRoom(first, 300 + at / 10.0, 200);
        EXPECT_EQ(sent, expected) << at;
    }
    first.in([&] { sending.reset(); });
}

// On a phone (the feature "mobile" on) a click walks 200 ms later, and a double click within
// those 200 ms cancels it.
TEST_F(OwnAvatarWalkTest, OnMobileAClickWalksLaterUnlessADoubleClickFollows) {
    testing::TestWorld phoneWorld;
    SmallWorld phone(phoneWorld, SmallWorld::phone());
    WorldClient first(phone, "a");
    ASSERT_TRUE(settledIn(first)) << first.roomStatus();
    ASSERT_TRUE(first.in([] { return features::on(features::mobile); }));
    auto roomFacade = first.in([] { return Contexts::available(kRoomContext)->facade(); });
    int sent = 0;
    auto sending = first.in([&] { return roomFacade->addEventListener(Text("sendMessage"), [&](Event&) { ++sent; }); });
    first.advance(1000);
    clickRoom(first, 500, 300);
    first.in([&] { first.loop().advance(199); });
    EXPECT_EQ(sent, 0);
    first.in([&] {
        first.loop().advance(1);
        first.loop().runOnce(0);
    });
    EXPECT_EQ(sent, 1);

    first.in([&] { first.loop().advance(600); });
    clickRoom(first, 300, 300);
    first.in([&] {
        first.loop().advance(150);
        auto own = std::dynamic_pointer_cast<World2OwnAvatarMediator>(view(first, kWalker));
        own->contentLayer()->parent()->dispatchEvent(
            std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::DOUBLE_CLICK)));
        first.loop().advance(300);
        first.loop().runOnce(0);
    });
    EXPECT_EQ(sent, 1);
    first.in([&] { sending.reset(); });
}

// Entering "1-3100-0" at its default position, the own avatar beams in and then walks in: one
// list, ending in a stop marked as the placement, within 200 px of the start on each axis. A click
// during the beam-in walks where it was sent and no walk-in follows.
TEST_F(OwnAvatarWalkTest, TheOwnAvatarWalksInAfterItsBeamUnlessTheUserClickedFirst) {
    for (const bool click : {false, true}) {
        testing::TestWorld w;
        SmallWorld sw{w};
        WorldClient first(sw, "a");
        int sent = 0;
        Subscription sending;
        bool listening = false;
        ASSERT_TRUE(first.settle([&] {
            if (!listening) {
                auto room = Contexts::available(kRoomContext);
                if (room && room->facade()) {
                    sending = room->facade()->addEventListener(Text("sendMessage"), [&](Event&) { ++sent; });
                    listening = true;
                }
            }
            return roomModel(first) && placed(first, kWalker);
        }));
        auto a = avatar(first, kWalker);
        const double startX = a->screenPosition()->x();
        const double startY = a->screenPosition()->y();
        ASSERT_TRUE(first.in([&] { return a->walkAtEnter(); }));
        // The look arrives: the clip announces it and the own avatar beams in.
        first.in([&] {
            view(first, kWalker)
                ->avatarMC()
                ->dispatchEvent(std::make_shared<Event>(Text(BaseAvatarMC::NEW_AVATAR_DIR_OR_APPEARANCE)));
        });
        if (click) {
            // During the beam-in.
            first.in([&] { first.loop().advance(100); });
            clickRoom(first, 200, 150);
        }
        first.advance(8000);
        EXPECT_EQ(sent, 1) << click;
        EXPECT_EQ(type(first, kWalker), "IDLE");
        first.in([&] {
            EXPECT_FALSE(a->walkAtEnter());
            EXPECT_EQ(a->currentAction()->iM(), !click);
            if (click) {
                EXPECT_NEAR(a->screenPosition()->x(), 200, 1e-9);
                EXPECT_NEAR(a->screenPosition()->y(), 150, 1e-9);
            } else {
                EXPECT_LE(std::abs(a->screenPosition()->x() - startX), 200);
                EXPECT_LE(std::abs(a->screenPosition()->y() - startY), 200);
            }
        });
        first.in([&] { sending.reset(); });
    }
}

using testing::SeatRoom;
constexpr double kChairX = SeatRoom::kChairX, kChairY = SeatRoom::kChairY;
constexpr double kBedX = SeatRoom::kBedX, kBedY = SeatRoom::kBedY;

// The view of a placed seat ("C1" or "B1") and its model.
std::shared_ptr<World2ObjectMediator> seatView(const std::string& container) {
    auto room = Contexts::available(kRoomContext);
    auto context =
        room ? Contexts::available(room->facade()->getContextUri().str() + "::" + container + "_S") : nullptr;
    return context
               ? std::dynamic_pointer_cast<World2ObjectMediator>(context->facade()->retrieveMediator(Text("Mediator")))
               : nullptr;
}
template <class Seat>
std::shared_ptr<Seat> seatModel(const std::string& container) {
    auto room = Contexts::available(kRoomContext);
    auto context =
        room ? Contexts::available(room->facade()->getContextUri().str() + "::" + container + "_S") : nullptr;
    return context ? std::dynamic_pointer_cast<Seat>(context->facade()->retrieveProxy(Text("Model"))) : nullptr;
}

// A click on the chair walks A's own avatar there and seats it, and B's copy sits on B's chair:
// the chair's sitter on both clients, "SIT" with the "sit" frame, the clip drawn by the chair.
// A click on the bed moves it over: the chair is free on both, the bed's sitter is the avatar,
// lying ("LIE", "lie"). A click on the floor stands it up and walks it away on both.
TEST_F(OwnAvatarWalkTest, AClickOnAChairSitsAndOnABedLaysTheOwnAvatarOnBothClients) {
    SeatRoom{}.plant(world, small);
    WorldClient first(small, "a");
    ASSERT_TRUE(settledIn(first)) << first.roomStatus();
    WorldClient second(small, "b", kSecondToken);
    ASSERT_TRUE(second.settle([&] {
        return roomModel(second) && placed(second, kWalker) &&
               second.in([] { return seatView("C1") && seatView("B1"); });
    })) << second.roomStatus();
    ASSERT_TRUE(first.in([] { return seatView("C1") && seatView("B1"); }));
    first.advance(1000);

    auto a = avatar(first, kWalker);
    auto b = avatar(second, kWalker);
    auto clickSeat = [&](const std::string& container) {
        first.in([&] {
            auto click = std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK));
            seatView(container)->view()->dispatchEvent(click);
            first.loop().runOnce(0);
        });
    };
    auto untilBoth = [&](const std::string& t) {
        return second.settle(
            [&] {
                first.in([&] { first.loop().advance(20); });
                return type(first, kWalker) == t && type(second, kWalker) == t;
            },
            60000);
    };
    struct Step {
        const char* seat;    // clicked container, or null for a floor click
        const char* action;  // where both clients end
        const char* frame;   // the animation shown there (none: the idle ones)
    };
    const Step steps[] = {{"C1", "SIT", "sit"}, {"B1", "LIE", "lie"}, {nullptr, "IDLE", nullptr}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        if (step.seat)
            clickSeat(step.seat);
        else
            clickRoom(first, 400, 450);
        ASSERT_TRUE(untilBoth(step.action)) << type(first, kWalker) << " / " << type(second, kWalker);
        first.advance(200);
        for (auto* c : {&first, &second}) {
            auto m = c == &first ? a : b;
            c->in([&] {
                auto chair = seatModel<World2ChairObjectImpl>("C1");
                auto bed = seatModel<World2BedObjectImpl>("B1");
                ASSERT_TRUE(chair && bed);
                const std::string seat = step.seat ? step.seat : "";
                EXPECT_EQ(std::dynamic_pointer_cast<World2AvatarImpl>(chair->sitter()) == m, seat == "C1");
                EXPECT_EQ(std::dynamic_pointer_cast<World2AvatarImpl>(bed->sitter()) == m, seat == "B1");
                if (seat != "C1") {
                    EXPECT_FALSE(chair->sitter());
                }
                if (seat != "B1") {
                    EXPECT_FALSE(bed->sitter());
                }
                const std::string frame = m->actionDisplayData()->file().str();
                if (step.seat) {
                    EXPECT_EQ(frame, step.frame);
                } else {
                    // Standing still the idle frames take turns.
                    EXPECT_TRUE(frame == "still" || frame == "idle1" || frame == "idle2") << frame;
                }
                // Seated, the clip is drawn with the seat, not in the room's content layer.
                auto v = view(*c, kWalker);
                auto layer = v->avatarMC()->parent();
                ASSERT_TRUE(layer);
                EXPECT_EQ(layer.get() == v->contentLayer().get(), seat.empty());
                // The clip's origin stands at the seat's sit point (the chair) or the bed's sleep point.
                if (step.seat) {
                    const Point at = v->contentLayer()->localToGlobal(seat == "C1" ? Point{kChairX, kChairY - 10}
                                                                                   : Point{kBedX, kBedY - 20});
                    const Point clip = v->avatarMC()->localToGlobal(Point{0, 0});
                    EXPECT_NEAR(clip.x, at.x, 1e-6);
                    EXPECT_NEAR(clip.y, at.y, 1e-6);
                }
            });
        }
    }
    // Standing, the avatar ends where the floor was clicked on both clients.
    for (auto* c : {&first, &second}) {
        auto m = c == &first ? a : b;
        c->in([&] {
            EXPECT_NEAR(m->screenPosition()->x(), 400, 1e-9);
            EXPECT_NEAR(m->screenPosition()->y(), 450, 1e-9);
        });
    }
}

// The room file's chair "C2" has a seat without a sit position: A's click on it walks nobody and
// seats nobody, on A or on B, and only A's client warns, once. Both keep going: a click on the
// good chair then seats A on both clients.
TEST_F(OwnAvatarWalkTest, AChairWithoutASitPositionIsLeftAloneOnBothClientsWithOneWarning) {
    SeatRoom{.brokenChair = true}.plant(world, small);
    WorldClient first(small, "a");
    ASSERT_TRUE(settledIn(first)) << first.roomStatus();
    WorldClient second(small, "b", kSecondToken);
    auto seatsShown = [] { return seatView("C1") && seatView("C2"); };
    ASSERT_TRUE(second.settle([&] { return roomModel(second) && placed(second, kWalker) && second.in(seatsShown); }))
        << second.roomStatus();
    ASSERT_TRUE(first.in(seatsShown));
    first.advance(1000);

    struct Watch {
        std::shared_ptr<testing::RecordingTarget> log = std::make_shared<testing::RecordingTarget>();
        int brokenSitterChanges = 0;
        Subscription heard;
    };
    Watch watches[2];
    WorldClient* clients[2] = {&first, &second};
    for (int i = 0; i < 2; ++i)
        clients[i]->in([&] {
            Log::instance().addTarget(watches[i].log);
            watches[i].heard = seatModel<World2ChairObjectImpl>("C2")->addEventListener(
                Text("sitterChanged"), [&, i](Event&) { ++watches[i].brokenSitterChanges; });
        });
    auto warnings = [&](int i) {
        return clients[i]->in([&] {
            const auto& lines = watches[i].log->lines;
            return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                return line.starts_with("WARN ") && line.find("is left alone") != std::string::npos;
            });
        });
    };
    auto clickSeat = [&](const std::string& container) {
        first.in([&] {
            seatView(container)->view()->dispatchEvent(
                std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
            first.loop().runOnce(0);
        });
    };

    clickSeat("C2");
    EXPECT_EQ(type(first, kWalker), "IDLE") << "the click sent the own avatar nowhere";
    EXPECT_EQ(warnings(0), 1);
    // The good chair afterwards: its sitting reaches B, so anything the first click sent would have too.
    clickSeat("C1");
    ASSERT_TRUE(second.settle(
        [&] {
            first.in([&] { first.loop().advance(20); });
            return type(first, kWalker) == "SIT" && type(second, kWalker) == "SIT";
        },
        60000))
        << type(first, kWalker) << " / " << type(second, kWalker);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "A" : "B");
        clients[i]->in([&] {
            EXPECT_FALSE(seatModel<World2ChairObjectImpl>("C2")->sitter());
            EXPECT_TRUE(seatModel<World2ChairObjectImpl>("C1")->sitter());
        });
        EXPECT_EQ(watches[i].brokenSitterChanges, 0);
    }
    EXPECT_EQ(warnings(0), 1);
    EXPECT_EQ(warnings(1), 0);
    for (int i = 0; i < 2; ++i)
        clients[i]->in([&] {
            watches[i].heard.reset();
            Log::instance().removeTarget(*watches[i].log);
        });
}

// Whether an avatar beam plays anywhere under node.
bool beamUnder(const DisplayObject& node) {
    if (dynamic_cast<const AvatarBeam*>(&node)) return true;
    const auto* container = dynamic_cast<const DisplayObjectContainer*>(&node);
    for (int i = 0; container && i < container->numChildren(); ++i)
        if (beamUnder(*container->getChildAt(i))) return true;
    return false;
}

std::shared_ptr<BitmapData> drawStage(WorldClient& client) {
    return platform::testing::drawStage(*client.stage());
}

// Within JPEG tolerance of a colour of A's saved look (the frames are drawn coded and scaled).
bool lookColour(uint32_t rgb) {
    static const std::vector<uint32_t> colours = SmallWorld::lookColours(SmallWorld::kUserId);
    return SmallWorld::nearColour(colours, rgb);
}

bool greyColour(uint32_t rgb) {
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    return r < 230 && r > 90 && std::abs(r - g) < 8 && std::abs(g - b) < 8;
}

// B is in "1-3100-0" when A comes in. On B's stage A's avatar beams in: the column of light shows
// beside A's figure, where the room's tile shows before and after. Then A's look replaces shadow
// mode: B's copy of A shows an animation of A's own directory, fetched by B from the avatar files,
// drawn in the look's colours, and no grey placeholder is left.
TEST_F(OwnAvatarWalkTest, TheOtherClientSeesTheAvatarBeamInAndItsLookReplaceTheShadow) {
    small.addUser(kSecondUser, "Bobba");
    WorldClient second(small, "b", kSecondToken);
    ASSERT_TRUE(settledIn(second, kSecondWalker)) << second.roomStatus();
    // B steps aside from the room's default position, where A will come in.
    clickRoom(second, 650, 450, kSecondWalker);
    ASSERT_TRUE(second.settle([&] {
        auto b = avatar(second, kSecondWalker);
        return type(second, kSecondWalker) == "IDLE" && std::abs(b->screenPosition()->x() - 650) < 1e-6;
    })) << type(second, kSecondWalker)
        << " " << avatar(second, kSecondWalker)->screenPosition()->x() << ", "
        << avatar(second, kSecondWalker)->screenPosition()->y();
    ASSERT_TRUE(second.settleStill([&] { return view(second, kSecondWalker)->avatarMC()->localToGlobal(Point{}); }));
    ASSERT_FALSE(second.in([&] { return beamUnder(*second.stage()); }));
    const uint32_t tile = SmallWorld::startRoomTiles()[0].rgb;  // under the default position (400, 300)

    // A comes in. Its clock stands still once the room has it, so A sends no walk-in while B
    // looks: what B shows is the beam-in alone.
    WorldClient first(small, "a");
    ASSERT_TRUE(first.settle([&] {
        const auto in = small.roomService().players(SmallWorld::kStartRoom);
        return std::find(in.begin(), in.end(), SmallWorld::kUserId) != in.end();
    }));
    const auto filesBefore = small.avatarFiles().requests(SmallWorld::avatarPath(SmallWorld::kUserId)).size();

    bool shadowSeen = false, beamSeen = false, lit = false, tileBeforeBeam = false;
    auto beside = [&](const std::shared_ptr<BitmapData>& picture, const std::shared_ptr<BaseAvatarMC>& clip, double x,
                      double y = -40) {
        const Point at = clip->localToGlobal(Point{x, y});
        return picture->getPixel(int(at.x), int(at.y)) & 0xFFFFFF;
    };
    ASSERT_TRUE(second.settle(
        [&] {
            return second.in([&] {
                auto v = view(second, kWalker);
                auto clip = v ? v->avatarMC() : nullptr;
                if (!clip || !clip->parent() || !clip->stage()) return false;
                const bool beaming = beamUnder(*second.stage());
                shadowSeen = shadowSeen || clip->isShadow();
                auto picture = drawStage(second);
                if (!beaming && !beamSeen) tileBeforeBeam = tileBeforeBeam || beside(picture, clip, 22) == tile;
                if (beaming) {
                    beamSeen = true;
                    // The light of the column over the tile, on either side of the body, near its top: the
                    // column hangs from the figure's head and keeps the length it started with.
                    const double y = 20 - clip->mcHeight();
                    const uint32_t left = beside(picture, clip, -22, y), right = beside(picture, clip, 22, y);
                    lit = lit || (int(left >> 16 & 0xFF) > int(tile >> 16 & 0xFF) + 30 &&
                                  int(right >> 16 & 0xFF) > int(tile >> 16 & 0xFF) + 30);
                }
                return beamSeen && !beaming && !clip->isShadow() && clip->mc() != nullptr;
            });
        },
        30000));
    EXPECT_TRUE(shadowSeen) << "shadow mode until the look's file shows";
    EXPECT_TRUE(beamSeen);
    EXPECT_TRUE(lit) << "the beam's column by pixels beside A's figure";
    EXPECT_GT(small.avatarFiles().requests(SmallWorld::avatarPath(SmallWorld::kUserId)).size(), filesBefore)
        << "B fetched A's files";

    second.in([&] {
        auto clip = view(second, kWalker)->avatarMC();
        auto* look = dynamic_cast<World2AvatarMC*>(clip.get());
        ASSERT_TRUE(look);
        EXPECT_FALSE(look->shadowFigure()) << "the placeholder is gone";
        EXPECT_EQ(look->avatarDir().str(), small.avatarFiles().directory(SmallWorld::avatarPath(SmallWorld::kUserId)));
        auto picture = drawStage(second);
        // The figure of the saved look (its legs apart, its body above them) in the look's colours,
        // the tile beside it, and nothing grey around it.
        const Point body = clip->localToGlobal(Point{0, -0.6 * clip->mcHeight()});
        EXPECT_TRUE(lookColour(picture->getPixel(int(body.x), int(body.y)) & 0xFFFFFF))
            << std::hex << picture->getPixel(int(body.x), int(body.y));
        EXPECT_EQ(beside(picture, clip, 22), tile);
        EXPECT_EQ(beside(picture, clip, -22), tile);
        const Point topLeft = clip->localToGlobal(Point{-30, -100}), bottomRight = clip->localToGlobal(Point{30, 0});
        int grey = 0, figure = 0;
        for (int y = int(topLeft.y); y < int(bottomRight.y); ++y)
            for (int x = int(topLeft.x); x < int(bottomRight.x); ++x) {
                const uint32_t p = picture->getPixel(x, y) & 0xFFFFFF;
                grey += greyColour(p);
                figure += lookColour(p);
            }
        EXPECT_EQ(grey, 0);
        const double scale = bottomRight.y - clip->localToGlobal(Point{0, -1}).y;  // screen pixels per room pixel
        // A figure 100 high standing side-on still covers 20 by 60 of it.
        EXPECT_GE(figure, int(20 * 60 * scale * scale));
    });
    EXPECT_TRUE(tileBeforeBeam) << "the tile beside A's place before the beam";
}

// In a user's room ("0-123-0") the walk-in stops within 50 pixels of the room's default position
// on each axis, in the public start room within 200; each entry walks in anew.
TEST_F(OwnAvatarWalkTest, TheWalkInOfAUsersRoomStaysWithinFiftyPixels) {
    constexpr const char* kOtherUsersRoom = "0-123-0";
    testing::PlantedRoom room;
    room.info = {.isrn = kOtherUsersRoom, .name = "Ottos room", .owner = 123, .worldId = 1};
    room.defaultPosition = RoomBuilder::point(SmallWorld::kStartX, SmallWorld::kStartY);
    room.tiles = SmallWorld::userRoomTiles();
    testing::plantRoom(world, small.roomManagementService(), small.repositoryService(), room);

    WorldClient first(small, "a");
    ASSERT_TRUE(settledIn(first)) << first.roomStatus();
    double farthest = 0;
    for (int entry = 0; entry < 3; ++entry) {
        for (const auto& [isrn, bound] : {std::pair<std::string, double>{kOtherUsersRoom, 50},
                                          std::pair<std::string, double>{SmallWorld::kStartRoom, 200}}) {
            SCOPED_TRACE(isrn + " entry " + std::to_string(entry));
            first.in([&] {
                Contexts::available(SmallWorld::kWorldContext)
                    ->as<IWorldController>()
                    .requestRoomChange(Text(isrn), true);
            });
            ASSERT_TRUE(first.settle([&] { return placed(first, kWalker, isrn); })) << first.roomStatus();
            ASSERT_TRUE(first.settle([&] {
                auto a = avatar(first, kWalker, isrn);
                return walkedIn(a) && (a->screenPosition()->x() != SmallWorld::kStartX ||
                                       a->screenPosition()->y() != SmallWorld::kStartY);
            })) << "no walk-in";
            auto a = avatar(first, kWalker, isrn);
            const double dx = std::abs(a->screenPosition()->x() - SmallWorld::kStartX);
            const double dy = std::abs(a->screenPosition()->y() - SmallWorld::kStartY);
            EXPECT_LE(dx, bound);
            EXPECT_LE(dy, bound);
            if (isrn == kOtherUsersRoom) farthest = std::max({farthest, dx, dy});
        }
    }
    EXPECT_GT(farthest, 0);
}

// The figure as the screen shows it: the stage's pixels at the clip's own points (90 × 120 room
// pixels around its feet, one apart), so one pose gives one picture wherever the figure stands.
std::vector<uint32_t> figurePicture(WorldClient& client, const std::shared_ptr<BaseAvatarMC>& clip) {
    const auto picture = drawStage(client);
    return client.in([&] {
        std::vector<uint32_t> out;
        for (int y = -115; y < 5; ++y)
            for (int x = -45; x < 45; ++x) {
                const Point at = clip->localToGlobal(Point{double(x), double(y)});
                const bool inside = at.x >= 0 && at.y >= 0 && at.x < picture->width() && at.y < picture->height();
                out.push_back(inside ? picture->getPixel(int(at.x), int(at.y)) & 0xFFFFFF : 0);
            }
        return out;
    });
}

// The own figure walks where the user clicks and turns to its way: while it walks, the steps
// change its picture within the walk's direction; standing after a walk the other way, it shows
// another direction's file and picture, and facing the screen it stands on two legs. Every picture
// is the saved look's (its shirt shows).
TEST_F(OwnAvatarWalkTest, TheOwnFigureStepsAsItWalksAndShowsAnotherDirectionWhenItTurns) {
    WorldClient first(small, "a");
    ASSERT_TRUE(settledIn(first)) << first.roomStatus();
    const auto shirt = SmallWorld::lookParts(SmallWorld::kUserId).shirt;
    auto clip = first.in([&] { return view(first, kWalker)->avatarMC(); });
    auto showsShirt = [&](const std::vector<uint32_t>& picture) {
        return std::count_if(picture.begin(), picture.end(),
                             [&](uint32_t p) { return SmallWorld::nearColour({shirt}, p); }) > 200;
    };
    Pointer pointer{first};
    // Walks to a point of the room's content layer, clicked through the stage; gives the pictures
    // and the files shown at each walking frame once the walk's file is in, and the standing one
    // at the end.
    struct Walk {
        std::vector<std::vector<uint32_t>> steps;
        std::set<std::string> stepFiles;
        std::vector<uint32_t> standing;
        std::string standingFile;
    };
    auto walkTo = [&](double x, double y) {
        Walk walk;
        first.advance(600);  // past the click debounce of the walk before
        // Where the point is on the screen now: the view may have moved after the figure meanwhile.
        const Point at = first.in([&] {
            auto own = std::dynamic_pointer_cast<World2OwnAvatarMediator>(view(first, kWalker));
            return own->contentLayer()->localToGlobal(Point{x, y});
        });
        pointer.click(at.x, at.y);
        // Off the way and the stop, so no pointer over the figure lights it up.
        pointer.moveTo(at.x, at.y + 100);
        EXPECT_TRUE(first.settle([&] { return type(first, kWalker) == "WALK"; })) << "no walk to " << x << ", " << y;
        // A walk of a few hundred pixels at its pace lasts a few seconds of clock time.
        // A frame shows a file once it has arrived and the frame before asked for it too.
        std::string before;
        for (int frame = 0; frame < 500 && type(first, kWalker) == "WALK"; ++frame) {
            const std::string file = first.in([&] { return clip->getFileWithDirection().str(); });
            if (!first.in([&] { return clip->isLoaded(file); })) {
                first.settle([&] { return first.in([&] { return clip->isLoaded(file); }); });
            } else if (file == before) {
                walk.steps.push_back(figurePicture(first, clip));
                walk.stepFiles.insert(file);
            }
            before = file;
            first.advance(40);
        }
        EXPECT_TRUE(first.settle([&] {
            walk.standingFile = first.in([&] { return clip->getFileWithDirection().str(); });
            return type(first, kWalker) == "IDLE" && first.in([&] { return clip->isLoaded(walk.standingFile); });
        }));
        first.advance(100);
        EXPECT_EQ(first.in([&] { return clip->getFileWithDirection().str(); }), walk.standingFile);
        walk.standing = figurePicture(first, clip);
        return walk;
    };
    const auto start = first.in([&] {
        auto a = avatar(first, kWalker);
        return std::pair{a->screenPosition()->x(), a->screenPosition()->y()};
    });
    // To the right, then down the room: the walk turns the figure from one direction to another.
    const Walk right = walkTo(start.first + 150, start.second);
    const Walk down = walkTo(start.first + 150, start.second + 100);

    for (const Walk* walk : {&right, &down}) {
        SCOPED_TRACE(walk == &down ? "walking down" : "walking right");
        ASSERT_GT(walk->steps.size(), 5u);
        const std::set<std::vector<uint32_t>> distinct(walk->steps.begin(), walk->steps.end());
        EXPECT_GE(distinct.size(), 2u) << "the steps never change the figure's picture";
        EXPECT_TRUE(std::all_of(walk->steps.begin(), walk->steps.end(), showsShirt));
        EXPECT_TRUE(showsShirt(walk->standing));
        EXPECT_EQ(walk->standingFile.find("walk"), std::string::npos) << walk->standingFile;
    }
    // Seen from the front the figure stands on two legs: a row across its shins crosses the
    // trousers twice, with the room between them.
    const auto trousers = SmallWorld::lookParts(SmallWorld::kUserId).trousers;
    auto legsApart = [&](const std::vector<uint32_t>& picture) {
        constexpr int kWidth = 90, kShins = 115 - 25;  // the row 25 room pixels above the feet
        int runs = 0;
        bool inRun = false;
        for (int x = 0; x < kWidth; ++x) {
            const bool on = SmallWorld::nearColour({trousers}, picture[std::size_t(kShins * kWidth + x)]);
            runs += on && !inRun;
            inRun = on;
        }
        return runs == 2;
    };
    EXPECT_TRUE(legsApart(down.standing) || legsApart(right.standing)) << "no direction shows two legs";
    EXPECT_NE(down.standingFile, right.standingFile) << "the turn kept the direction";
    EXPECT_NE(down.standing, right.standing) << "the turn kept the picture";
    EXPECT_NE(down.stepFiles, right.stepFiles);
}

}  // namespace
}  // namespace kalvo::app

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "domain/Messages.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomMessages.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/store/LocalStore.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"
#include "support/world/PlantedRoom.h"
#include "support/world/RoomBuilder.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/AuthenticationService.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/RoomService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {
namespace {

using testing::RoomService;
using testing::SmallWorld;
using testing::WorldReply;

const std::string kRoomContext = std::string(contexts::WorldRoom) + SmallWorld::kStartRoom;
constexpr const char* kSecondToken = "second-sign-on-token";
constexpr int32_t kSecondUser = 1002;

class RoomEntryTest : public ::testing::Test {
protected:
    RoomEntryTest() {
        small.signOnService().setReply(kSecondToken,
                                       WorldReply::ok(testing::SignOnService::profile(kSecondUser, "Bobba")));
    }

    // The room model of the room context, null while there is none.
    static std::shared_ptr<World2RoomImpl> roomModel(WorldClient& client, const std::string& context = kRoomContext) {
        return client.in([&]() -> std::shared_ptr<World2RoomImpl> {
            auto room = Contexts::available(context);
            if (!room) return nullptr;
            auto facade = room->facade();
            return facade ? std::dynamic_pointer_cast<World2RoomImpl>(facade->retrieveProxy(Text("Model"))) : nullptr;
        });
    }
    // The profile ids of the avatars the room model holds, in its order.
    static std::vector<std::string> avatarsIn(WorldClient& client) {
        return client.in([&] {
            std::vector<std::string> ids;
            auto room = roomModel(client);
            if (!room || !room->avatars()) return ids;
            for (const Value& v : room->avatars()->items())
                if (auto avatar = v.as<WorldBaseAvatar>()) ids.push_back(avatar->profileId().str());
            return ids;
        });
    }
    static bool entered(WorldClient& client) { return client.roomStatus() == "roomEntered" && roomModel(client); }
    std::string storedUct(WorldClient& client) {
        return client.in([&] {
            auto stores = client.host().application()->localStores();
            const Value uct = stores ? stores->getLocal("kAlvo/config/uct", "/")->get("uct") : Value();
            return uct.isText() ? uct.asText().str() : std::string();
        });
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
};

// A real sign-on without a stored client id: the world context starts, fetches a client id and
// stores it, asks for the start room's information, and enters it through its room controller,
// its room file and the room service; the own avatar stands at the room's default position.
TEST_F(RoomEntryTest, TheSignedOnUserEntersTheStartRoomAndARestartFetchesNoNewClientId) {
    WorldClient client(small, "a");
    {
        ASSERT_TRUE(client.settle([&] { return entered(client); }))
            << "status \"" << client.roomStatus() << "\", start reached " << client.host().reached()
            << ", rooms asked for " << testing::join(small.roomManagementService().infoRequests());
        EXPECT_EQ(small.authenticationService().uctRequests(), 1);
        EXPECT_EQ(storedUct(client), testing::AuthenticationService::kDefaultUct);
        const auto asked = small.roomManagementService().infoRequests();
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front(), SmallWorld::kStartRoom);
        // The room service saw the user reserve and enter, and holds the user's avatar now.
        const auto operations = small.roomService().operations(SmallWorld::kStartRoom);
        EXPECT_NE(std::find(operations.begin(), operations.end(), "reserve"), operations.end());
        EXPECT_NE(std::find(operations.begin(), operations.end(), "enter"), operations.end());
        EXPECT_EQ(small.roomService().players(SmallWorld::kStartRoom), std::vector<int32_t>{SmallWorld::kUserId});
        EXPECT_TRUE(client.hasContext(kRoomContext));
        // The own avatar is in the room, at the room's default position.
        EXPECT_EQ(avatarsIn(client), std::vector<std::string>{std::to_string(SmallWorld::kUserId)});
        client.in([&] {
            auto room = roomModel(client);
            auto avatar = room->avatars()->getItemAt(0).as<WorldBaseAvatar>();
            ASSERT_TRUE(avatar && avatar->screenPosition());
            EXPECT_EQ(avatar->screenPosition()->x(), SmallWorld::kStartX);
            EXPECT_EQ(avatar->screenPosition()->y(), SmallWorld::kStartY);
        });
    }
    // The next run of the client has its client id: it enters without fetching one.
    client.restart();
    ASSERT_TRUE(client.settle([&] { return entered(client); }));
    EXPECT_EQ(small.authenticationService().uctRequests(), 1);
    EXPECT_EQ(storedUct(client), testing::AuthenticationService::kDefaultUct);
}

// The combined first lookup of the core services fails on its channel, and each name is looked up
// on its own: the client still signs on, connects its user and room channels and enters the start
// room.
TEST_F(RoomEntryTest, AFailedFirstLookupOfTheCoreServicesStillEntersTheStartRoomWithItsChannels) {
    world.script("ServiceRepository", "getServiceInfosMap", 1, WorldReply::failure("Call.Failed", "lost"));
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return entered(client); })) << "status \"" << client.roomStatus() << "\"";
    EXPECT_GE(world.callCount("ServiceRepository", "getServiceInfos"), 10);
    EXPECT_TRUE(client.settleUserChannel(world, SmallWorld::kUserId));
    EXPECT_TRUE(
        client.settleSubscribed(world, "serviceMessagingDestination", std::string("room.") + SmallWorld::kStartRoom));
    EXPECT_EQ(small.roomService().players(SmallWorld::kStartRoom), std::vector<int32_t>{SmallWorld::kUserId});
}

// Servers that list a streaming channel first for the messaging destinations: this client has no
// transport for it and connects by polling the AMF channel listed after it.
TEST_F(RoomEntryTest, ServersListingAStreamingChannelFirstAreReachedByPolling) {
    for (const char* destination : {"userMessagingDestination", "serviceMessagingDestination"}) {
        std::vector<testing::TestWorld::Server> servers;
        for (const auto& host : world.serverHosts()) {
            auto server = world.serverOf(host);
            server.uris.insert(server.uris.begin(), "rtmp://" + host + ":1935/kalvo");
            server.clientTypes = {testing::TestWorld::rtmpClientType};
            servers.push_back(server);
        }
        world.setServers(destination, servers);
    }
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return entered(client); })) << "status \"" << client.roomStatus() << "\"";
    EXPECT_TRUE(client.settleUserChannel(world, SmallWorld::kUserId));
    EXPECT_TRUE(
        client.settleSubscribed(world, "serviceMessagingDestination", std::string("room.") + SmallWorld::kStartRoom));
}

// Two clients of one world in one room: each room state holds the other, so each room model
// shows both avatars.
TEST_F(RoomEntryTest, TwoClientsInTheStartRoomSeeEachOther) {
    WorldClient first(small, "a");
    ASSERT_TRUE(first.settle([&] { return entered(first); })) << first.roomStatus();
    WorldClient second(small, "b", kSecondToken);
    ASSERT_TRUE(second.settle([&] { return entered(second); })) << second.roomStatus();
    EXPECT_EQ(small.roomService().players(SmallWorld::kStartRoom),
              (std::vector<int32_t>{SmallWorld::kUserId, kSecondUser}));
    // The second client met the first in the room state.
    auto shown = avatarsIn(second);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{std::to_string(SmallWorld::kUserId), std::to_string(kSecondUser)}));
}

// The shared video screen reports the own webcam broadcast on the world bus: the current room's
// controller marks the own avatar and tells the room service, on and then off.
TEST_F(RoomEntryTest, TheWebcamStatusOnTheWorldBusMarksTheOwnAvatarAndReachesTheRoom) {
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return entered(client); })) << client.roomStatus();
    auto ownHasWebcam = [&] {
        return client.in([&] {
            auto room = roomModel(client);
            auto own = room && room->avatarsById()
                           ? room->avatarsById()->get("Avatar" + std::to_string(SmallWorld::kUserId)).as<World2Avatar>()
                           : nullptr;
            return own && own->hasWebcam();
        });
    };
    auto changes = [&] { return small.roomService().avatarChanges(SmallWorld::kStartRoom); };
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        const auto before = changes().size();
        client.in([&] { Contexts::get(contexts::WorldBus)->as<IRoomControllerImpl>().setWebcamStatus(on); });
        EXPECT_EQ(ownHasWebcam(), on);
        ASSERT_TRUE(client.settle([&] { return changes().size() == before + 1; })) << testing::join(changes());
        EXPECT_NE(changes().back().find("hasWebcam"), std::string::npos) << changes().back();
    }
}

// A movement of the first client's own avatar goes out through its room controller (the room
// context's "sendMessage", as the own avatar's view sends it) and is played by the second client's
// room model on its copy of that avatar.
// Both clients draw their ids from the same seed, so their room consumers share an id: the
// world must still hold two subscriptions.
TEST_F(RoomEntryTest, AMovementSentByOneClientsRoomIsAppliedByTheOthersRoomModel) {
    WorldClient first(small, "a");
    ASSERT_TRUE(first.settle([&] { return entered(first); })) << first.roomStatus();
    WorldClient second(small, "b", kSecondToken);
    ASSERT_TRUE(second.settle([&] { return entered(second); })) << second.roomStatus();
    const std::string mover = "Avatar" + std::to_string(SmallWorld::kUserId);
    auto copyOfFirst = [&]() -> std::shared_ptr<WorldBaseAvatar> {
        return second.in([&]() -> std::shared_ptr<WorldBaseAvatar> {
            auto room = roomModel(second);
            return room && room->avatarsById() ? room->avatarsById()->get(mover).as<WorldBaseAvatar>() : nullptr;
        });
    };
    ASSERT_TRUE(copyOfFirst());
    // The own avatar beams in and walks in first; the list below is numbered after that walk.
    auto walkInSequence = [&] {
        return first.in([&] {
            auto room = roomModel(first);
            auto own = room && room->avatarsById() ? room->avatarsById()->get(mover).as<WorldBaseAvatar>() : nullptr;
            return walkedIn(own) ? own->currentAction()->sequenceId() : 0;
        });
    };
    ASSERT_TRUE(first.settle(
        [&] {
            second.advance(20);
            return walkInSequence() != 0;
        },
        30000));
    const int32_t next = walkInSequence() + 1;

    first.in([&] {
        auto room = roomModel(first);
        auto own = room->avatarsById()->get(mover).as<WorldBaseAvatar>();
        ASSERT_TRUE(own);
        auto action = std::make_shared<AvatarPositionAction>();
        auto to = std::make_shared<P2D>();
        to->setX(450);
        to->setY(320);
        action->setPosition(to);
        action->setAttitude(std::make_shared<Attitude>());
        action->setType(AvatarActionType::STAND);
        action->setSequenceId(next);
        auto actions = std::make_shared<platform::ArrayCollection>(ValueList{Value(action)});
        auto context = Contexts::available(kRoomContext)->facade();
        RoomMessages::sendOwnActions(
            *own, actions, SmallWorld::kUserId, true,
            [context](const std::shared_ptr<KalvoVMDataEvent>& e) { context->dispatchEvent(e); });
    });
    auto standsAt = [&](double x, double y) {
        return second.in([&] {
            auto avatar = copyOfFirst();
            if (!avatar || !avatar->actionQueue()) return false;
            for (const Value& v : avatar->actionQueue()->items())
                if (auto a = v.as<AvatarPositionAction>();
                    a && a->position() && a->position()->x() == x && a->position()->y() == y)
                    return true;
            auto current = std::dynamic_pointer_cast<AvatarPositionAction>(avatar->currentAction());
            return current && current->position() && current->position()->x() == x && current->position()->y() == y;
        });
    };
    EXPECT_TRUE(second.settle(
        [&] {
            first.advance(20);
            return standsAt(450, 320);
        },
        30000));
}

// A second room: the old room is left at the room service, its room context and channel go; back
// in the first room the history reads each room once, newest first. A room whose file is corrupt
// cancels the change and leaves the user where they were.
TEST_F(RoomEntryTest, ChangingRoomsLeavesTheOldRoomAndACorruptRoomKeepsTheUserWhereTheyWere) {
    const std::string second = "1-3200-0", corrupt = "1-3300-0";
    testing::PlantedRoom garden;
    garden.info = {.isrn = second, .name = "Garden", .worldId = 1};
    garden.defaultPosition = testing::RoomBuilder::point(250, 250);
    testing::plantRoom(world, small.roomManagementService(), small.repositoryService(), garden);
    testing::PlantedRoom broken;
    broken.info = {.isrn = corrupt, .name = "Broken", .worldId = 1};
    // No walkable area: the room file is corrupt.
    broken.file = testing::typedObject("com.kalvo.domain.World2Room", {{"defaultAvatarPosition", Value::null()}});
    testing::plantRoom(world, small.roomManagementService(), small.repositoryService(), broken);

    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return entered(client); })) << client.roomStatus();
    auto requestRoom = [&](const std::string& isrn) {
        client.in([&] {
            Contexts::available(SmallWorld::kWorldContext)->as<IWorldController>().requestRoomChange(Text(isrn), true);
        });
    };
    const std::string secondContext = std::string(contexts::WorldRoom) + second;
    requestRoom(second);
    ASSERT_TRUE(client.settle([&] { return entered(client) || client.hasContext(secondContext); }));
    ASSERT_TRUE(client.settle([&] {
        return client.roomStatus() == "roomEntered" && roomModel(client, secondContext) &&
               !client.hasContext(kRoomContext);
    })) << client.roomStatus();
    EXPECT_EQ(small.roomService().players(second), std::vector<int32_t>{SmallWorld::kUserId});
    ASSERT_TRUE(client.settle([&] { return small.roomService().players(SmallWorld::kStartRoom).empty(); }))
        << "the old room was left at the room service";
    EXPECT_TRUE(client.settle([&] {
        return world.subscriberCount("serviceMessagingDestination", std::string("room.") + SmallWorld::kStartRoom) == 0;
    })) << "the old room's channel is gone";

    requestRoom(SmallWorld::kStartRoom);
    ASSERT_TRUE(client.settle([&] {
        return client.roomStatus() == "roomEntered" && roomModel(client) && !client.hasContext(secondContext);
    }));
    auto history = [&] {
        return client.in([&] {
            std::vector<std::string> ids;
            auto list = Contexts::available(SmallWorld::kWorldContext)->as<IWorldController>().getHistory();
            if (list)
                for (const Value& v : list->items()) ids.push_back(testing::textOf(testing::memberOf(v, "isrn")));
            return ids;
        });
    };
    EXPECT_EQ(history(), (std::vector<std::string>{SmallWorld::kStartRoom, second}));

    // The corrupt room: the change is cancelled and the start room stays current.
    requestRoom(corrupt);
    ASSERT_TRUE(client.settle([&] {
        for (const auto& call : world.calls("EmailService", "log"))
            if (call.arguments.find("IllegalState.CorruptRoom") != std::string::npos) return true;
        return false;
    }));
    client.advance(2000);
    EXPECT_EQ(client.roomStatus(), "roomEntered");
    EXPECT_TRUE(roomModel(client));
    EXPECT_FALSE(client.hasContext(std::string(contexts::WorldRoom) + corrupt));
    EXPECT_EQ(history(), (std::vector<std::string>{SmallWorld::kStartRoom, second}));
    EXPECT_EQ(small.roomService().players(SmallWorld::kStartRoom), std::vector<int32_t>{SmallWorld::kUserId});
}

// The room service's own refusals cancel the change: a full start room is not entered, and the
// client is left without a room (nothing to go back to), its status back at "roomEntered".
TEST_F(RoomEntryTest, AFullRoomRefusesTheReservationAndTheChangeIsCancelled) {
    small.roomService().setCapacity(SmallWorld::kStartRoom, 1);
    small.roomService().addPlayer(SmallWorld::kStartRoom, RoomService::avatar(4242));
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] {
        for (const auto& c : small.roomService().calls())
            if (c.operation == "reserve" && c.refused) return true;
        return false;
    }));
    client.advance(2000);
    EXPECT_EQ(client.roomStatus(), "roomEntered");
    EXPECT_FALSE(client.hasContext(kRoomContext));
    EXPECT_EQ(small.roomService().players(SmallWorld::kStartRoom), std::vector<int32_t>{4242});
    const auto operations = small.roomService().operations(SmallWorld::kStartRoom);
    EXPECT_EQ(std::count(operations.begin(), operations.end(), "enter"), 0);
}

// Entering another user's empty room tells its owner once, on the owner's user channel: the
// owner's client receives the notice with the visitor's id, name and the room. A visit to an
// owner's room that others are in tells nothing.
TEST_F(RoomEntryTest, EnteringAnotherUsersEmptyRoomTellsItsOwnerOnce) {
    const std::string empty = "0-" + std::to_string(kSecondUser) + "-0";
    const std::string busy = "0-" + std::to_string(kSecondUser) + "-1";
    for (const auto& [isrn, users] : {std::pair{empty, 0}, std::pair{busy, 3}}) {
        testing::PlantedRoom room;
        room.info = {.isrn = isrn, .name = "Bobba's room", .owner = kSecondUser, .totalUserCount = users};
        testing::plantRoom(world, small.roomManagementService(), small.repositoryService(), room);
    }
    // What the owner's client receives; outlives the client, whose handler writes to it.
    struct Received {
        std::string type, isrn, name;
        int32_t senderId = 0;
    };
    std::vector<Received> received;
    WorldClient owner(small, "b", kSecondToken);
    ASSERT_TRUE(owner.settle([&] { return entered(owner); })) << owner.roomStatus();
    // The notice comes pushed on the owner's user channel, which a loaded machine may join late.
    ASSERT_TRUE(owner.settleUserChannel(world, kSecondUser));
    owner.in([&] {
        auto handler = std::make_shared<Function>([&](Args args) {
            auto event = args.empty() ? nullptr : args[0].as<platform::MessageEvent>();
            if (!event || !event->message) return Value();
            Received r;
            r.type = testing::textOf(event->message->header("KalvoType"));
            if (auto body = event->message->body.as<UserRoomEnteredMessage>()) {
                r.isrn = body->isrn().str();
                r.name = body->name().str();
                r.senderId = body->senderId();
            }
            received.push_back(r);
            return Value();
        });
        auto handlers = std::make_shared<Object>();
        handlers->set(Text("com.kalvo.service.notification.UserRoomEnteredMessage"),
                      Value(std::make_shared<MessageHandlerDescriptor>(handler)));
        IMessagingManager::Stub(Contexts::get(contexts::RPCManager)).addUserHandlers(handlers);
    });

    WorldClient visitor(small, "a");
    ASSERT_TRUE(visitor.settle([&] { return entered(visitor); })) << visitor.roomStatus();
    auto enter = [&](const std::string& isrn) {
        visitor.in([&] {
            Contexts::available(SmallWorld::kWorldContext)->as<IWorldController>().requestRoomChange(Text(isrn), true);
        });
        const std::string context = std::string(contexts::WorldRoom) + isrn;
        return visitor.settle([&] { return visitor.roomStatus() == "roomEntered" && roomModel(visitor, context); });
    };
    auto ownerHears = [&](int64_t ms) {
        for (int64_t t = 0; t < ms; t += 100) {
            visitor.advance(100);
            owner.advance(100);
        }
    };

    ASSERT_TRUE(enter(empty)) << visitor.roomStatus();
    EXPECT_TRUE(owner.settle([&] {
        visitor.advance(20);
        return !received.empty();
    })) << "the owner's client received no notice";
    ownerHears(2000);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].type, "com.kalvo.service.notification.UserRoomEnteredMessage");
    EXPECT_EQ(received[0].senderId, SmallWorld::kUserId);
    EXPECT_EQ(received[0].name, SmallWorld::kUserName);
    EXPECT_EQ(received[0].isrn, empty);

    ASSERT_TRUE(enter(busy)) << visitor.roomStatus();
    ownerHears(3000);
    EXPECT_EQ(received.size(), 1u) << "a room with others in it tells its owner nothing";
}

// An enter the room service refuses for want of a reservation (the reservation is gone between
// reserve and enter) cancels the change: the user stays in the room they were in.
TEST_F(RoomEntryTest, AnEnterWithoutAReservationIsRefusedAndTheUserStaysWhereTheyWere) {
    const std::string next = "1-3200-0";
    testing::PlantedRoom garden;
    garden.info = {.isrn = next, .name = "Garden", .worldId = 1};
    testing::plantRoom(world, small.roomManagementService(), small.repositoryService(), garden);
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return entered(client); })) << client.roomStatus();
    // The reservation the service grants names no reservation it holds.
    world.script(RoomService::destination, "reserve", 2,
                 WorldReply::ok(testing::typedObject("com.kalvo.domain.World2RoomEnterInfo",
                                                     {{"reserveId", Value(Text("reservation-unknown"))}})));
    const auto before = small.roomService().calls().size();
    client.in([&] {
        Contexts::available(SmallWorld::kWorldContext)->as<IWorldController>().requestRoomChange(Text(next), true);
    });
    auto refusedEnter = [&] {
        const auto calls = small.roomService().calls();
        for (std::size_t i = before; i < calls.size(); ++i)
            if (calls[i].operation == "enter" && calls[i].refused) return true;
        return false;
    };
    ASSERT_TRUE(client.settle(refusedEnter)) << "no enter was refused";
    client.advance(2000);
    EXPECT_EQ(client.roomStatus(), "roomEntered");
    EXPECT_TRUE(roomModel(client)) << "the old room context is there";
    EXPECT_FALSE(client.hasContext(std::string(contexts::WorldRoom) + next));
    EXPECT_TRUE(small.roomService().players(next).empty());
    EXPECT_EQ(small.roomService().players(SmallWorld::kStartRoom), std::vector<int32_t>{SmallWorld::kUserId});
}

// A reconnect re-enters the current room, as the session start does after a lost connection: the
// room is left and entered again at the room service, and its room context is there after.
TEST_F(RoomEntryTest, AReconnectLeavesAndEntersTheCurrentRoomAgain) {
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return entered(client); })) << client.roomStatus();
    const auto before = small.roomService().operations(SmallWorld::kStartRoom).size();
    client.in([&] {
        Contexts::available(SmallWorld::kWorldContext)
            ->as<IWorldController>()
            .requestRoomChange(Text(SmallWorld::kStartRoom), true, true, false, true);
    });
    auto since = [&] {
        auto all = small.roomService().operations(SmallWorld::kStartRoom);
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    };
    auto has = [](const std::vector<std::string>& ops, const std::string& op) {
        return std::find(ops.begin(), ops.end(), op) != ops.end();
    };
    ASSERT_TRUE(client.settle([&] {
        const auto ops = since();
        return has(ops, "enter") && (has(ops, "leave") || has(ops, "leaveRoom")) && entered(client);
    })) << "operations since: "
        << testing::join(since()) << ", status " << client.roomStatus();
    client.advance(2000);
    const auto ops = since();
    const auto left =
        std::find_if(ops.begin(), ops.end(), [](const std::string& o) { return o.rfind("leave", 0) == 0; });
    const auto reentered = std::find(left, ops.end(), "enter");
    EXPECT_NE(reentered, ops.end()) << "the room is entered again after it was left: " << testing::join(ops);
    EXPECT_EQ(client.roomStatus(), "roomEntered");
    EXPECT_TRUE(roomModel(client));
    EXPECT_EQ(small.roomService().players(SmallWorld::kStartRoom), std::vector<int32_t>{SmallWorld::kUserId});
}

}  // namespace
}  // namespace kalvo::app

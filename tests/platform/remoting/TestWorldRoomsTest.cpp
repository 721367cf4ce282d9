/*
 * Checks the test world's own services for rooms, room information and sign-on by calling them as
 * clients do, through remote objects and channels. Each visitor reserves first, keeps the
 * reservation it was given and enters with it; what the others see is then read back through the
 * room state. The service objects live in the test's process beside the world, so a test can set
 * capacities and replies on them directly and compare their records with what went over the wire.
 * The last test adds a polling consumer and a producer to show which sender the world stamps on
 * published messages.
 */
#include "RemotingWorld.h"
#include "platform/remoting/Consumer.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/remoting/Producer.h"
#include "support/world/RoomVisitor.h"
#include "support/world/WorldValues.h"
#include "support/world/services/AuthenticationService.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/RoomService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::platform::remotingtest {
namespace {

using kalvo::testing::itemsOf;
using kalvo::testing::memberOf;
using kalvo::testing::RoomManagementService;
using kalvo::testing::RoomService;
using kalvo::testing::textOf;
using kalvo::testing::WorldReply;

constexpr const char* kRoom = "1-3100-0";

// The rooms of the test world as clients meet them: each visitor is a client of its own (its own
// connection and client id) calling the room service the way a room-bound stub does.
class TestWorldRoomsTest : public RemotingWorldTest {
protected:
    // The reservation stays undefined until a reserve succeeds; a test may also put another
    // visitor's in its place.
    struct Visitor {
        int32_t id;
        std::shared_ptr<RemoteObject> service;
        Value reservation;
    };
    // A room's service is reached at the room's own address, as the lookup gives it.
    Visitor visitor(int32_t id) { return {id, remote(RoomService::destination, {{s1() + "?room=" + kRoom}}), Value()}; }
    // Reserves and remembers the reservation; the fault code, empty on success.
    std::string reserve(Visitor& v) {
        // The room being left is a room id too, and not the room of the call.
        auto a = call(*v.service, "reserve", {RoomService::avatar(v.id), Value("uct"), Value("1-1-0"), Value("1")});
        // A refused reserve leaves the old reservation standing, so a later enter presents that
        // one.
        if (a->result) v.reservation = a->result->result;
        return a->faultCode();
    }
    std::string enter(Visitor& v) {
        // The reservation is sent as it is, even when there is none, so that the service and not
        // this helper does the refusing.
        return call(*v.service, "enter", {v.reservation, Value::null(), Value(false), Value("uct")})->faultCode();
    }
    std::vector<int32_t> presentAsSeenBy(Visitor& v) {
        // Asks with the reservation's id, where other tests pass the room's id; the service
        // answers to both.
        auto a = call(*v.service, "getRoomState", {memberOf(v.reservation, "reserveId")});
        std::vector<int32_t> ids;
        // A fault reads as an empty room here, which fails against any list of expected ids.
        if (!a->result) return ids;
        for (const Value& p : itemsOf(memberOf(a->result->result, "players")))
            ids.push_back(std::stoi(textOf(memberOf(p, "profileId"))));
        return ids;
    }

    // Uses the base class's world, which is built before this member and destroyed after it.
    RoomService rooms{world};
};

TEST_F(TestWorldRoomsTest, TheRoomServiceEntersOnlyReservedAvatarsWhileThereIsRoomAndSharesTheRoomBetweenClients) {
    // Two places for three visitors, so the third meets a full room.
    rooms.setCapacity(kRoom, 2);
    rooms.setPropertyState(kRoom, "children.A1.transients.status", Value(3));
    Visitor ada = visitor(11), bob = visitor(12), cid = visitor(13);

    // This is deliberately the very first call to the room service: the check of the recorded
    // calls at the end relies on it being at index 0.
    EXPECT_EQ(enter(bob), RoomService::kNoReservation) << "no reservation was made";
    EXPECT_EQ(reserve(ada), "");
    // rfind with position 0 matches at the start only, so this tests for a prefix.
    EXPECT_EQ(textOf(memberOf(ada.reservation, "reserveId")).rfind("reservation-", 0), 0u);
    EXPECT_EQ(enter(ada), "");
    EXPECT_EQ(reserve(bob), "");
    // Another visitor's reservation is not the caller's.
    cid.reservation = bob.reservation;
    // The reservation is a real one, but it was made over bob's connection, and the service ties
    // it to the one who reserved.
    EXPECT_EQ(enter(cid), RoomService::kNoReservation);
    EXPECT_EQ(enter(bob), "");
    // With ada and bob inside, a full room already refuses the reservation, not just the entry.
    EXPECT_EQ(reserve(cid), RoomService::kRoomFull) << "two places, both taken";

    // Both clients see both avatars, in the order they entered, and the room's property states.
    EXPECT_EQ(presentAsSeenBy(ada), (std::vector<int32_t>{11, 12}));
    EXPECT_EQ(presentAsSeenBy(bob), (std::vector<int32_t>{11, 12}));
    auto state = call(*bob.service, "getRoomState", {Value(Text(kRoom))});
    ASSERT_TRUE(state->result);
    const ValueList properties = itemsOf(memberOf(state->result->result, "propertyStates"));
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(textOf(memberOf(properties[0], "key")), "children.A1.transients.status");

    // A leave frees a place; the one who left needs a new reservation to come back.
    EXPECT_EQ(call(*ada.service, "leave", {Value::null(), Value("1-1-0")})->faultCode(), "");
    // ada still holds the reservation from the first visit, and it no longer counts.
    EXPECT_EQ(enter(ada), RoomService::kNoReservation);
    EXPECT_EQ(reserve(cid), "");
    EXPECT_EQ(enter(cid), "");
    // The order of entry is kept: 11 leaves the list {11, 12}, and 13 joins behind 12.
    EXPECT_EQ(rooms.players(kRoom), (std::vector<int32_t>{12, 13}));

    // A place taken between the reservation and the entry refuses the entry.
    rooms.setCapacity(kRoom, 3);
    Visitor dan = visitor(14), eve = visitor(15);
    EXPECT_EQ(reserve(dan), "");
    EXPECT_EQ(reserve(eve), "");
    EXPECT_EQ(enter(dan), "");
    EXPECT_EQ(enter(eve), RoomService::kRoomFull);
    EXPECT_EQ(rooms.players(kRoom), (std::vector<int32_t>{12, 13, 14}));

    // Every call is recorded with its room and caller.
    const auto calls = rooms.calls();
    // Index 0 is bob's refused enter, index 1 ada's reserve. The caller is known from the reserve
    // on, which is why the first is 0 and the second 11.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().operation, "enter");
    EXPECT_TRUE(calls.front().refused);
    EXPECT_EQ(calls.front().caller, 0) << "a connection that never reserved names nobody";
    EXPECT_EQ(calls[1].caller, 11);
    EXPECT_EQ(calls[1].isrn, kRoom);
}

TEST_F(TestWorldRoomsTest, AnAvatarChangeReachesTheOthersThroughTheRoomState) {
    Visitor ada = visitor(11), bob = visitor(12);
    reserve(ada);
    enter(ada);
    reserve(bob);
    enter(bob);
    auto changes = kalvo::makeObject();
    changes->set(Text("hasWebcam"), Value(true));
    // An unknown field does not make the call fail; it is left out of the avatar, as the room
    // state shows below.
    changes->set(Text("noSuchField"), Value(1));
    EXPECT_EQ(call(*ada.service, "changeAvatar", {Value(changes)})->faultCode(), "");
    auto state = call(*bob.service, "getRoomState", {Value(Text(kRoom))});
    ASSERT_TRUE(state->result);
    const ValueList players = itemsOf(memberOf(state->result->result, "players"));
    ASSERT_EQ(players.size(), 2u);
    // Players are listed in the order they entered, so index 0 is ada, who made the change, and
    // index 1 is bob, whose avatar must stay as it was.
    EXPECT_TRUE(memberOf(players[0], "hasWebcam").asBool());
    EXPECT_TRUE(memberOf(players[0], "noSuchField").isUndefined()) << "only fields the avatar has";
    EXPECT_FALSE(memberOf(players[1], "hasWebcam").asBool());
    ASSERT_EQ(rooms.avatarChanges(kRoom).size(), 1u);
}

// A user without a client of its own is listed once, standing where its last walk led, for those
// who enter later.
TEST_F(TestWorldRoomsTest, AVisitorWithoutAClientStandsWhereItsLastWalkLed) {
    // Starts at 100, 100. The two walks below lead to 300, 200 and then to 320, 210, and only the
    // last position may remain.
    kalvo::testing::RoomVisitor vic(world, rooms, kRoom, 21, "Vic", 100, 100);
    vic.walkTo(300, 200);
    vic.walkTo(320, 210);
    Visitor ada = visitor(11);
    reserve(ada);
    enter(ada);
    // The visitor was there before ada, so 21 comes first.
    EXPECT_EQ(presentAsSeenBy(ada), (std::vector<int32_t>{21, 11}));
    auto state = call(*ada.service, "getRoomState", {Value(Text(kRoom))});
    ASSERT_TRUE(state->result);
    const ValueList queue = itemsOf(memberOf(itemsOf(memberOf(state->result->result, "players"))[0], "actionQueue"));
    // One entry after two walks: a newcomer is told where the visitor stands, not the way it took.
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(memberOf(memberOf(queue[0], "position"), "x").asNumber(), 320);
    EXPECT_EQ(memberOf(memberOf(queue[0], "position"), "y").asNumber(), 210);
    EXPECT_EQ(textOf(memberOf(memberOf(queue[0], "type"), "val")), "IDLE");
}

TEST_F(TestWorldRoomsTest, RoomInformationIsServedForKnownRoomsAndAnUnknownOneIsTheRoomNotFoundFault) {
    RoomManagementService management(world);
    // Each value differs from what an empty description would give, so a field the service failed
    // to carry over would show.
    management.setRoom({.isrn = "0-77-1",
                        .name = "Attic",
                        .owner = 77,
                        .minAge = 16,
                        .requiredLevel = 5,
                        .requiredPrivileges = {"USE_VIP_CONTENT"},
                        .privileges = {"AUTO_CLICKER"},
                        .adultContent = true,
                        .totalUserCount = 2});
    auto service = remote(RoomManagementService::destination, {{s1()}});
    auto known = call(*service, "getRoomInfo", {Value(Text("0-77-1"))});
    ASSERT_TRUE(known->result);
    const Value info = known->result->result;
    // The path is not part of the description above; the service derives it from the room's id.
    EXPECT_EQ(textOf(memberOf(info, "roomBasePath")), "/PublicRooms/0-77-1");
    EXPECT_EQ(memberOf(info, "owner").asNumber(), 77);
    EXPECT_EQ(memberOf(info, "minAge").asNumber(), 16);
    EXPECT_EQ(memberOf(info, "requiredLevel").asNumber(), 5);
    EXPECT_TRUE(memberOf(info, "adultContent").asBool());
    EXPECT_TRUE(memberOf(info, "isWorld2").asBool());
    EXPECT_EQ(memberOf(info, "totalUserCount").asNumber(), 2);
    ASSERT_EQ(itemsOf(memberOf(info, "requiredPrivileges")).size(), 1u);
    EXPECT_EQ(textOf(itemsOf(memberOf(info, "requiredPrivileges"))[0]), "USE_VIP_CONTENT");
    // Granted privileges come as Privilege values.
    ASSERT_EQ(itemsOf(memberOf(info, "privileges")).size(), 1u);
    EXPECT_EQ(textOf(memberOf(itemsOf(memberOf(info, "privileges"))[0], "val")), "AUTO_CLICKER");

    auto unknown = call(*service, "getRoomInfo", {Value(Text("1-9-9"))});
    ASSERT_TRUE(unknown->fault);
    EXPECT_EQ(unknown->faultCode(), RoomManagementService::kRoomNotFound);
    EXPECT_NE(unknown->fault->fault->faultString.str().find("1-9-9"), std::string::npos);
    // The request for the unknown room is recorded as well, in order, although it ended in a
    // fault.
    EXPECT_EQ(management.infoRequests(), (std::vector<std::string>{"0-77-1", "1-9-9"}));
}

TEST_F(TestWorldRoomsTest, ClientIdsAreCountedAndASignedOnSessionPublishesAsItsProfile) {
    kalvo::testing::SignOnService signOn(world);
    kalvo::testing::AuthenticationService auth(world);
    // The reply is chosen by the token, which has to match the first argument of the signOn call
    // below.
    signOn.setReply("token", WorldReply::ok(kalvo::testing::SignOnService::profile(4711, "Ada")));
    auth.setNewUct(Value(Text("uct-7")));
    auto authentication = remote(kalvo::testing::AuthenticationService::destination, {{s1()}});
    EXPECT_EQ(call(*authentication, "getNewUCT")->result->result.asText(), "uct-7");
    call(*authentication, "getNewUCT");
    EXPECT_EQ(auth.uctRequests(), 2);

    // A subscriber on another server hears what the signed-on session publishes.
    auto listenerSet = std::make_shared<ChannelSet>();
    // The subscriber polls s2 while the producer sends to s1, so a message has to cross from one
    // server to the other to be heard.
    auto polling = std::make_shared<PollingChannel>(Text("listen"), Text(world.pollingUrl("s2.kalvo.test")));
    polling->setPollingIntervalMs(1000);
    listenerSet->addChannel(polling);
    auto consumer = std::make_shared<Consumer>();
    consumer->setDestination(Text("serviceMessagingDestination"));
    consumer->setSubtopic(Text("room.1"));
    consumer->setChannelSet(listenerSet);
    std::vector<Value> senders;
    auto heard = consumer->addEventListener(Text(MessageEvent::MESSAGE), [&](Event& e) {
        // The cast holds because the listener is registered for message events only.
        senders.push_back(static_cast<MessageEvent&>(e).message->header(kalvo::testing::TestWorld::senderHeader));
    });
    consumer->subscribe();
    // The subscription must be in place before the first publish, since the test counts on hearing
    // both messages.
    ASSERT_TRUE(loop->runUntil([&] { return consumer->subscribed(); }, kWait));

    auto producerSet = std::make_shared<ChannelSet>();
    producerSet->addChannel(std::make_shared<Channel>(Text("send"), Text(s1())));
    auto producer = std::make_shared<Producer>();
    producer->setDestination(Text("serviceMessagingDestination"));
    producer->setChannelSet(producerSet);
    auto publish = [&] {
        auto m = std::make_shared<AsyncMessage>();
        m->setHeader(AsyncMessage::SUBTOPIC_HEADER, Value("room.1"));
        m->setHeader(kalvo::testing::TestWorld::senderHeader, Value(99));  // the client's claim is overwritten
        bool acked = false;
        // No fault handler is given: a send that fails leaves acked false, and the wait below
        // reports it.
        producer->send(m, {[&](const AcknowledgeMessagePtr&) { acked = true; }, nullptr});
        // ASSERT leaves only this lambda, not the test; the count of senders further down still
        // catches a message that went missing.
        ASSERT_TRUE(loop->runUntil([&] { return acked; }, kWait));
    };
    publish();
    // The sign-on goes over a channel set of its own, yet the producer's next message carries the
    // profile's id. The session is thus not bound to the channel that signed on.
    auto signOnService = remote(kalvo::testing::SignOnService::destination, {{s1()}});
    ASSERT_TRUE(call(*signOnService, "signOn", {Value("token"), Value(""), Value(""), Value(0)})->result);
    publish();
    // Polls run on the loop's clock.
    loop->advance(1000);
    loop->runUntil([&] { return senders.size() >= 2; }, kWait);
    // Also catches a timeout of the wait above, whose result is not looked at, before the senders
    // are read by index.
    ASSERT_EQ(senders.size(), 2u);
    EXPECT_EQ(senders[0].asNumber(), 0) << "a session that signed nobody on";
    EXPECT_EQ(senders[1].asNumber(), 4711);
}

}  // namespace
}  // namespace kalvo::platform::remotingtest

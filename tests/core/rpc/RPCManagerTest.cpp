#include <algorithm>

#include "core/rpc/RPCSettings.h"
#include "support/client/RPCTestFixture.h"

namespace kalvo {
namespace {

using namespace rpctest;

constexpr const char* kTenNames =
    "[\"ServiceRepository\", \"AccountingService\", \"SignOnService\", \"AuthenticationService\", "
    "\"ProfileService\", \"ObjectRepository\", \"RoomManagementService\", \"NotificationService\", "
    "\"GiftService\", \"UserTaskService\"]";

TEST_F(RPCManagerTest, CallsWaitForTheOneLookupThenPassTheHostGateInOrder) {
    world.script("ServiceRepository", "getServiceInfosMap", 1, WorldReply::asUsual().held("lookup"));
    world.script("ProfileService", "getProfile", 1, WorldReply::ok(Value("first")).held("first"));
    world.setHandler("ProfileService", "getProfile",
                     [](const WorldCall& c) { return WorldReply::ok(c.arguments.at(0)); });
    start();
    auto argument = makeObject();
    argument->set(Text("n"), Value(1));
    auto a = call("ProfileService", "getProfile", {Value(argument)});
    auto b = call("ProfileService", "getProfile", {Value(2)});
    ASSERT_TRUE(wait([&] { return world.waitingCount("lookup") == 1; }));
    EXPECT_TRUE(manager->isWaitingForLookup("ProfileService"));
    EXPECT_EQ(world.callCount("ProfileService", "getProfile"), 0);
    world.release("lookup");

    // The first call to the host runs alone; the second goes once the first has its answer.
    ASSERT_TRUE(wait([&] { return world.waitingCount("first") == 1; }));
    loop->runOnce(20);
    EXPECT_EQ(world.callCount("ProfileService", "getProfile"), 1);
    EXPECT_FALSE(b->done());
    world.release("first");
    ASSERT_TRUE(wait([&] { return a->done() && b->done(); }));
    EXPECT_EQ(a->result->result.asText(), "first");
    EXPECT_EQ(b->result->result.asInt(), 2);

    auto lookups = world.calls("ServiceRepository", "getServiceInfosMap");
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].arguments, std::string("[1, ") + kTenNames + "]");
    auto sent = world.calls("ProfileService", "getProfile");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].arguments, "[{n: 1}]");
    EXPECT_EQ(sent[1].arguments, "[2]");
    // The message carried a copy of the arguments, not the caller's object.
    auto body = a->result->token->message()->body.as<Array>();
    ASSERT_TRUE(body);
    EXPECT_NE(body->items().at(0).identity(), argument.get());
    EXPECT_TRUE(manager->hasSession(RPCManagerBase::hostOf(*manager->remoteObjectFor("ProfileService"))));

    // Each server's policy file was asked for once.
    for (const char* host : {"s1.kalvo.test", "s2.kalvo.test"})
        EXPECT_EQ(world.requestCount(host, "/crossdomain.xml"), 1);
}

TEST_F(RPCManagerTest, AFailedFirstCallLetsTheNextOneThroughTheGate) {
    world.script("ShopService", "buy", 1, WorldReply::failure("IllegalArgument.Nope", "no").held("first"));
    world.script("ShopService", "buy", 0, WorldReply::ok(Value("bought")));
    start();
    auto a = call("ShopService", "buy");
    auto b = call("ShopService", "buy");
    ASSERT_TRUE(wait([&] { return world.waitingCount("first") == 1; }));
    EXPECT_EQ(world.callCount("ShopService", "buy"), 1);
    world.release("first");
    ASSERT_TRUE(wait([&] { return a->done() && b->done(); }));
    EXPECT_EQ(a->faultCode(), "IllegalArgument.Nope");
    EXPECT_EQ(b->result->result.asText(), "bought");
    EXPECT_EQ(world.callCount("ServiceRepository", "getServiceInfos"), 1) << "looked up once";
}

TEST_F(RPCManagerTest, ResponderSeesTheReplyBeforeItsPiggyBackedMessages) {
    auto piggy = [](const char* type) {
        auto m = std::make_shared<AsyncMessage>();
        m->setHeader("KalvoType", Value(type));
        return Value(m);
    };
    world.script("ProfileService", "get", 0,
                 WorldReply::ok(Value(1)).withPiggyback({piggy("t1"), piggy("t2"), piggy("t3")}));
    start();
    std::shared_ptr<IResponder> r;
    auto heard = std::make_shared<Heard>();
    r = makeResponder([&, heard](const Value& v) {
        heard->result = v.as<ResultEvent>();
        events.push_back("responder");
        // A responder may take out the messages it handles itself.
        auto list = heard->result->message->header("KalvoPiggy").as<Array>();
        list->items().erase(list->items().begin() + 1);
    });
    proxy().callRemoteMethod(Text("ProfileService"), Text("get"), r, {});
    ASSERT_TRUE(wait([&] { return heard->done() && events.size() >= 3; }));
    EXPECT_EQ(events, (std::vector<std::string>{"responder", "t1", "t3"}));
}

TEST_F(RPCManagerTest, RemoteServicesPlainAndRoomBound) {
    start();
    auto stub = manager->getRemoteService(Text("RoomService(0-1234567-0)"));
    ASSERT_TRUE(stub);
    EXPECT_EQ(std::dynamic_pointer_cast<TestStub<kRoom>>(stub)->isrn, "0-1234567-0");
    EXPECT_EQ(manager->getRemoteService(Text("RoomService(0-1234567-0)")), stub);
    EXPECT_NE(manager->getRemoteService(Text("RoomService")), stub);
    EXPECT_FALSE(std::dynamic_pointer_cast<TestStub<kProfile>>(manager->getRemoteService(Text("ProfileService")))
                     ->manager.expired());
    EXPECT_EQ(manager->getRemoteService(Text("Room Service")), nullptr);
    try {
        manager->getRemoteService(Text("NoSuchService"));
        ADD_FAILURE() << "an unknown service gave a stub";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Service: NoSuchService is not available.");
    }

    // A room-bound destination: the servers the lookup gives for the room, the bare service name.
    world.setRoomServers("RoomService", "0-1234567-0", {world.serverOf("s2.kalvo.test")});
    world.setHandler("RoomService", "enter", [](const WorldCall& c) { return WorldReply::ok(Value(c.listener)); });
    auto entered = call("RoomService(0-1234567-0)", "enter");
    ASSERT_TRUE(wait([&] { return entered->done(); }));
    ASSERT_TRUE(entered->result) << entered->faultCode();
    EXPECT_EQ(entered->result->result.asText(), "s2.kalvo.test");
    auto lookups = world.calls("ServiceRepository", "getServiceInfo");
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].arguments, "[1, \"RoomService\", \"0-1234567-0\"]");
    EXPECT_EQ(manager->remoteObjectsByRoom().at("0-1234567-0"), std::vector<std::string>{"RoomService(0-1234567-0)"});

    manager->invalidateRoomDependendChannels(Text("0-1234567-0"));
    EXPECT_FALSE(manager->remoteObjectFor("RoomService(0-1234567-0)"));
    auto again = call("RoomService(0-1234567-0)", "enter");
    ASSERT_TRUE(wait([&] { return again->done(); }));
    EXPECT_EQ(world.callCount("ServiceRepository", "getServiceInfo"), 2);
    EXPECT_EQ(manager->getRemoteService(Text("RoomService(0-1234567-0)")), stub);
}

TEST_F(RPCManagerTest, EmptyLookups) {
    world.setServers("S3Service", {});
    world.setServers("QuizService", {});
    start();
    auto a = call("S3Service", "sign");
    auto b = call("S3Service", "sign");
    ASSERT_TRUE(wait([&] { return a->done() && b->done(); }));
    for (auto& h : {a, b}) {
        EXPECT_EQ(h->faultCode(), "Warning.ServiceUnavailable");
        EXPECT_EQ(h->fault->fault->faultString, "the service is unavailable right now");
    }
    EXPECT_FALSE(manager->isWaitingForLookup("S3Service")) << "the next call looks it up again";
    auto c = call("S3Service", "sign");
    ASSERT_TRUE(wait([&] { return c->done(); }));
    EXPECT_EQ(world.callCount("ServiceRepository", "getServiceInfos"), 2);

    call("QuizService", "ask");
    ASSERT_TRUE(wait([&] { return !errors->shown.empty(); }));
    EXPECT_EQ(errors->shown[0].level, 100);
    EXPECT_EQ(errors->shown[0].code, 5);
    EXPECT_EQ(errors->shown[0].data, "QuizService");
    EXPECT_TRUE(manager->isWaitingForLookup("QuizService"));
}

TEST_F(RPCManagerTest, LogoutUserDisablesButIsSentAndDroppedCallsStillAnswer) {
    world.script("AuthenticationService", "logoutUser", 0, WorldReply::ok());
    world.script("ProfileService", "get", 0, WorldReply::ok(Value("ok")));
    start();
    // The messaging manager exists from the first lookup result on: it pauses with the manager.
    ASSERT_TRUE(wait([&] { return manager->serviceRepository() != nullptr; }));
    manager->pause();
    auto paused = call("ProfileService", "get");
    ASSERT_TRUE(wait([&] { return paused->done(); }));
    EXPECT_EQ(paused->faultCode(), "Client.Error.CallDropped");
    EXPECT_EQ(world.callCount("ProfileService", "get"), 0);
    manager->resume();
    EXPECT_EQ(call("ProfileService", "get")->done(), false);

    auto out = call("AuthenticationService", "logoutUser");
    EXPECT_TRUE(manager->isDisabledDueToLogout());
    ASSERT_TRUE(wait([&] { return out->done(); }));
    EXPECT_TRUE(out->result);
    EXPECT_EQ(world.callCount("AuthenticationService", "logoutUser"), 1);

    auto dropped = call("ProfileService", "get");
    EXPECT_FALSE(dropped->done()) << "a dropped call answers in a later turn, never inside the call";
    auto uninterceptable = call("ProfileService", "get", {}, false);
    ASSERT_TRUE(wait([&] { return dropped->done() && uninterceptable->done(); }));
    EXPECT_EQ(dropped->faultCode(), "Client.Error.CallDropped");
    EXPECT_EQ(uninterceptable->result->result.asText(), "ok");
    EXPECT_EQ(world.callCount("ProfileService", "get"), 2);
    EXPECT_NE(std::find(events.begin(), events.end(), "disconnectMessaging"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "paused"), events.end());
}

TEST_F(RPCManagerTest, CredentialsGoToEveryRemoteObjectOnce) {
    world.setHandler("ProfileService", "who", [](const WorldCall& c) { return WorldReply::ok(Value(c.loggedInUser)); });
    start();
    manager->setCredentials(Text("anna"), Text("secret"));
    try {
        manager->setCredentials(Text("bob"), Text("other"));
        ADD_FAILURE() << "credentials were set twice";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "credentials already set");
    }
    auto who = call("ProfileService", "who");
    ASSERT_TRUE(wait([&] { return who->done(); }));
    ASSERT_TRUE(who->result) << who->faultCode();
    EXPECT_EQ(who->result->result.asText(), "anna");
    manager->logout();
    manager->setCredentials(Text("bob"), Text("other"));
    EXPECT_NE(std::find(events.begin(), events.end(), "credentials bob"), events.end());
}

TEST_F(RPCManagerTest, AStoppedServerFailsOverToTheOtherServerOfTheService) {
    world.setHandler("ProfileService", "where", [](const WorldCall& c) { return WorldReply::ok(Value(c.listener)); });
    start();
    auto first = call("ProfileService", "where");
    ASSERT_TRUE(wait([&] { return first->done(); }));
    const std::string used = first->result->result.asText().str();
    world.stopListener(used);
    auto second = call("ProfileService", "where");
    ASSERT_TRUE(wait([&] { return second->done(); }));
    ASSERT_TRUE(second->result) << second->faultCode();
    EXPECT_NE(second->result->result.asText().str(), used);
}

TEST_F(RPCManagerTest, TheOperatorDomainWordSettingDecidesWhichBrokerHostsAreTheOperatorsServers) {
    world.addListener("a1.example.test");
    world.connect(HttpClient::of(runtime));
    const std::string other = world.brokerUrl("a1.example.test"), own = world.brokerUrl("s1.kalvo.test");
    auto lookupChannels = [](const RPCManagerBase& m) {
        std::vector<std::string> uris;
        for (const auto& c : m.tempServiceRepository()->channelSet()->channels()) uris.push_back(c->uri().str());
        return uris;
    };
    EXPECT_EQ(RPCSettings::getInstance().operatorDomainWord, "kalvo");
    auto byDefault = TestRPCManager::make(Text(other + "," + own), events);
    EXPECT_EQ(lookupChannels(*byDefault), std::vector<std::string>{own});

    RPCSettings::getInstance().operatorDomainWord = Text("example");
    auto changed = TestRPCManager::make(Text(other + "," + own), events);
    EXPECT_EQ(lookupChannels(*changed), std::vector<std::string>{other});
    ASSERT_TRUE(wait([&] { return byDefault->serviceRepository() && changed->serviceRepository(); }));
    std::vector<std::string> askedAt;
    for (const auto& c : world.calls("ServiceRepository", "getServiceInfosMap")) askedAt.push_back(c.listener);
    std::sort(askedAt.begin(), askedAt.end());
    EXPECT_EQ(askedAt, (std::vector<std::string>{"a1.example.test", "s1.kalvo.test"}));
}

}  // namespace
}  // namespace kalvo

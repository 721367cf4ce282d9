#include <algorithm>
#include <atomic>
#include <map>

#include "core/features/FeatureHost.h"
#include "core/rpc/FaultInterception.h"
#include "core/rpc/FaultTable.h"
#include "support/client/RPCTestFixture.h"

namespace kalvo {
namespace {

using namespace rpctest;
using kalvo::testing::WorldFault;

class RPCFaultTest : public RPCManagerTest {
protected:
    // Moves the manual clock in small steps while the world answers, until pred holds.
    bool advanceUntil(const std::function<bool()>& pred, int64_t maxMs = 10000) {
        for (int64_t t = 0; t <= maxMs; t += 50) {
            if (loop->runUntil(pred, 30)) return true;
            loop->advance(50);
        }
        return pred();
    }
    // Lets the world answer and the clock pass well beyond any replay delay.
    void settle() {
        for (int i = 0; i < 8; ++i) {
            loop->runUntil([] { return false; }, 20);
            loop->advance(500);
        }
    }
    std::shared_ptr<Heard> callLogged(const char* destination, const char* method, bool prevent = false) {
        auto heard = std::make_shared<Heard>();
        auto r = makeResponder([heard](const Value& v) { heard->result = v.as<ResultEvent>(); },
                               [this, heard, prevent](const Value& v) {
                                   heard->fault = v.as<FaultEvent>();
                                   events.push_back("responder");
                                   if (prevent) heard->fault->preventDefault();
                               });
        proxy().callRemoteMethod(Text(destination), Text(method), r, {});
        return heard;
    }
    std::vector<std::string> outcome() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e == "responder" || e.rfind("error ", 0) == 0) out.push_back(e);
        return out;
    }
};

// Faults answered once: who hears it and in what order, with and without preventDefault.
TEST_F(RPCFaultTest, EachSingleShotRowOfTheTable) {
    struct Case {
        const char* code;
        const char* string;
        bool prevent;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"Channel.Authentication.Error", "x", false, {"responder", "error 11"}},
        {"Channel.Authentication.Error", "x", true, {"responder"}},
        {"Fatal.Blocked", "x", true, {"error 9", "responder"}},
        {"Fatal.Kicked", "x", false, {"error 25", "responder"}},
        {"Fatal.AuthenticationFailed", "x", true, {"responder"}},
        {"Fatal.AuthenticationFailed", "x", false, {"responder", "error 12"}},
        {"Fatal.NotLoggedIn", "x", false, {"responder", "error 13"}},
        {"Fatal.NotLoggedIn", "x", true, {"responder"}},
        {"Fatal.Unknown", "x", false, {"responder", "error 21"}},
        {"Fatal.WrongSignature", "x", true, {"error 34", "responder"}},
        {"Fatal.Anything", "x", false, {"responder", "error 21"}},
        {"IllegalState.Other", "x", false, {"responder"}},
        {"IllegalArgument.Bad", "x", false, {"responder"}},
        {"FormError.Name", "x", false, {"responder"}},
        {"Warning.QuizNotConnected", "Client 1-2-3-4-5 not registered.", false, {"responder"}},
        {"Warning.Soon", "x", false, {"responder"}},
        {"Warning.Soon", "gone: Client 4F2A-11-B7-0-X9 not registered.", false, {}},
        {"Warning.Soon", "Client 4F2A-11-B7-X9 not registered.", false, {"responder"}},
        {"Server.Processing", "The FlexClient is invalid.", false, {"error 22"}},
        {"Odd.Kind", "There was an unhandled failure on the server. The FlexSession is invalid.", false, {"error 22"}},
        {"Server.Processing", "The FlexClient is invalid!", false, {"responder"}},
        {"Client.Error.DeliveryInDoubt", "x", false, {}},
    };
    features::disable(features::mobile);  // a desktop client
    start();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string op = "op" + std::to_string(i);
        world.script("ProfileService", op, 1, WorldReply::failure(c.code, c.string));
        world.script("ProfileService", op, 0, WorldReply::ok(Value("again")));
        events.clear();
        auto heard = callLogged("ProfileService", op.c_str(), c.prevent);
        ASSERT_TRUE(advanceUntil([&] { return world.callCount("ProfileService", op) == 1; })) << c.code;
        settle();
        EXPECT_EQ(outcome(), c.expected) << c.code << " / " << c.string;
        EXPECT_EQ(world.callCount("ProfileService", op), 1) << c.code << ": not replayed";
        EXPECT_FALSE(heard->result) << c.code;
    }
    // The kicked user's error carries the fault message's extended data (here none).
    auto kicked = std::find_if(errors->shown.begin(), errors->shown.end(), [](auto& s) { return s.code == 25; });
    ASSERT_NE(kicked, errors->shown.end());
    EXPECT_EQ(kicked->level, 100);
}

TEST_F(RPCFaultTest, TemporarilyUnavailableIsReplayedAfterARandomDelayAndAnsweredAtTheThird) {
    // On a mobile client a delivery in doubt counts as the same fault.
    for (int n = 1; n <= 3; ++n)
        world.script(
            "ProfileService", "get", n,
            WorldReply::failure(n == 2 ? "Client.Error.DeliveryInDoubt" : "IllegalState.ServiceTemporarilyUnavailable",
                                "busy"));
    start();
    auto heard = callLogged("ProfileService", "get");
    ASSERT_TRUE(advanceUntil([&] { return world.callCount("ProfileService", "get") == 1; }));
    // Wait for the fault to arrive without moving the clock, then check the replay window.
    loop->runUntil([&] { return manager->globalReplayCountForErrorLogging() == 1; }, kWait);
    loop->advance(999);
    loop->runUntil([] { return false; }, 50);
    EXPECT_EQ(world.callCount("ProfileService", "get"), 1) << "no replay before 1000 ms";
    loop->advance(1500);
    ASSERT_TRUE(loop->runUntil([&] { return world.callCount("ProfileService", "get") == 2; }, kWait))
        << "the replay is due by 2499 ms";
    ASSERT_TRUE(advanceUntil([&] { return heard->done(); }));
    EXPECT_EQ(world.callCount("ProfileService", "get"), 3);
    EXPECT_EQ(heard->faultCode(), "IllegalState.ServiceTemporarilyUnavailable");
    EXPECT_EQ(manager->globalReplayCountForErrorLogging(), 2u);
    EXPECT_TRUE(errors->shown.empty());
}

TEST_F(RPCFaultTest, CallFailedReplaysWithFailOverButNeverAPurchase) {
    world.setHandler("ProfileService", "where", [](const WorldCall& c) { return WorldReply::ok(Value(c.listener)); });
    world.script("ProfileService", "where", 1, WorldReply::failure("Call.Failed", "lost"));
    world.script("ShopService", "satisfyForEnableHLObject", 0, WorldReply::failure("Call.Failed", "lost"));
    start();
    auto where = callLogged("ProfileService", "where");
    ASSERT_TRUE(advanceUntil([&] { return where->done(); }));
    ASSERT_TRUE(where->result) << where->faultCode();
    auto sent = world.calls("ProfileService", "where");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].listener, sent[1].listener) << "the replay went to the next server";

    auto bought = callLogged("ShopService", "satisfyForEnableHLObject");
    ASSERT_TRUE(advanceUntil([&] { return !errors->shown.empty(); }));
    settle();
    EXPECT_EQ(errors->shown.at(0).code, 29);
    EXPECT_EQ(world.callCount("ShopService", "satisfyForEnableHLObject"), 1) << "a purchase is never sent twice";
    EXPECT_FALSE(bought->done());
}

TEST_F(RPCFaultTest, DuplicateSessionIsReplayedEvenForAPurchaseAndTheReplayKeepsItsStub) {
    world.script("ShopService", "satisfyForEnableHLObject", 1,
                 WorldReply::failure("Server.Processing.DuplicateSessionDetected", "twice"));
    world.script("ShopService", "satisfyForEnableHLObject", 2,
                 WorldReply::failure("Client.Error", "x", "two duplicate HTTP-based FlexSessions found"));
    world.script("ShopService", "satisfyForEnableHLObject", 3, WorldReply::failure("Call.Failed", "lost"));
    start();
    auto bought = callLogged("ShopService", "satisfyForEnableHLObject");
    ASSERT_TRUE(advanceUntil([&] { return !errors->shown.empty(); }));
    settle();
    EXPECT_EQ(world.callCount("ShopService", "satisfyForEnableHLObject"), 3);
    EXPECT_EQ(errors->shown.at(0).code, 29) << "the replayed purchase still logs out on a transport fault";
    EXPECT_FALSE(bought->done());
}

// An operation that is not safe to repeat (strategy NO_REPLAY: it spends or moves money or items,
// counts, or sends mail) may have run although its answer is a fault: each fault goes to its
// caller once, also those the other calls never hear, and nothing is sent again unless the server
// refused the call before running it.
TEST_F(RPCFaultTest, AnUnrepeatableCallIsNeverSentAgainAndItsCallerHearsEachFault) {
    struct Case {
        const char* destination;
        const char* operation;
        WorldReply fault;
        int calls;          // made one after the other, each failing so
        bool chargedFirst;  // the server runs the operation before it fails
        int expectedCharges;
        int expectedSendings;
        const char* expectedAnswer;  // the fault code each call's caller hears, or "ok"
        int expectedError = 0;       // the fatal error the manager shows as well
    };
    const std::vector<Case> cases = {
        {"ShopService", "buyAndSendInteraction", WorldReply::failure("Call.Failed", "lost"), 1, true, 1, 1,
         "Call.Failed"},
        {"ShopService", "buyAndCreateGroup",
         WorldReply::failure("Client.Error", "x", "two duplicate HTTP-based FlexSessions found"), 1, true, 1, 1,
         "Client.Error"},
        {"ShopService", "purchaseHelpProducts",
         WorldReply::failure("IllegalState.ServiceTemporarilyUnavailable", "busy"), 3, true, 3, 3,
         "IllegalState.ServiceTemporarilyUnavailable"},
        {"ShopService", "exchangeFIToGroupCoins", WorldReply::failure("Client.Error.DeliveryInDoubt", "x"), 1, true, 1,
         1, "Client.Error.DeliveryInDoubt"},
        // The broker's own refusal comes before the service runs: that one is replayed.
        {"ShopService", "exchangeFIToDimes", WorldReply::failure("Server.Processing.DuplicateSessionDetected", "twice"),
         1, false, 1, 2, "ok"},
        // Mail to outside guests, a vote, items taken: each runs once per press.
        {"EventService", "inviteExternPeople", WorldReply::failure("Call.Failed", "lost"), 1, true, 1, 1,
         "Call.Failed"},
        {"AvatarContestService", "vote", WorldReply::failure("IllegalState.ServiceTemporarilyUnavailable", "busy"), 1,
         true, 1, 1, "IllegalState.ServiceTemporarilyUnavailable"},
        // A message client the server no longer knows: other calls' callers never hear of it.
        {"ShopService", "incrementFunctionalItemCount",
         WorldReply::failure("Warning.ClientUnknown", "Client 4F2A-11-B7-0-X9 not registered."), 1, true, 1, 1,
         "Warning.ClientUnknown"},
        // The money calls that log out on an unreachable server hear the faults that do not: the
        // wishing well releases its item only then.
        {"AccountingService", "grant",
         WorldReply::failure("Warning.ClientUnknown", "Client 4F2A-11-B7-0-X9 not registered."), 1, true, 1, 1,
         "Warning.ClientUnknown"},
        {"ShopService", "satisfyForBoostHLObject", WorldReply::failure("Client.Error.DeliveryInDoubt", "x"), 1, true, 1,
         1, "Client.Error.DeliveryInDoubt"},
        {"ShopService", "satisfyForEnableHLObject",
         WorldReply::failure("Warning.ClientUnknown", "Client 4F2A-11-B7-0-X9 not registered."), 1, true, 1, 1,
         "Warning.ClientUnknown"},
        // An invalid session is fatal; the caller still hears it, so its own lock is released.
        {"GroupService", "invite", WorldReply::failure("Server.Processing", "The FlexClient is invalid."), 1, true, 1,
         1, "Server.Processing", 22},
    };
    features::disable(features::mobile);  // a desktop client drops a delivery in doubt elsewhere
    std::map<std::string, std::shared_ptr<std::atomic<int>>> charges;
    for (const Case& c : cases) {
        auto charged = charges[c.operation] = std::make_shared<std::atomic<int>>(0);
        world.setHandler(c.destination, c.operation, [c, charged](const WorldCall& call) {
            if (c.chargedFirst) {
                ++*charged;
                return c.fault;
            }
            if (call.number == 1) return c.fault;
            ++*charged;
            return WorldReply::ok(Value(true));
        });
    }
    start();
    for (const Case& c : cases) {
        std::vector<std::string> answers;
        for (int i = 0; i < c.calls; ++i) {
            auto r = makeResponder([&answers](const Value&) { answers.push_back("ok"); },
                                   [&answers](const Value& v) {
                                       auto event = v.as<FaultEvent>();
                                       answers.push_back(event ? event->fault->faultCode.str() : "?");
                                   });
            proxy().callRemoteMethod(Text(c.destination), Text(c.operation), r, {});
            ASSERT_TRUE(advanceUntil([&] { return answers.size() == static_cast<std::size_t>(i + 1); })) << c.operation;
        }
        settle();
        EXPECT_EQ(answers, std::vector<std::string>(c.calls, c.expectedAnswer)) << c.operation;
        EXPECT_EQ(charges[c.operation]->load(), c.expectedCharges) << c.operation;
        EXPECT_EQ(world.callCount(c.destination, c.operation), c.expectedSendings) << c.operation;
        std::vector<int> shown;
        for (const auto& e : errors->shown) shown.push_back(e.code);
        EXPECT_EQ(shown, c.expectedError ? std::vector<int>{c.expectedError} : std::vector<int>{})
            << c.operation << ": the caller shows the error, not the manager";
    }
    // The failed channel still fails over: the next call goes to the other server.
    auto again = callLogged("ShopService", "buyAndSendInteraction");
    ASSERT_TRUE(advanceUntil([&] { return again->done(); }));
    auto interactions = world.calls("ShopService", "buyAndSendInteraction");
    ASSERT_EQ(interactions.size(), 2u);
    EXPECT_NE(interactions[0].listener, interactions[1].listener);
}

TEST_F(RPCFaultTest, AReplayedCallThatIsDroppedLogsToTheServerWithoutItsBody) {
    auto secret = makeObject();
    secret->set(Text("password"), Value("hunter2"));
    world.script("ProfileService", "save", 1,
                 WorldReply::failure("Server.Processing.DuplicateSessionDetected", "twice"));
    world.script("ProfileService", "save", 2, WorldReply::dropped());
    world.script("EmailService", "log", 0, WorldReply::ok());
    start();
    std::shared_ptr<IResponder> r;
    auto heard = responderFor(r);
    const Value args[] = {Value(secret)};
    proxy().callRemoteMethod(Text("ProfileService"), Text("save"), r, Args(args, 1));
    ASSERT_TRUE(advanceUntil([&] { return heard->done() && world.callCount("EmailService", "log") == 1; }));
    EXPECT_EQ(heard->faultCode(), "Channel.Call.Failed");
    const std::string entry = world.calls("EmailService", "log").at(0).arguments;
    EXPECT_NE(entry.find("HTTP Error fails after replay"), std::string::npos) << entry;
    EXPECT_NE(entry.find("IllegalState.HTTPFailesAfterReplay"), std::string::npos);
    EXPECT_NE(entry.find("User not authenticated"), std::string::npos);
    EXPECT_EQ(entry.find("hunter2"), std::string::npos) << "no message body in the server log";

    // A call that was never replayed: only the responder (no profile data, so no entry).
    world.script("ProfileService", "load", 0, WorldReply::dropped());
    auto load = call("ProfileService", "load");
    ASSERT_TRUE(advanceUntil([&] { return load->done(); }));
    settle();
    EXPECT_EQ(load->faultCode(), "Channel.Call.Failed");
    EXPECT_EQ(world.callCount("ProfileService", "load"), 1);
    EXPECT_EQ(world.callCount("EmailService", "log"), 1);
}

TEST_F(RPCFaultTest, NoDestinationLooksUpAgainAndKeepsTheRoomBinding) {
    world.setRoomServers("RoomService", "0-1234567-0", {world.serverOf("s2.kalvo.test")});
    world.script("RoomService", "enter", 1,
                 WorldReply::failure("Server.Processing", "No destination with id 'RoomService' is registered."));
    world.script("RoomService", "enter", 0, WorldReply::ok(Value("in")));
    start();
    auto entered = callLogged("RoomService(0-1234567-0)", "enter");
    ASSERT_TRUE(advanceUntil([&] { return entered->done(); }));
    ASSERT_TRUE(entered->result) << entered->faultCode();
    EXPECT_EQ(outcome(), std::vector<std::string>{}) << "the responder hears only the second answer";
    auto lookups = world.calls("ServiceRepository", "getServiceInfo");
    ASSERT_EQ(lookups.size(), 2u);
    EXPECT_EQ(lookups[1].arguments, "[1, \"RoomService\", \"0-1234567-0\"]");
    auto sent = world.calls("RoomService", "enter");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].listener, "s2.kalvo.test");
}

// A destination that no server ever has: the call goes out three times in all, then its
// responder hears the fault once, and nothing more is sent. A later call starts afresh.
TEST_F(RPCFaultTest, ADestinationThatStaysMissingEndsInTheRespondersFaultAtTheThirdSending) {
    for (int n = 1; n <= 6; ++n)
        world.script("ShopService", "clearEditTags", n,
                     WorldReply::failure("Server.Processing", "No destination with id 'ShopService' is registered."));
    start();
    auto heard = callLogged("ShopService", "clearEditTags");
    ASSERT_TRUE(advanceUntil([&] { return heard->done(); }));
    settle();
    EXPECT_EQ(world.callCount("ShopService", "clearEditTags"), 3);
    EXPECT_EQ(heard->faultCode(), "Server.Processing");
    EXPECT_EQ(outcome(), std::vector<std::string>{"responder"}) << "told once, no fatal error";

    auto again = callLogged("ShopService", "clearEditTags");
    ASSERT_TRUE(advanceUntil([&] { return again->done(); }));
    settle();
    EXPECT_EQ(world.callCount("ShopService", "clearEditTags"), 6);
    EXPECT_EQ(again->faultCode(), "Server.Processing");
}

TEST_F(RPCFaultTest, ATransportFaultOfTheCoreLookupRetriesEachNameAfterItsOwnDelay) {
    world.script("ServiceRepository", "getServiceInfosMap", 1, WorldReply::failure("Call.Failed", "lost"));
    start();
    ASSERT_TRUE(loop->runUntil([&] { return world.callCount("ServiceRepository", "getServiceInfosMap") == 1; }, kWait));
    loop->runUntil([] { return false; }, 100);
    EXPECT_EQ(world.callCount("ServiceRepository", "getServiceInfos"), 0);
    ASSERT_TRUE(advanceUntil([&] { return world.callCount("ServiceRepository", "getServiceInfos") == 10; }, 3100));
    settle();
    EXPECT_EQ(world.callCount("ServiceRepository", "getServiceInfos"), 10);
    EXPECT_TRUE(errors->shown.empty());
    // The single answer for the lookup service sets up what the combined one would have: the
    // messaging manager, which the user and room channels need.
    EXPECT_NE(manager->messagingMember(), nullptr);
    // The calls that waited for a core service are still served.
    world.script("ProfileService", "get", 0, WorldReply::ok(Value("ok")));
    auto got = call("ProfileService", "get");
    ASSERT_TRUE(advanceUntil([&] { return got->done(); }));
    EXPECT_TRUE(got->result) << got->faultCode();
}

// A channel security error names the broker host whose policy file would open it: that file is
// loaded again from the server the client was given, at its configured port.
TEST_F(RPCFaultTest, ASecurityErrorReloadsThePolicyFileOfTheServerItNames) {
    const std::string host = "p1.kalvo.test.com";
    world.addListener(host);
    world.connect(HttpClient::of(runtime));
    world.setServers("ProfileService", {world.serverOf(host)});
    const std::string detail =
        "Channel.Security.Error error Error #2048 url: 'http://" + host + "/kalvo-services/messagebroker/amf'";
    world.script("ProfileService", "get", 0, WorldReply::failure("Client.Error.MessageSend", "x", detail));
    start();
    auto heard = callLogged("ProfileService", "get");
    ASSERT_TRUE(advanceUntil([&] { return heard->done(); }));
    EXPECT_EQ(heard->faultCode(), "Client.Error.MessageSend");
    ASSERT_TRUE(advanceUntil([&] { return world.requestCount(host, "/crossdomain.xml") == 2; }))
        << "once for the channel, once for the fault";
}

TEST(FaultInterceptorTest, APolicyFileComesOnlyFromAConfiguredServerOverTheFailedScheme) {
    const std::vector<std::string> configured = {"http://s1.kalvo.com:8080/kalvo-services/messagebroker/amf",
                                                 "https://s2.kalvo.com/kalvo-services/messagebroker/amf",
                                                 "http://s2.kalvo.com:81/kalvo-services/messagebroker/amf"};
    struct Case {
        const char* host;
        const char* scheme;
        const char* expected;
    };
    const Case cases[] = {
        {"s1.kalvo.com", "http", "http://s1.kalvo.com:8080/crossdomain.xml"},
        {"s2.kalvo.com", "https", "https://s2.kalvo.com/crossdomain.xml"},
        {"s2.kalvo.com", "http", "http://s2.kalvo.com:81/crossdomain.xml"},
        {"s1.kalvo.com", "https", ""},  // never another scheme than the failed channel's
        {"evil.kalvo.com", "http", ""},
        {"kalvo.com", "http", ""},
        {"s1.kalvo.com.evil.org", "http", ""},
        {"s1.kalvo.com", "ftp", ""},
        {"", "http", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FaultInterceptor::policyFileFor(c.host, c.scheme, configured), c.expected)
            << c.host << " over " << c.scheme;
}

TEST(FaultTableTest, RowsAndTheirPatterns) {
    using Action = FaultTable::Action;
    auto find = [](const char* code, const char* string = "") {
        return FaultTable::find(platform::Fault(Text(code), Text(string))).action;
    };
    EXPECT_EQ(find("Server.Processing", "No destination with id X"), Action::NoDestination);
    EXPECT_EQ(find("Server.Processing", "Nope"), Action::Responder);
    EXPECT_EQ(find("Fatal"), Action::ResponderThenFatal) << "a code without a dot is its own kind";
    EXPECT_EQ(find("Warning.VideoScreenNotConnected", "Client a-b-c-d-e not registered."), Action::Responder);
    EXPECT_TRUE(FaultTable::namesUnregisteredClient("Client ---- not registered."));
    EXPECT_FALSE(FaultTable::namesUnregisteredClient("Client a-b-c-d-e-f not registered."));
    EXPECT_EQ(FaultTable::securityErrorHost("x Channel.Security.Error error Error #2048 url: "
                                            "'http://www1.kalvo-eu.s-3.com/kalvo-services/messagebroker/amf' y"),
              "www1.kalvo-eu.s-3");
    EXPECT_EQ(FaultTable::securityErrorHost("Channel.Security.Error error Error #2048 url: "
                                            "'http://w-1.a.b.com/kalvo-services/messagebroker/amf'"),
              "")
        << "the first label has no hyphen";
}

}  // namespace
}  // namespace kalvo

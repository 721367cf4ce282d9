/*
 * Runs one or two complete clients against a shared test world and checks how a user session
 * behaves from sign-on to closing. A client gets its contexts on construction, but its session
 * begins when signOn sets the profile id and waits for the subscription to the user's own channel.
 * From then on messages arrive either from the world through pushTo or from the other client
 * through publishTo, and the tests compare the outcome. Time moves on in run, which waits for a
 * condition up to a limit, so each effect is awaited before it is checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/mapping/Mapping.h"
#include "core/rpc/KalvoAccessCode.h"
#include "core/rpc/RPCManager.h"
#include "core/rpc/Services.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/builtin/BusMediator.h"
#include "module/error/ErrorManagerMediator.h"
#include "module/user/UserController.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/MessagingClasses.h"
#include "platform/value/Responder.h"
#include "support/RecordingPageHost.h"
#include "support/client/Clients.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/UserMessagingService.h"

namespace kalvo {
namespace {

using testing::TestWorld;
using testing::UserMessagingService;

// The dump test looks for the text "profileId: 1234567", so that text has to change together with
// this number.
constexpr int32_t kA = 1234567;
constexpr int32_t kB = 7654321;

// One client in a runtime of its own: its user data with an own profile, the remote-call
// manager logged in under its profile id, the world bus, the error manager, a page, and
// "com.kalvo::User" with its host and the session controller.
struct Client : testing::RunningClient {
    // The profile carries its id from here on, while the id of the record is left for signOn to
    // set. The User context is created last, when the remote-call manager, the error manager and
    // the bus are already registered.
    Client(TestWorld& world, int32_t id) : RunningClient(world, id), id(id) {
        auto profile = std::make_shared<MyProfileInfoImpl>();
        profile->setProfileId(static_cast<uint32_t>(id));
        record->setProfile(profile);
        auto app = std::make_shared<Application>(stage, std::map<std::string, std::string>{}, page);
        KalvoVMGlobals::create(app, app->systemManager(), user);

        rpc = RPCManager::create(Text(world.brokerUrls()), user, nullptr);
        facade->createContext(contexts::RPCManager, Text(), {}, {rpc});
        rpc->setCredentials(Text(std::to_string(id)), Text("secret"));
        errors = std::make_shared<ErrorManagerMediator>();
        facade->createContext(contexts::ErrorManager, Text(), {}, {errors});
        facade->createContext(contexts::WorldBus, Text(), {}, {std::make_shared<BusMediator>()});
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        controller = std::make_shared<UserController>(user);
        facade->createContext(contexts::User, Text(), {}, {host, controller});
    }
    // Remote calls are switched off first, while the controller and the contexts still exist. This
    // body runs before the members are destroyed, so facade and repository are released while
    // user, record, page and errors are alive; left to the base class they would go after them.
    ~Client() override {
        if (rpc) rpc->disableRPC();
        controller.reset();
        rpc.reset();
        facade.reset();
        repository.reset();
    }
    // A message published to another user's channel, as a client may publish anything.
    void publishTo(int32_t receiver, const char* type, Value body, std::vector<std::pair<std::string, Value>> headers) {
        // Contexts are looked up by name alone, so the lookup and the send happen inside in(), on
        // behalf of this client. The lambda may capture the arguments by reference because in()
        // runs it before it returns.
        in([&] {
            auto message = std::make_shared<platform::AsyncMessage>();
            message->body = std::move(body);
            message->setHeader("KalvoType", Value(Text(type)));
            for (auto& [name, value] : headers) message->setHeader(name, value);
            // The result handler counts the message as sent. There is no fault handler, so a
            // refused send leaves the count as it was and a test waiting for it runs into its time
            // limit.
            Contexts::get(contexts::RPCManager)
                ->as<IMessagingManager>()
                .sendToUser(receiver, message, std::make_shared<Responder>([this](const Value&) { ++sent; }, nullptr));
        });
    }
    bool fatal() const { return errors->hasOpenFatal(); }

    int32_t id;
    // Declared before user, whose initializer takes this record; members are initialized in the
    // order of their declaration.
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<testing::RecordingPageHost> page = std::make_shared<testing::RecordingPageHost>();
    std::shared_ptr<RPCManager> rpc;
    std::shared_ptr<ErrorManagerMediator> errors;
    std::shared_ptr<UserController> controller;
    int sent = 0;
};

class UserSessionEndToEndTest : public ::testing::Test {
protected:
    // The listener and the service handlers are set up before the first client starts, so its very
    // first calls find an answer.
    UserSessionEndToEndTest() : heartbeats(world) {
        world.addListener("s1.kalvo.test");
        world.setHandler("EmailService", "log", [](const testing::WorldCall&) { return testing::WorldReply::ok(); });
        // The session start fetches the coin balance; unanswered, its failure would show a notice.
        world.setHandler("AccountingService", "getTransientBalance",
                         [](const testing::WorldCall&) { return testing::WorldReply::ok(); });
        a = &clients.start<Client>(world, kA);
    }
    // After the listeners stop, the clients get three steps of 1000 ms to react to the loss while
    // the world still exists.
    ~UserSessionEndToEndTest() override {
        for (const auto& host : world.hosts()) world.stopListener(host);
        for (int i = 0; i < 3; ++i) clients.advance(1000);
    }
    bool run(const std::function<bool()>& pred, int64_t maxMs = 30000) { return clients.runUntil(pred, maxMs); }
    // Exactly one subscriber is required, so a doubled subscription fails the check just as a
    // missing one does. For kA the subtopic is "user.1234567".
    bool subscribed(int32_t id) const {
        return world.subscriberCount(std::string(Services::USERMESSAGES), "user." + std::to_string(id)) == 1;
    }
    // The services must be there before the id is set, because setting it makes the client
    // subscribe. The function returns void because ASSERT_TRUE can be used in no other kind.
    void signOn(Client& c) {
        ASSERT_TRUE(run([&] { return c.rpc->serviceRepository() != nullptr; }));
        c.in([&] { c.record->setProfileId(c.id); });
        ASSERT_TRUE(run([&] { return subscribed(c.id); }));
    }
    // The message enters at the world's side and passes through no client, which is how the tests
    // play the server; publishTo sends the same shape of message from a client instead.
    void pushTo(int32_t id, const char* type, Value body, std::vector<std::pair<std::string, Value>> headers = {}) {
        auto message = std::make_shared<platform::AsyncMessage>();
        message->body = std::move(body);
        message->setHeader("KalvoType", Value(Text(type)));
        for (auto& [name, value] : headers) message->setHeader(name, value);
        world.push(std::string(Services::USERMESSAGES), "user." + std::to_string(id), Value(message));
    }
    // A server state as the world writes it: typed by its alias.
    static Value serverState(const char* uuid, bool temporary) {
        using testing::typedObject;
        // The life cycle state is the same in each object made here; the tests vary the uuid and
        // the temporary flag.
        return typedObject(
            "com.kalvo.domain.ServerState",
            {{"uuid", Value(Text(uuid))},
             {"state", typedObject("com.kalvo.domain.LifeCycleState", {{"val", Value("SHUTTING_DOWN")}})},
             {"temporary", Value(temporary)}});
    }

    // The order matters: heartbeats and the clients are built on the world, and as members are
    // destroyed in reverse, the clients go before it. The pointers a and b own nothing.
    TestWorld world;
    UserMessagingService heartbeats;
    testing::Clients clients{false};
    Client* a = nullptr;
    Client* b = nullptr;
};

TEST_F(UserSessionEndToEndTest, ASessionHeartbeatsRenewsItsCodeComesBackAfterALossAndEndsWhenTheServerGoes) {
    signOn(*a);
    a->in([&] { a->record->setProfileId(kA); });  // a second set is no new session
    ASSERT_TRUE(run([&] { return a->controller->heartbeatRunning(); }));
    // The profile id has been set twice by now; a second subscription would make this count two.
    EXPECT_EQ(world.subscriberCount(std::string(Services::USERMESSAGES), ""), 1);

    // In a room the heartbeat reaches the user's server, and its new code reaches the client.
    heartbeats.setAccessCode("ac-2");
    a->in([&] { Contexts::get(contexts::WorldBus)->call("enterRoom", {Value(Text("1-22-0"))}); });
    ASSERT_TRUE(run([&] { return a->in([] { return KalvoAccessCode::get() == "ac-2"; }); }));
    // The renewed code has to be visible through Mapping as well as through KalvoAccessCode.
    EXPECT_EQ(a->in([] { return Mapping::getInstance().ac(); }), "ac-2");
    ASSERT_FALSE(heartbeats.heartbeats().empty());
    // The last heartbeat is the one to look at, since earlier ones may have been sent before the
    // room was entered.
    EXPECT_EQ(heartbeats.heartbeats().back().roomId, "1-22-0");
    EXPECT_EQ(a->controller->getLastUpdateOnlineStateIsrn(), "1-22-0");

    // The broker loses its subscribers: the client subscribes again within 10 s.
    world.dropSubscribers(std::string(Services::USERMESSAGES));
    // The count must first be seen at 1. Waiting for 0 straight away could succeed before the
    // client had noticed the loss at all.
    ASSERT_TRUE(run([&] { return a->controller->reconnectConnectCount() == 1; }));
    // The limit of 15000 ms leaves some room above the 10 s the client may take.
    ASSERT_TRUE(run([&] { return subscribed(kA) && a->controller->reconnectConnectCount() == 0; }, 15000));
    EXPECT_FALSE(a->fatal());

    // A dump request: one notice record in the server log.
    pushTo(kA, "com.kalvo.client.DumpInfoMessage", Value::null());
    ASSERT_TRUE(run([&] { return world.callCount("EmailService", "log") == 1; }));
    const std::string record = world.calls("EmailService", "log").front().arguments;
    for (const char* part : {"Debug.DumpUserInfo", "Notice", "Dump user info", "class: object UserController",
                             "profileId: 1234567", "Javascript Status: "})
        EXPECT_NE(record.find(part), std::string::npos) << part << " in " << record;
    EXPECT_EQ(record.find("ac-2"), std::string::npos) << "the access code stays out of the log";

    // A temporary shutdown is no error; the final one ends the client.
    pushTo(kA, "com.kalvo.service.usrmsg.ServerStateChangedMessage", serverState("s9", true));
    pushTo(kA, "com.kalvo.service.usrmsg.ServerStateChangedMessage", serverState("s1", false));
    ASSERT_TRUE(run([&] { return a->fatal(); }));
    // Two shutdown messages were pushed, and one dialog shows that the temporary one raised none.
    EXPECT_EQ(a->errors->dialogs().size(), 1u);
    EXPECT_NE(a->errors->dialogs().front()->text.str().find("(#33)"), std::string::npos)
        << a->errors->dialogs().front()->text.str();
    EXPECT_FALSE(a->in([&] { return Contexts::get(contexts::User)->facade()->retrieveMediator(Text("Controller")); }))
        << "the client closed: the controller left";
}

// Client B sends three messages of server types to A's channel, and none may have an effect on A.
// A genuine message from the server follows them as a marker, which avoids waiting a fixed time
// for something that should not happen.
TEST_F(UserSessionEndToEndTest, ServerMessagesAndClaimsForgedByAnotherClientAreDropped) {
    b = &clients.start<Client>(world, kB);
    signOn(*a);
    signOn(*b);
    a->in([] { KalvoAccessCode::set(Text("ac-1")); });

    // B publishes what only the servers send, on A's channel.
    b->publishTo(kA, "com.kalvo.service.usrmsg.ServerStateChangedMessage", serverState("s1", false), {});
    b->publishTo(kA, "com.kalvo.auth.AuthCookieChangedMessage", Value::null(), {{"ac", Value(Text("ac-forged"))}});
    // The third message also brings the sender header itself, with an empty value, and has to be
    // dropped like the two before it.
    b->publishTo(kA, "com.kalvo.auth.AuthCookieChangedMessage", Value::null(),
                 {{"ac", Value(Text("ac-forged"))}, {TestWorld::senderHeader, Value()}});
    // All three sends are confirmed before the server's message is pushed, which fixes the order
    // in which they reach the channel.
    ASSERT_TRUE(run([&] { return b->sent == 3; }));
    // Then the server renews A's code: by the time it is applied, B's messages were read.
    pushTo(kA, "com.kalvo.auth.AuthCookieChangedMessage", Value::null(), {{"ac", Value(Text("ac-3"))}});
    ASSERT_TRUE(run([&] { return a->in([] { return KalvoAccessCode::get() == "ac-3"; }); }));
    // The shutdown for "s1" ends a client when the server sends it, as the test above shows;
    // coming from B it must leave A running.
    EXPECT_FALSE(a->fatal());
    EXPECT_TRUE(a->controller->reconnectConnectCount() == 0);
}

}  // namespace
}  // namespace kalvo

/*
 * Runs the real user controller against fakes on a manual clock and checks its whole session:
 * sign-on, heartbeat, reconnects, fatal ends and closing. The controller's requests go to a fake
 * messaging manager that logs them and keeps the responders, so a test decides when and how each
 * is answered. Traffic from the server takes the other way, through the handler table the
 * controller registered. A test normally calls start(), signOn() and connect() in that order,
 * since each needs what the one before set up. Random delays are predicted by a second generator
 * with the loop's seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/mapping/Mapping.h"
#include "core/rpc/KalvoAccessCode.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/rpc/MessagingManager.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/Messages.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/builtin/BusMediator.h"
#include "module/user/UserController.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "support/RecordingPageHost.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingNeighbours.h"

namespace kalvo {
namespace {

using usertest::FnFactory;
using Log = std::vector<std::string>;

// Shared by the event loop and the generators the tests create. Predictions hold as long as both
// draw the same kinds of numbers in the same order; an additional draw from the loop's generator
// would shift all later delays.
constexpr uint64_t kSeed = 34;
constexpr int32_t kOwnId = 1234567;

// The messaging manager of "com.kalvo::RPCManager", recording what the controller asks of it
// (with the loop's time) and keeping the responders so a test answers them.
class FakeMessaging : public ControllerMediator,
                      public IMessagingManager::Unbuilt,
                      public IServerRemovalListener,
                      public IRPCManager::Unbuilt {
public:
    // Keeps references to the log and the loop, so both must outlive each call made on this
    // object.
    FakeMessaging(Log& log, EventLoop& loop) : log_(log), loop_(loop) {}
    Text getMediatorName() const override { return Text("MessagingManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IMessagingManager::desc, &IServerRemovalListener::desc, &IRPCManager::desc};
    }
    void initialize() override {}
    void dispose() override {}

    // Leaves the request unanswered. The time in the line lets a test check to the millisecond
    // when a reconnect was made.
    void connectUser(std::shared_ptr<IResponder> responder) override {
        log_.push_back("connectUser " + std::to_string(loop_.clock().nowMs()));
        connects.push_back(std::move(responder));
    }
    void disconnectUser(bool) override { log_.push_back("disconnectUser"); }
    void addUserHandlers(std::shared_ptr<Object> handlers, bool flag) override {
        log_.push_back(std::string("addUserHandlers ") + (flag ? "true" : "false"));
        // Keeps the latest table, through which push() later reaches the controller's handlers.
        table = std::move(handlers);
    }
    void removeUserHandlers(std::shared_ptr<Object>, bool) override { log_.push_back("removeUserHandlers"); }
    // Writes method, time and arguments into one line, for example "updateOnlineState 45000 1-22-0
    // pet-7". The responder is kept in the order of the calls, so calls.back() answers the latest.
    void callOnUserServer(Text method, std::shared_ptr<IResponder> responder, Args args) override {
        std::string line = method.str() + " " + std::to_string(loop_.clock().nowMs());
        for (const Value& a : args) line += " " + platform::toDisplayText(a).str();
        log_.push_back(line);
        calls.push_back(std::move(responder));
    }
    void sendToUser(int32_t receiver, std::shared_ptr<platform::AbstractMessage> message,
                    std::shared_ptr<IResponder>) override {
        log_.push_back("sendToUser " + std::to_string(receiver) + " " + message->header("KalvoType").asText().str());
    }
    void removeServer(Text serverId) override { log_.push_back("removeServer " + serverId.str()); }
    std::shared_ptr<IKalvoService> getRemoteService(Text) override { return nullptr; }
    void disableRPC() override { log_.push_back("disableRPC"); }

    std::vector<std::shared_ptr<IResponder>> connects;
    std::vector<std::shared_ptr<IResponder>> calls;
    std::shared_ptr<Object> table;

private:
    Log& log_;
    EventLoop& loop_;
};

// Stands in for the error display. It logs level and code, so "showErrorCode 100 30" is a fatal
// end for a test to look for, and nothing else happens.
class RecordingErrors : public ControllerMediator, public IErrorManager::Unbuilt {
public:
    explicit RecordingErrors(Log& log) : log_(log) {}
    Text getMediatorName() const override { return Text("ErrorManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IErrorManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    void showErrorCode(int32_t level, int32_t code, Value, bool) override {
        log_.push_back("showErrorCode " + std::to_string(level) + " " + std::to_string(code));
    }

private:
    Log& log_;
};

// Builds a fault event in which just the code varies, since the code is what the tests use to tell
// the faults apart.
std::shared_ptr<FaultEvent> fault(const char* code) {
    return std::make_shared<FaultEvent>(std::make_shared<platform::Fault>(Text(code), Text("failed")), nullptr,
                                        nullptr);
}

// One client runtime on a manual clock: the user data with an own profile, the world bus with
// its real member and a world controller that knows a current room, a recording messaging
// manager and error manager, a page, and "com.kalvo::User" with its host and the controller.
class UserControllerTest : public testing::CoreTest {
protected:
    // Builds the surroundings before any controller exists: the loop first, then the profile, then
    // the contexts the controller talks to. The controller itself is left to start(), so a test
    // can still change these surroundings.
    UserControllerTest() {
        EventLoop::install(runtime, loop);
        profile = std::make_shared<MyProfileInfoImpl>();
        profile->setProfileId(static_cast<uint32_t>(kOwnId));
        record->setProfile(profile);
        auto app = std::make_shared<Application>(std::make_shared<Stage>(), std::map<std::string, std::string>{}, page);
        KalvoVMGlobals::create(app, app->systemManager(), user);
        messaging = std::make_shared<FakeMessaging>(log, *loop);
        facade->createContext(contexts::RPCManager, Text(), {}, {messaging});
        facade->createContext(contexts::ErrorManager, Text(), {}, {std::make_shared<RecordingErrors>(log)});
        facade->createContext(contexts::WorldBus, Text(), {}, {std::make_shared<BusMediator>()});
        // The world controller answers the start-up request when it has a current room.
        auto world = facade->createContext(contexts::World);
        world->registerCommand(
            Text("requestCurrentRoom"), std::make_shared<FnFactory>([this](Args args) {
                // The first argument names the context that asked, and the answer goes back to it
                // as a separate call while the request is still running. With worldRoom empty the
                // request is logged but not answered.
                log.push_back("requestCurrentRoom " + platform::toDisplayText(args[0]).str());
                if (!worldRoom.empty())
                    Contexts::get(args[0].asText().view())->call("currentRoomInfo", {Value(Text(worldRoom))});
                return Value();
            }));
        // Registering the command on the world context is not enough; this line makes the bus pass
        // the request on to it.
        bus().registerInterest(Text("requestCurrentRoom"), contexts::World);
        world->registerCommand(
            Text("updateOnlineStateCalled"), std::make_shared<FnFactory>([this](Args args) {
                // The leading "bus " keeps this line apart from the heartbeat itself: count()
                // matches prefixes, and "updateOnlineStateCalled" would otherwise be counted as an
                // "updateOnlineState".
                log.push_back("bus updateOnlineStateCalled " + platform::toDisplayText(args[0]).str());
                return Value();
            }));
        bus().registerInterest(Text("updateOnlineStateCalled"), contexts::World);
    }
    // The contexts go first: their members write to this fixture's log as they leave.
    ~UserControllerTest() override { facade.reset(); }

    IBus::Stub bus() { return Contexts::get(contexts::WorldBus)->as<IBus>(); }
    std::shared_ptr<CallProxy> userContext() { return Contexts::get(contexts::User); }
    // The host carries the signed-on user and is placed ahead of the controller in the same
    // context. The request for the current room already happens in here, so worldRoom must be set
    // before.
    void start() {
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        controller = std::make_shared<UserController>(user);
        facade->createContext(contexts::User, Text(), {}, {host, controller});
    }
    // Setting the profile id is what makes the controller connect. A failed ASSERT leaves just
    // this function, not the test that called it.
    void signOn() {
        record->setProfileId(kOwnId);
        ASSERT_EQ(messaging->connects.size(), 1u);
    }
    // Answers the latest connect request with success. There must be one, as back() on an empty
    // vector is undefined.
    void connect() { messaging->connects.back()->result(Value(Text("ack"))); }
    // Calls the handler the table registered for type with a message of body and headers.
    void push(std::string_view type, Value body = Value::null(),
              std::vector<std::pair<std::string, Value>> headers = {}) {
        // The table exists once the controller has registered its handlers, so a push needs a
        // preceding signOn().
        ASSERT_TRUE(messaging->table);
        auto message = std::make_shared<platform::AsyncMessage>();
        message->body = std::move(body);
        message->setHeader("KalvoType", Value(Text(type)));
        for (auto& [name, value] : headers) message->setHeader(name, value);
        // The table holds descriptors, not bare functions; the handler is taken out of one and
        // called directly, so its effects are complete when push() returns.
        auto handler = MessageHandlerDescriptor::handlerOf(messaging->table->get(type));
        ASSERT_TRUE(handler) << type;
        auto event = std::make_shared<platform::MessageEvent>(Text(platform::MessageEvent::MESSAGE), message);
        const Value args[] = {Value(std::static_pointer_cast<Object>(event))};
        handler->call(Args(args, 1));
    }
    // A lost channel arrives through the same table as the server's messages, under a type of its
    // own.
    void lose() { push(MessagingManager::CHANNEL_DISCONNECT); }
    // Counts lines that begin with prefix, since rfind from position 0 can match nowhere else.
    // "connectUser" thus finds "connectUser 45000" but not "disconnectUser".
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& line : log) n += line.rfind(prefix, 0) == 0;
        return n;
    }
    std::vector<std::string> lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& line : log)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
    int64_t now() const { return loop->clock().nowMs(); }

    // The clock moves only when a test advances it, so timers fire at exact, repeatable times.
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), kSeed);
    std::shared_ptr<testing::RecordingPageHost> page = std::make_shared<testing::RecordingPageHost>();
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    // Built from record, which must therefore be declared before it.
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile;
    std::shared_ptr<FakeMessaging> messaging;
    std::shared_ptr<UserController> controller;
    std::string worldRoom;
    // Declared last and so destroyed first, while the fakes still refer to it; hence the
    // destructor releases the contexts before any member goes.
    Log log;
};

// The user session starts with the client, the world only at the sign-on: before it there is no
// room to ask for, and the first room arrives as its entry.
TEST_F(UserControllerTest, BeforeTheWorldStartsItAsksForNoRoomAndLearnsTheFirstFromItsEntry) {
    worldRoom = "1-22-0";
    // Undoes what the constructor set up, context and bus interest both, to get the state before
    // the world has started.
    Contexts::get(contexts::World)->facade()->deleteContext();
    bus().unregisterInterest(Text("requestCurrentRoom"), contexts::World);
    // What the bus would be asked.
    Contexts::get(contexts::WorldBus)
        ->facade()
        ->registerCommand(Text("requestCurrentRoom"), std::make_shared<FnFactory>([this](Args) {
                              log.push_back("bus requestCurrentRoom");
                              return Value();
                          }));
    start();
    EXPECT_EQ(count("bus requestCurrentRoom"), 0);
    EXPECT_TRUE(Text(user->currentRoom()).isNull() || Text(user->currentRoom()).view().empty());
    Contexts::get(contexts::WorldBus)->call("enterRoom", {Value(Text("1-23-0"))});
    EXPECT_EQ(Text(user->currentRoom()), "1-23-0");
}

// Follows the room through its sources: the world's answer at the start, then the bus. Also checks
// that the connection waits for a profile id and is made once.
TEST_F(UserControllerTest, SignsOnOnceWithTheWholeTableAndFollowsTheWorldsRooms) {
    worldRoom = "1-22-0";
    start();
    EXPECT_EQ(count("requestCurrentRoom com.kalvo::User"), 1);
    EXPECT_EQ(Text(user->currentRoom()), "1-22-0") << "the world's answer sets the room";
    EXPECT_EQ(count("connectUser"), 0) << "waiting for the profile id";

    signOn();
    // A second change of the id must not lead to a second connection.
    record->setProfileId(kOwnId + 1);
    EXPECT_EQ(count("connectUser"), 1);
    EXPECT_EQ(count("addUserHandlers true"), 1);
    EXPECT_EQ(controller->messageTypes().size(), 29u);
    for (const Text& type : controller->messageTypes())
        EXPECT_TRUE(MessageHandlerDescriptor::handlerOf(messaging->table->get(type.view()))) << type.str();

    // The first room entered ends the interest in the start-up answer.
    Contexts::get(contexts::WorldBus)->call("enterRoom", {Value(Text("1-23-0"))});
    // A late answer to the start-up request. Taking it would put the user back into 1-99-0
    // although 1-23-0 has been entered since.
    Contexts::get(contexts::WorldBus)->call("currentRoomInfo", {Value(Text("1-99-0"))});
    EXPECT_EQ(Text(user->currentRoom()), "1-23-0");

    // A room change that is cancelled leaves the room; leaving a room does not clear it.
    auto worldBus = Contexts::get(contexts::WorldBus);
    // Announces a change without making it: the room stays 1-23-0 and just the pending flag is set
    // until the cancellation clears it.
    worldBus->call("changeRoom", {Value(Text("1-23-0")), Value(Text("1-24-0"))});
    EXPECT_TRUE(user->roomChangePending());
    worldBus->call("roomChangeCanceled", {Value(Text("1-24-0"))});
    EXPECT_FALSE(user->roomChangePending());
    worldBus->call("leaveRoom", {Value(Text("1-23-0"))});
    worldBus->call("changeWorld", {Value(3)});
    EXPECT_EQ(Text(user->currentRoom()), "1-23-0");
    EXPECT_EQ(user->currentWorld(), 3);
}

TEST_F(UserControllerTest, HeartbeatsEvery45SecondsOnlyInARoomAndRenewsTheAccessCodeEverywhere) {
    start();
    signOn();
    EXPECT_EQ(count("updateOnlineState"), 0) << "no room: nothing sent";
    connect();
    EXPECT_TRUE(controller->heartbeatRunning());
    // The timer fires here, but without a room there is nothing to report, so no call goes out.
    loop->advance(45000);
    EXPECT_EQ(count("updateOnlineState"), 0) << "still no room";

    profile->setFollowingPet(Text("pet-7"));
    Contexts::get(contexts::WorldBus)->call("enterRoom", {Value(Text("1-22-0"))});
    EXPECT_EQ(lines("updateOnlineState"), std::vector<std::string>{"updateOnlineState 45000 1-22-0 pet-7"})
        << "entering a room with the timer running sends at once";
    loop->advance(44999);
    EXPECT_EQ(count("updateOnlineState"), 1) << "the timer restarted at the room";
    // Completes 45 s since the room was entered at 45000, so the second call goes out at 90000.
    loop->advance(1);
    EXPECT_EQ(count("updateOnlineState"), 2);

    // A new code reaches the four places; "" and the same code change nothing.
    const auto answer = [&](Value result) {
        messaging->calls.back()->result(Value(std::make_shared<platform::ResultEvent>(result, nullptr, nullptr)));
    };
    // Answers the latest heartbeat. The same responder is answered three times in this section, as
    // no new call is made in between.
    answer(Value(Text("code-2")));
    EXPECT_EQ(Text(KalvoAccessCode::get()), "code-2");
    EXPECT_EQ(Text(Mapping::getInstance().ac()), "code-2");
    EXPECT_EQ(controller->getLastUpdateOnlineStateIsrn(), "1-22-0");
    EXPECT_EQ(count("bus updateOnlineStateCalled 1-22-0"), 1);
    // Plants a different value as a marker. If the repeated "code-2" were stored again, it would
    // overwrite the marker.
    Mapping::getInstance().setAc(Text("other"));
    answer(Value(Text("")));
    answer(Value(Text("code-2")));
    EXPECT_EQ(Text(Mapping::getInstance().ac()), "other") << "nothing stored";

    // updateOnlineState sends at once and restarts the period.
    loop->advance(20000);
    controller->updateOnlineState();
    EXPECT_EQ(count("updateOnlineState"), 3);
    // The direct call came at 110000. The old period would have ended at 135000, inside this step,
    // so a count still at 3 shows the timer was restarted; the next call is due at 155000.
    loop->advance(44999);
    EXPECT_EQ(count("updateOnlineState"), 3);
    loop->advance(1);
    EXPECT_EQ(count("updateOnlineState"), 4);

    // Another heartbeat fault changes nothing.
    auto other = fault("Server.Processing");
    messaging->calls.back()->fault(Value(other));
    // The controller marks the fault as handled, and the session goes on: the heartbeat runs and
    // the channel stays.
    EXPECT_TRUE(other->isDefaultPrevented());
    EXPECT_TRUE(controller->heartbeatRunning());
    EXPECT_EQ(count("disconnectUser"), 0);

    // The server pushes a code: stored unconditionally; an empty header changes nothing.
    push("com.kalvo.auth.AuthCookieChangedMessage", Value::null(), {{"ac", Value(Text("code-3"))}});
    EXPECT_EQ(Text(KalvoAccessCode::get()), "code-3");
    // The empty header must not wipe out the code stored a moment ago.
    push("com.kalvo.auth.AuthCookieChangedMessage", Value::null(), {{"ac", Value(Text(""))}});
    EXPECT_EQ(Text(KalvoAccessCode::get()), "code-3");
}

TEST_F(UserControllerTest, ReconnectsAfterGrowingDelaysAndEndsTheClientAtTheSixthLossInARow) {
    start();
    signOn();
    connect();
    // Replays the loop's random numbers. It has to be created with the same seed and asked once
    // for each delay, in step with the controller.
    Random expected(kSeed);
    // Five losses in a row, each reconnect failing: the n-th waits n * 10 s minus a random part
    // below 10 s.
    int64_t lostAt = now();
    lose();
    for (int n = 1; n <= 5; ++n) {
        EXPECT_FALSE(controller->heartbeatRunning());
        EXPECT_EQ(controller->reconnectConnectCount(), n);
        // With a draw of 0.25 the third loss waits 30000 - 2500 = 27500 ms. The draw stays below
        // 1, so the n-th delay lies above (n - 1) * 10 s and at most at n * 10 s. All five
        // together stay within 150 s, short of the five-minute limit that ends a session.
        const int64_t delay = n * 10000 - static_cast<int64_t>(std::floor(expected.next() * 10000));
        ASSERT_GT(delay, (n - 1) * 10000);
        ASSERT_LE(delay, n * 10000);
        loop->advance(delay - 1 - (now() - lostAt));
        // One millisecond early there are n requests: the first connection and the n - 1
        // reconnects so far.
        EXPECT_EQ(count("connectUser"), n);
        loop->advance(1);
        ASSERT_EQ(lines("connectUser").back(), "connectUser " + std::to_string(lostAt + delay));
        // Leaves the fifth reconnect unanswered, so that it can succeed below instead of becoming
        // the sixth loss.
        if (n == 5) break;
        lostAt = now();
        // A failed reconnect counts as the next loss and starts the next, longer wait.
        messaging->connects.back()->fault(Value(fault("Client.Error.Subscribe")));
    }
    // Reset: the fifth reconnect succeeds, the count starts again.
    connect();
    EXPECT_EQ(controller->reconnectConnectCount(), 0);
    EXPECT_TRUE(controller->heartbeatRunning());

    // Losses while a reconnect waits count, but schedule nothing more.
    for (int n = 1; n <= 6; ++n) {
        lose();
        if (n < 6) {
            EXPECT_TRUE(controller->reconnectPending());
        }
    }
    EXPECT_EQ(count("connectUser"), 6);
    EXPECT_EQ(lines("showErrorCode"), std::vector<std::string>{"showErrorCode 100 30"});
    EXPECT_FALSE(controller->reconnectPending()) << "nothing scheduled after the fatal code";
    // Goes well past the 50 s that the longest wait can take, to show that the fatal code is not
    // raised a second time.
    loop->advance(120000);
    EXPECT_EQ(count("showErrorCode"), 1);
}

TEST_F(UserControllerTest, ADisconnectFiveMinutesAfterTheLastHeartbeatReloadsThePageThenEndsWith32) {
    start();
    signOn();
    connect();
    // The heartbeat keeps running (no room: it sends nothing but counts as an attempt).
    loop->advance(300000);
    // Heartbeats came every 45 s, the last at 6 * 45 = 270 s, so just 30 s have passed at this
    // loss and it is treated as an ordinary one.
    lose();
    EXPECT_TRUE(page->calls.empty()) << "the last attempt was at 270 s";
    // The first reconnect waits at most 10 s, so this step is sure to include it whatever was
    // drawn.
    loop->advance(10000);
    ASSERT_EQ(count("connectUser"), 2);
    connect();
    ASSERT_FALSE(controller->reconnectPending());
    // Taken right after the reconnect succeeded, which is when the heartbeat starts again.
    const int64_t lastAttempt = now();
    // The session stalls: no heartbeat for more than five minutes (its timer is stopped by a loss).
    lose();
    // Ends one millisecond past five minutes since that moment. The reconnect goes out on the way
    // and is left unanswered, so its fault arrives when the limit has been passed.
    loop->advance(300001 - (now() - lastAttempt));
    messaging->connects.back()->fault(Value(fault("Client.Error.Subscribe")));
    ASSERT_EQ(page->calls.size(), 1u);
    EXPECT_EQ(page->calls[0].function, "reload");
    EXPECT_EQ(lines("showErrorCode"), std::vector<std::string>{"showErrorCode 100 32"});
    // The count of 1 comes from lose(); the fault that ended the session adds nothing.
    EXPECT_EQ(controller->reconnectConnectCount(), 1) << "the stalled loss is not counted";
    EXPECT_FALSE(controller->reconnectPending());
}

TEST_F(UserControllerTest, ConnectFaultsAndServerMessagesLeadToTheirOwnEnds) {
    start();
    signOn();
    // A duplicate session, or no fault event: connect again after 1 to 2.5 s, uncounted.
    Random expected(kSeed);
    messaging->connects.back()->fault(Value(fault("Server.Processing.DuplicateSessionDetected")));
    // Drawn with the same bounds as the controller's wait, so the test knows the exact millisecond
    // of the next connect.
    const int64_t wait = expected.intRange(1000, 2500);
    loop->advance(wait - 1);
    EXPECT_EQ(count("connectUser"), 1);
    loop->advance(1);
    EXPECT_EQ(count("connectUser"), 2);
    messaging->connects.back()->fault(Value());
    // Uses the upper bound of the wait, so the prediction need not be repeated for the second
    // draw.
    loop->advance(2500);
    EXPECT_EQ(count("connectUser"), 3);
    // These retries leave the count at 0 and so do not bring the client nearer to the end at the
    // sixth loss.
    EXPECT_EQ(controller->reconnectConnectCount(), 0);
    connect();

    // The server moved the user: a loss.
    Contexts::get(contexts::WorldBus)->call("enterRoom", {Value(Text("1-22-0"))});
    messaging->calls.back()->fault(Value(fault("IllegalState.UserMoved")));
    // Unlike the Server.Processing fault, which a heartbeat ignores, this code counts as a lost
    // connection and schedules a reconnect.
    EXPECT_EQ(controller->reconnectConnectCount(), 1);
    EXPECT_TRUE(controller->reconnectPending());

    // Server states: started and a temporary shutdown change the channels; a final one ends it.
    auto state = [](const std::shared_ptr<LifeCycleState>& s, bool temporary) {
        // Builds the body for server "s2"; the tests below vary just the state and whether it is
        // temporary.
        auto body = std::make_shared<ServerState>();
        body->setUuid(Text("s2"));
        body->setState(s);
        body->setTemporary(temporary);
        return Value(std::static_pointer_cast<Object>(body));
    };
    push("com.kalvo.service.usrmsg.ServerStateChangedMessage", state(LifeCycleState::STARTED, false));
    push("com.kalvo.service.usrmsg.ServerStateChangedMessage", state(LifeCycleState::SHUTTING_DOWN, true));
    // Two states have been pushed, but one removal is logged: the temporary shutdown takes the
    // server out, the start does not.
    EXPECT_EQ(lines("removeServer"), std::vector<std::string>{"removeServer s2"});
    EXPECT_EQ(count("showErrorCode"), 0);
    // The same state as before, now not temporary, ends the client with code 33.
    push("com.kalvo.service.usrmsg.ServerStateChangedMessage", state(LifeCycleState::SHUTTING_DOWN, false));
    EXPECT_EQ(lines("showErrorCode"), std::vector<std::string>{"showErrorCode 100 33"});
    EXPECT_FALSE(controller->reconnectPending()) << "the pending reconnect is dropped";
}

TEST_F(UserControllerTest, OffersThePageCallbacksOnceTheToolbarTextsAreThereAndLeavesAtClientClose) {
    start();
    signOn();
    EXPECT_FALSE(page->hasCallback("silenceClient")) << "the toolbar texts are not loaded yet";
    // The arrival of this bundle is the signal for offering the callbacks; signing on alone was
    // not enough.
    ResourceManager::getInstance().addResourceBundle(std::make_shared<ResourceBundle>(Text("en_US"), Text("toolbar")));
    EXPECT_TRUE(page->hasCallback("silenceClient"));
    EXPECT_TRUE(page->hasCallback("reactivateClient"));
    EXPECT_TRUE(page->hasCallback("sponsorpayVideoReady"));
    ASSERT_FALSE(page->calls.empty());
    EXPECT_EQ(page->calls.back().function, "Kalvo.Client.flashInitialized");
    // Announces a resource change again. A controller that kept listening would offer the
    // callbacks a second time and make a second page call.
    ResourceManager::getInstance().update();
    EXPECT_EQ(page->calls.size(), 1u) << "offered once";

    // The GUI manager's silent mode through the page.
    auto gui = facade->createContext(contexts::GuiManager, Text(), {}, {});
    for (const char* name : {"setSilentMode", "unsetSilentMode"})
        gui->registerCommand(Text(name), std::make_shared<FnFactory>([this, name](Args) {
                                 log.push_back(name);
                                 return Value();
                             }));
    page->fire("silenceClient");
    page->fire("reactivateClient");
    // Counting by prefix keeps the two apart, as "unsetSilentMode" does not begin with
    // "setSilentMode".
    EXPECT_EQ(count("setSilentMode"), 1);
    EXPECT_EQ(count("unsetSilentMode"), 1);

    // The client closes: the controller leaves its context, drops the channel and the bus.
    connect();
    ClientCloseDispatcher::getInstance().dispatchClientClose();
    // The user context itself remains; just the controller has been taken out of it. The fixture's
    // own pointer keeps the object alive for the checks that follow.
    EXPECT_FALSE(userContext()->facade()->retrieveMediator(Text("Controller")));
    EXPECT_EQ(count("disconnectUser"), 1);
    EXPECT_EQ(count("removeUserHandlers"), 1);
    EXPECT_FALSE(page->hasCallback("silenceClient"));
    EXPECT_FALSE(controller->heartbeatRunning());
    Contexts::get(contexts::WorldBus)->call("enterRoom", {Value(Text("1-30-0"))});
    // No room was entered earlier in this test, so a null room shows that the call on the bus did
    // not reach the controller.
    EXPECT_TRUE(user->currentRoom().isNull()) << "no longer registered on the bus";
}

}  // namespace
}  // namespace kalvo

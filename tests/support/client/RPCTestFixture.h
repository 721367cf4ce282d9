/*
 * Runs a real remote-call manager against the test world's servers with recorders as its
 * neighbours. A case calls start(), which builds a TestRPCManager whose messaging manager is a
 * FakeMessaging, then issues requests with call() and drives the loop with wait() until the
 * returned Heard is done. The fake messaging manager, the error manager and labelled responders
 * append to one events list, so a case can check the order across them. proxy() goes through the
 * RPCManager context, which start() fills, so start() comes first.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "core/rpc/IMessagingManagerControl.h"
#include "core/rpc/RPCManager.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/services/IKalvoService.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/RoomService.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Error.h"
#include "support/client/ClientUnderTest.h"
#include "support/world/TestWorld.h"

namespace kalvo::rpctest {

using kalvo::testing::TestWorld;
using kalvo::testing::WorldCall;
using kalvo::testing::WorldReply;
using platform::AsyncMessage;
using platform::FaultEvent;
using platform::ResultEvent;

// The limit wait() gives the loop; it is used up only when the condition does not come true.
constexpr int64_t kWait = 10000;

// These are named arrays because a string literal cannot be a template argument. Being inline,
// each has one address across all translation units, so TestStub<kProfile> is the same type
// everywhere.
inline constexpr char kProfile[] = "ProfileService";
inline constexpr char kRoom[] = "RoomService";

// The typed stub a test stub stands in for.
template <const char* Name>
struct StubOf;
// The primary template is only declared, so a TestStub for a name without a specialization does
// not compile.
template <>
struct StubOf<kProfile> {
    using type = ProfileService;
};
template <>
struct StubOf<kRoom> {
    using type = RoomService;
};

// A service's typed stub, registered under its name, that keeps what the manager gave it (so a case
// can see it) and applies no per-operation fault rules: the world's cases expect every fault handled
// the default way. Being the typed stub, it takes typed calls as well as calls by name.
template <const char* Name>
class TestStub : public StubOf<Name>::type {
    using Base = typename StubOf<Name>::type;

public:
    // For kRoom the qualified name is "com.kalvo.domain.services::RoomService". The factory makes
    // a TestStub, so an instance created through this class info is the recording stub. The name
    // is declared first because info is built from it.
    static const ClassInfo& classInfoStatic() {
        static const std::string qualified = std::string("com.kalvo.domain.services::") + Name;
        static const ClassInfo info({.qualifiedName = qualified, .base = &Base::classInfoStatic(), .factory = [] {
                                         return std::static_pointer_cast<Object>(std::make_shared<TestStub>());
                                     }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    using Base::setRPCManager;
    // The using declaration above keeps the base's other overloads of this name visible, which the
    // override would hide. The pointer is copied into manager before it is moved on to the base.
    void setRPCManager(std::weak_ptr<IKalvoRPCManager> m) override {
        manager = m;
        Base::setRPCManager(std::move(m));
    }
    void setServiceIsrn(Text roomId) override {
        isrn = roomId;
        Base::setServiceIsrn(std::move(roomId));
    }
    int32_t getFaultStrategyIdForMethod(std::string_view) const override { return 0; }
    int32_t getErrorCodeForMethod(std::string_view) const override { return 0; }
    std::weak_ptr<IKalvoRPCManager> manager;
    Text isrn;
};

// The messaging manager's side as the remote-call manager sees it.
class FakeMessaging : public ControllerMediator, public IMessagingManagerControl {
public:
    explicit FakeMessaging(std::vector<std::string>& events) : events_(events) {}
    Text getMediatorName() const override { return Text("MessagingManager"); }
    void initialize() override {}
    void dispose() override {}
    void addPiggyBackedMessages(const std::shared_ptr<Array>& messages) override {
        // Each item has to be an AsyncMessage, as the cast result is used directly. Only its
        // KalvoType header goes into the list.
        for (auto& m : messages->items()) events_.push_back(m.as<AsyncMessage>()->header("KalvoType").asText().str());
    }
    void disconnectMessaging(bool) override { events_.push_back("disconnectMessaging"); }
    void disconnectRoom(Text roomId) override { events_.push_back("disconnectRoom " + roomId.str()); }
    // Only the user name is recorded; the second text is dropped.
    void setCredentials(Text user, Text) override { events_.push_back("credentials " + user.str()); }
    bool paused() const override { return paused_; }
    void setPaused(bool p) override {
        // Each call is recorded, even one that repeats the current state: pausing twice gives
        // "paused" twice.
        paused_ = p;
        events_.push_back(p ? "paused" : "resumed");
    }

private:
    std::vector<std::string>& events_;
    bool paused_ = false;
};

// The signed-on user as the remote-call manager reads it.
class FakeUserData : public Recording<IUserData> {
public:
    FakeUserData(int32_t id, Text userName) : id_(id), name_(std::move(userName)) {}
    bool hasProfileData() override { return true; }
    int32_t profileId() override { return id_; }
    Text name() override { return name_; }
    int32_t currentDomain() override { return 1; }
    // Lets a case switch the id that later profileId() calls return, without a new user object.
    void setProfileId(int32_t id) { id_ = id; }

private:
    int32_t id_;
    Text name_;
};

class TestRPCManager : public RPCManager {
public:
    using RPCManager::RPCManager;
    // Use this rather than the constructor: a manager built directly has neither an events list
    // nor a started lookup. The list is kept by address, so it must outlive the manager.
    static std::shared_ptr<TestRPCManager> make(Text urls, std::vector<std::string>& events,
                                                std::shared_ptr<IUserData> userData = nullptr) {
        auto m = std::make_shared<TestRPCManager>(std::move(urls), std::move(userData), nullptr);
        // Set before startLookup, because createMessagingManager dereferences the pointer.
        m->events_ = &events;
        m->startLookup();
        return m;
    }

protected:
    std::shared_ptr<IControllerMediator> createMessagingManager() override {
        return std::make_shared<FakeMessaging>(*events_);
    }

private:
    std::vector<std::string>* events_ = nullptr;
};

// The errors shown, in the shape the cases read them.
class RecordingErrorManager : public ControllerMediator, public Recording<IErrorManager> {
public:
    // The list may be null; errors are then kept only in shown and texts.
    explicit RecordingErrorManager(std::vector<std::string>* events = nullptr) : events_(events) {}
    Text getMediatorName() const override { return Text("ErrorManagerMediator"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IErrorManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    void showErrorCode(int32_t level, int32_t code, Value details, bool) override {
        // data is empty when the details are not text, while value keeps them in either case. Code
        // 5 also adds "error 5" to the events list, if there is one.
        shown.push_back({level, code, details.isText() ? details.asText().str() : std::string(), details});
        if (events_) events_->push_back("error " + std::to_string(code));
    }
    // Text errors do not enter the events list, so their order against other events is not
    // recorded.
    void showErrorText(int32_t level, Text text, Text, bool, Text, Text, std::shared_ptr<Function>) override {
        texts.push_back({level, text.str()});
    }
    std::vector<std::pair<int32_t, std::string>> texts;
    struct Shown {
        int32_t level, code;
        std::string data;
        Value value;
    };
    std::vector<Shown> shown;

private:
    std::vector<std::string>* events_;
};

// What a caller's responder heard.
struct Heard {
    std::shared_ptr<ResultEvent> result;
    std::shared_ptr<FaultEvent> fault;
    // Both pointers stay null if an answer is neither event type, so done() then remains false.
    bool done() const { return result || fault; }
    std::string faultCode() const { return fault ? fault->fault->faultCode.str() : std::string(); }
};

// As the first base of the fixture, it is constructed before the client and destroyed after it.
struct WorldFirst {
    TestWorld world;  // outlives the client's runtime
};

// A client under test against the test world's two servers, its errors recorded; start() adds
// the remote-call manager. The client's runtime, loop and facade go by their old names.
class RPCManagerTest : public WorldFirst, public ::testing::Test {
protected:
    // The body runs after the member initializers below, so client and errors already exist.
    RPCManagerTest() { client.worldServers(world).context(contexts::ErrorManager, errors); }

    // Without an argument the manager gets a null user. The broker addresses are read at this
    // call, not when the fixture is constructed.
    std::shared_ptr<TestRPCManager> start(std::shared_ptr<IUserData> userData = nullptr) {
        manager = TestRPCManager::make(Text(world.brokerUrls()), events, std::move(userData));
        client.context(contexts::RPCManager, manager);
        return manager;
    }
    IRPCManager::Stub proxy() { return IRPCManager::Stub(Contexts::get(contexts::RPCManager)); }

    // The label is added to events on a result only, not on a fault. Its pointer is kept as given,
    // so it should be a literal, and the fixture must outlive the responder because the handler
    // writes to its events.
    std::shared_ptr<Heard> responderFor(std::shared_ptr<IResponder>& out, const char* label = nullptr) {
        auto heard = std::make_shared<Heard>();
        out = makeResponder(
            [this, heard, label](const Value& v) {
                heard->result = v.as<ResultEvent>();
                if (label) events.push_back(label);
            },
            [heard](const Value& v) { heard->fault = v.as<FaultEvent>(); });
        return heard;
    }
    // The Heard may still be empty on return; pass its done() to wait(). The flag only selects
    // which entry point of the proxy carries the same destination, method and arguments.
    std::shared_ptr<Heard> call(const char* destination, const char* method, ValueList args = {},
                                bool interceptable = true) {
        std::shared_ptr<IResponder> r;
        auto heard = responderFor(r);
        if (interceptable)
            proxy().callRemoteMethod(Text(destination), Text(method), r, args);
        else
            proxy().callRemoteMethodUninterceptable(Text(destination), Text(method), r, args);
        return heard;
    }
    bool wait(const std::function<bool()>& until) { return loop->runUntil(until, kWait); }

    // Declared ahead of runtime, loop and facade, which are taken from it during initialization.
    // Members are destroyed in reverse, so the fixture lets go of its manager while events and the
    // client still exist.
    testing::ClientUnderTest client{5};
    Runtime& runtime = client.runtime();
    EventLoop* loop = &client.loop();
    KalvoFacade* facade = &client.facade();
    std::vector<std::string> events;
    std::shared_ptr<RecordingErrorManager> errors = std::make_shared<RecordingErrorManager>(&events);
    std::shared_ptr<TestRPCManager> manager;
};

}  // namespace kalvo::rpctest

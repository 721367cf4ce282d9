#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingRPCManager.h"
#include "support/client/RecordingServiceRpc.h"
#include "support/ui/UITestStage.h"

namespace kalvo::rpctest {
class TestRPCManager;
}

namespace kalvo::testing {

class ContextsKitHost;
class TestWorld;

// The "User" context's member: authUser answers the given user; every other operation is
// recorded (in a log of its own) and answers its empty value.
class UserHostDouble : public ControllerMediator, public Recording<IUserHost> {
public:
    explicit UserHostDouble(std::shared_ptr<IUserData> user) : user_(std::move(user)) {}
    Text getMediatorName() const override { return Text("UserHost"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IUserHost::desc}; }
    std::shared_ptr<IUserData> authUser() override { return user_; }
    void setUser(std::shared_ptr<IUserData> user) { user_ = std::move(user); }

private:
    std::shared_ptr<IUserData> user_;
};

// The shell as a module sees it: every call is recorded in the client's log; windows go on the
// stage and off it, a minimised window leaves an entry on the stage and in `bar`, and `modal`
// says whether a modal dialog is up.
class StageShell : public ControllerMediator, public Recording<IGuiManager> {
public:
    StageShell(platform::StagePtr stage, std::shared_ptr<CallLog> log);
    Text getMediatorName() const override { return Text("GuiManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGuiManager::desc}; }
    void addWindow(std::shared_ptr<KalvoWindow> window, bool animate) override;
    void removeWindow(std::shared_ptr<KalvoWindow> window, bool animate) override;
    void minimizeToMinimizeBar(std::shared_ptr<KalvoWindow> window, std::shared_ptr<MinimizedItem> item) override;
    void maximizeToWindow(std::shared_ptr<KalvoWindow> window, std::shared_ptr<MinimizedItem> item) override;
    void removeMinimizedItem(std::shared_ptr<MinimizedItem> item) override;
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool closeOnClickOutside, bool animate,
                        bool keepPosition, bool blur) override;
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) override;

    platform::StagePtr stage;
    std::vector<std::shared_ptr<MinimizedItem>> bar;
    bool modal = false;
};

// One module or client under test: a runtime of its own (the UI test stage's when made on a
// stage) with a manual clock and its loop installed, the proxy repository, the client facade and
// the client's type bridges. Builder calls add the contexts the module reaches; they return the
// builder. Calls on one of two clients alive at once run inside its `enter()` scope.
class ClientUnderTest {
public:
    struct OnStage {
        int width = 400;
        int height = 300;
    };

    // A client without a stage; the loop's random is seeded with seed.
    explicit ClientUnderTest(uint64_t seed = 1);
    // A client on a UI test stage of that size (its runtime, clock and loop are the stage's).
    explicit ClientUnderTest(OnStage stage);
    struct OnMachineClock {};
    // A client whose loop runs on the machine's clock, for a case about real time (clock() throws).
    explicit ClientUnderTest(OnMachineClock);
    ~ClientUnderTest();
    ClientUnderTest(const ClientUnderTest&) = delete;
    ClientUnderTest& operator=(const ClientUnderTest&) = delete;

    // The "User" context, its user host answering authUser with user.
    ClientUnderTest& user(std::shared_ptr<IUserData> user);
    // The "RPCManager" context: the stubs of Services, whose calls (and form commits) rpcCalls() keeps.
    template <class... Services>
    ClientUnderTest& rpc() {
        return context(contexts::RPCManager, std::make_shared<RecordingServiceRpc<Services...>>(rpc_));
    }
    // The "GuiManager" context with a recording shell on the stage (the client's own when it has none).
    ClientUnderTest& shell();
    // The "GuiManager" context with the client's real GUI manager and the members beside it, for
    // a program that links the GUI manager; gui() then has no recording shell.
    template <class Manager, class... Members>
    ClientUnderTest& shell(std::shared_ptr<Manager> manager, std::shared_ptr<Members>... members) {
        return context(contexts::GuiManager, std::move(manager), std::move(members)...);
    }
    // Adds entries to the locale's bundle (made when it is missing) in the runtime's ResourceManager.
    ClientUnderTest& texts(std::string_view bundle, const std::map<std::string, std::string>& entries,
                           std::string_view locale = "en_US");
    // A context of that name with the given members (mediators and proxies).
    template <class... Members>
    ClientUnderTest& context(std::string_view name, std::shared_ptr<Members>... members) {
        std::vector<std::shared_ptr<IProxy>> proxies;
        std::vector<std::shared_ptr<IControllerMediator>> mediators;
        (sort(std::move(members), proxies, mediators), ...);
        return createContext(name, std::move(proxies), std::move(mediators));
    }
    // The runtime's HTTP client reaches the test world's hosts (the world outlives the client).
    ClientUnderTest& world(TestWorld& world);
    // world(world) with its brokers "s1.kalvo.test" and "s2.kalvo.test", and the client's class
    // mappings with the remote-call tests' profile and room stubs.
    ClientUnderTest& worldServers(TestWorld& world);
    // worldServers(world) and the "RPCManager" context with the client's own remote-call manager
    // over loopback to them, signed on as user.
    ClientUnderTest& worldRPCManager(TestWorld& world, std::shared_ptr<IUserData> user = nullptr);
    // The "User" context as user(user) makes it, with the members that live beside the user host
    // (the user session's own controller).
    template <class... Members>
    ClientUnderTest& user(std::shared_ptr<IUserData> user, std::shared_ptr<Members>... members) {
        userHost_ = std::make_shared<UserHostDouble>(std::move(user));
        return context(contexts::User, userHost_, std::move(members)...);
    }

    // Ends the client's contexts now, inside its runtime: for a test whose own objects (the
    // client's globals, a page) must outlive them. facade() is gone after it.
    void end();

    // Makes this client's runtime current for the scope's lifetime.
    platform::Runtime::Scope enter() { return platform::Runtime::Scope(*runtime_); }
    platform::Runtime& runtime() { return *runtime_; }
    platform::ManualClock& clock() {
        if (!clock_) throw Error(Text("this client under test runs on the machine's clock"));
        return *clock_;
    }
    platform::EventLoop& loop() { return *loop_; }
    // Lets ms pass on the manual clock, running what falls due inside this client's runtime.
    void advance(int64_t ms) {
        platform::Runtime::Scope in(*runtime_);
        loop_->advance(ms);
    }
    KalvoFacade& facade() const;
    MapParameters& parameters() { return *parameters_; }
    // The UI test stage; throws Error when the client was made without one.
    UITestStage& ui();
    // The log the client's recording doubles share (tests hand it to their own doubles too).
    const std::shared_ptr<CallLog>& log() const { return log_; }
    // The doubles user() and shell() made; each throws Error before its builder call.
    UserHostDouble& userHost();
    StageShell& gui();

    // What the services' stubs were asked, in order, and the answers to it.
    RecordingRPCManager& rpcCalls() const { return *rpc_; }
    // The recorder itself, for a test's own "RPCManager" member whose stubs send into it.
    const std::shared_ptr<RecordingRPCManager>& rpcRecorder() const { return rpc_; }
    std::vector<std::string> operations() const;
    std::size_t count(std::string_view operation) const;
    // The last call of the operation; throws when there is none.
    RecordingRPCManager::Call& last(std::string_view operation);
    // The i-th call's responder hears the result, or a fault with the code.
    void answer(std::size_t i, Value result) { answer(rpc_->calls.at(i), std::move(result)); }
    void fail(std::size_t i, const char* code = "Server.Error") { fail(rpc_->calls.at(i), code); }
    static void answer(const RecordingRPCManager::Call& call, Value result);
    static void fail(const RecordingRPCManager::Call& call, const char* code = "Server.Error");
    // The remote-call manager worldRPCManager() made; throws Error before it.
    const std::shared_ptr<rpctest::TestRPCManager>& rpcManager() const;

private:
    void start();
    template <class M>
    static void sort(std::shared_ptr<M> member, std::vector<std::shared_ptr<IProxy>>& proxies,
                     std::vector<std::shared_ptr<IControllerMediator>>& mediators) {
        if constexpr (std::is_convertible_v<M*, IControllerMediator*>)
            mediators.push_back(std::move(member));
        else
            proxies.push_back(std::move(member));
    }
    ClientUnderTest& createContext(std::string_view name, std::vector<std::shared_ptr<IProxy>> proxies,
                                   std::vector<std::shared_ptr<IControllerMediator>> mediators);

    std::unique_ptr<UITestStage> ui_;
    std::unique_ptr<platform::Runtime> ownRuntime_;
    platform::Runtime* runtime_ = nullptr;
    std::shared_ptr<platform::ManualClock> clock_;
    platform::EventLoop* loop_ = nullptr;
    std::shared_ptr<MapParameters> parameters_ = std::make_shared<MapParameters>();
    std::unique_ptr<ProxyRepository> repository_;
    std::unique_ptr<KalvoFacade> facade_;
    std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
    std::shared_ptr<RecordingRPCManager> rpc_ = std::make_shared<RecordingRPCManager>();
    std::shared_ptr<UserHostDouble> userHost_;
    std::shared_ptr<StageShell> shell_;
    std::shared_ptr<ContextsKitHost> kitHost_;
    std::vector<std::string> worldEvents_;
    std::shared_ptr<rpctest::TestRPCManager> rpcManager_;
};

}  // namespace kalvo::testing

/*
 * Sets up one login client against a test world, so that a test can drive the sign-on and the
 * login dialog and then read what reached the services, the modal stack and the disk.
 * LoginWorldTest owns the world and builds the client with makeClient(). The client wires its
 * managers into contexts while it is constructed, but the login begins only when start() registers
 * the login manager. Dialogs collect in ModalStack, and errors and tracking calls become text
 * lines in one shared vector. Answers arrive in real time while the client's clock stands still,
 * so tests wait with settle() and move timers with advance().
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/profile/ProfileHost.h"
#include "core/rpc/RPCManager.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "module/logindialog/controller/DesktopLoginMediator.h"
#include "module/logindialog/view/LoginDialog.h"
#include "module/logindialog/view/RememberedLogin.h"
#include "platform/display/Stage.h"
#include "platform/log/Log.h"
#include "platform/log/TraceTarget.h"
#include "platform/loop/EventLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/remoting/MessagingClasses.h"
#include "platform/store/LocalStores.h"
#include "runtime/context/Contexts.h"
#include "support/client/ClientUnderTest.h"
#include "support/ui/Named.h"
#include "support/world/TestWorld.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::logintest {

using testing::AuthenticationService;
using testing::named;
using testing::SignOnService;
using testing::TestWorld;
using testing::WorldReply;

// A text as compared in the tests: null reads as empty.
inline std::string str(const Text& t) {
    return t.isNull() ? std::string() : t.str();
}

// The GUI manager as far as the login uses it: the modal stack, in order.
class ModalStack : public ControllerMediator, public Recording<IGuiManager> {
public:
    Text getMediatorName() const override { return Text("GuiManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGuiManager::desc}; }
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool a, bool b, bool c, bool d) override {
        shown.push_back(dialog);
        flags.push_back({a, b, c, d});
    }
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) override {
        // Every entry equal to the dialog goes. A dialog that is not on the stack changes nothing
        // here, but the call still counts in removed.
        std::erase(shown, dialog);
        ++removed;
    }
    // Fixed numbers, so positions computed from the stage size come out the same on every run.
    double stageWidth() override { return 1000; }
    double stageHeight() override { return 700; }
    template <class T>
    std::shared_ptr<T> top() const {
        // Searches from the newest dialog back and skips those of other types, so the result need
        // not be the topmost one. With a LoginDialog below a different popup, top<LoginDialog>()
        // still finds it; null means none of that type is open.
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (auto t = std::dynamic_pointer_cast<T>(*it)) return t;
        return nullptr;
    }
    std::vector<std::shared_ptr<platform::IFlexDisplayObject>> shown;
    // One entry for each addModalDialog() call, in call order. Removal leaves it alone: after A
    // and B open and A closes, shown holds only B while flags still holds two entries, so the
    // indexes no longer match.
    std::vector<std::array<bool, 4>> flags;
    int removed = 0;
};

// The error manager and the analytics, as lines.
class Recorder : public ControllerMediator,
                 public Recording<IErrorManager>,
                 public IGoogleAnalytics,
                 public Recording<IAnalytics> {
public:
    // Holds the vector by reference, so its owner has to outlive the calls. The client passes the
    // same vector to both of its recorders, which keeps errors and tracking calls in one common
    // order.
    explicit Recorder(std::vector<std::string>& lines, Text name) : lines_(lines), name_(std::move(name)) {}
    Text getMediatorName() const override { return name_; }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IErrorManager::desc, &IGoogleAnalytics::desc, &IAnalytics::desc};
    }
    void trackPage(Text page) override { lines_.push_back("page " + page.str()); }
    // Only the level and the text are kept; a test cannot see the other arguments in the line.
    void showErrorText(int32_t level, Text text, Text, bool, Text, Text, std::shared_ptr<Function>) override {
        lines_.push_back("error " + std::to_string(level) + " " + text.str());
    }
    void showErrorCode(int32_t level, int32_t code, Value, bool) override {
        lines_.push_back("code " + std::to_string(level) + " " + std::to_string(code));
    }
    // Null parts are left out without a gap: category "a", action "b", a null label and the value
    // "3" give "event a b 3", which is also what the label "3" with a null value gives.
    void logEvent(Text category, Text action, Text label, Text value) override {
        std::string line = "event " + category.str() + " " + action.str();
        if (!label.isNull()) line += " " + label.str();
        if (!value.isNull()) line += " " + value.str();
        lines_.push_back(line);
    }

private:
    std::vector<std::string>& lines_;
    Text name_;
};

// One client under test against the test world: the remote-call manager, the user, a modal
// stack, a recording error manager and analytics, the encrypted store of the remembered login
// in a folder of its own, and the login manager in "Vuvivevere" once start() registers it. The
// loop runs on a manual clock.
struct LoginClient {
    explicit LoginClient(TestWorld& world, std::filesystem::path folder) : world(world), folder(std::move(folder)) {
        Runtime::Scope scope(runtime);
        DefaultClassMappings::registerDefaultClassMappings(runtime.classes());
        // As in the client: the own profile arrives as its client class.
        DefaultClassMappings::registerClientClasses(runtime.classes());
        platform::registerMessagingClasses(runtime.classes());
        world.connect(HttpClient::of(runtime));
        trace->setFilters({"com.kalvo.*"});
        // The log is a process-wide instance that outlives this client, and the callback writes
        // into this object's traces. The destructor therefore drops the subscription and removes
        // the target again.
        Log::instance().setTargetLevel(trace, LogEventLevel::ALL);
        traceSub = Log::instance().onTrace([this](const Text& t) { traces.push_back(t.str()); });
        cut.parameters().values = {{"domainId", "42"}, {"affiliate", "kalvo_de"}, {"languages", "de,en"}};
        rpc = RPCManager::create(Text(world.brokerUrls()), user, nullptr);
        profiles = ProfileHost::create(rpc, std::make_shared<Stage>());
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        cut.context(contexts::ErrorManager, std::make_shared<Recorder>(lines, Text("ErrorManager")))
            .context(contexts::Analytics, std::make_shared<Recorder>(lines, Text("GoogleAnalytics")))
            .context(contexts::GuiManager, modal)
            .context(contexts::RPCManager, rpc)
            .context(contexts::ProfileManager, profiles)
            .context(contexts::User, host);
        // These setters and the provider below are static, so they are state of the whole process:
        // the client built last decides them. They have to be in place before start() registers
        // the login manager.
        LoginMediator::setRpcManager(rpc);
        // The facade belongs to cut, so the deleter does nothing. The shared pointer exists to
        // give the weak reference something that stays alive until the destructor resets it.
        facadeRef = std::shared_ptr<IFacade>(&cut.facade(), [](IFacade*) {});
        LoginMediator::setMainFacade(facadeRef);
        LoginMediator::setChannelCredentialPair(Text(kChannelUser), Text(kChannelPassword));
        // The parameter of the same name has been moved into the member, so from here on the path
        // must be read through this->.
        std::filesystem::create_directories(this->folder);
        stores = std::make_shared<LocalStores>(this->folder.string(), runtime.classes());
        // The lambda captures its own pointer to the stores and its own copy of the path, so it
        // does not depend on this object. Each call builds a new EncryptedStore over the "/sealed"
        // part, with the key file in the same folder.
        RememberedLogin::setProvider([s = stores, f = this->folder] {
            return RememberedLogin::Stores{
                std::make_shared<EncryptedStore>(s->getLocal("KalvoVMLogin", "/sealed"), (f / "login.key").string()),
                s->getLocal("KalvoVMLogin", "/")};
        });
    }
    ~LoginClient() {
        Runtime::Scope scope(runtime);
        // Answers still on their way (the session start's own calls) reach their callers first.
        for (int i = 0; i < 6; ++i) {
            // The predicate never holds, so each round runs one frame and then waits its full 25
            // ms; six rounds give late answers about 150 ms of real time.
            cut.loop().runFrames(1);
            cut.loop().runUntil([] { return false; }, 25);
        }
        // The login manager leaves first, while the remote-call manager it was given still works;
        // only then are the calls disabled and the pointers dropped. A test that never called
        // start() has no main context, hence the check.
        if (cut.facade().contextExists(contexts::Main)) cut.facade().deleteContext(contexts::Main);
        if (rpc) rpc->disableRPC();
        rpc.reset();
        profiles.reset();
        cut.end();
        facadeRef.reset();
        traceSub.reset();
        Log::instance().removeTarget(*trace);
    }
    // Registers the login manager in the start-up context: the start begins.
    void start(std::shared_ptr<LoginMediator> member = std::make_shared<DesktopLoginMediator>()) {
        Runtime::Scope scope(runtime);
        // Kept beside the registration, so a test can still reach the manager directly.
        manager = member;
        cut.context(contexts::Main, member);
    }
    // Runs the loop without moving its clock until pred holds (network answers come in real time).
    bool settle(const std::function<bool()>& pred, int64_t realMs = 10000) {
        Runtime::Scope scope(runtime);
        return cut.loop().runUntil(pred, realMs);
    }
    void advance(int64_t ms) { cut.advance(ms); }
    template <class F>
    auto in(F&& f) {
        Runtime::Scope scope(runtime);
        // The plain auto return type drops references: a callable that returns a reference hands
        // back a copy here.
        return f();
    }
    bool has(const std::string& line) const { return std::count(lines.begin(), lines.end(), line) > 0; }
    // How many session starts the profile reached: it is the user's profile and the start went
    // on to claim the waiting rewards.
    std::size_t handedOn() {
        return in([&] {
            // Counts the claimRewards calls that the whole world has seen, not those of this
            // client alone. Without a profile the answer is 0, whatever the world has counted.
            return user->profile() ? static_cast<std::size_t>(world.callCount("ProfileService", "claimRewards")) : 0u;
        });
    }
    // The id of the profile the session started with; 0 before.
    uint32_t startedId() {
        return in([&] { return user->profile() ? user->profile()->profileId() : 0u; });
    }
    // Every byte the client keeps on disk.
    std::string storedBytes() const {
        // Joins the files in the unspecified order of the directory iterator, so the result suits
        // a search for a text, not a comparison of two snapshots.
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            all += std::string(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }

    static constexpr const char* kChannelUser = "0123456789abcdef0123456789abcdef";
    static constexpr const char* kChannelPassword = "fedcba9876543210fedcba9876543210";

    TestWorld& world;
    testing::ClientUnderTest cut{7};
    // Refers into cut and therefore has to stay below it, since members are initialized in
    // declaration order. The same holds for user, which takes record.
    Runtime& runtime = cut.runtime();
    std::shared_ptr<TraceTarget> trace = std::make_shared<TraceTarget>();
    Subscription traceSub;
    std::vector<std::string> traces;
    std::shared_ptr<IFacade> facadeRef;  // the login manager holds it weakly
    std::vector<std::string> lines;
    std::shared_ptr<ModalStack> modal = std::make_shared<ModalStack>();
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<RPCManager> rpc;
    std::shared_ptr<ProfileHost> profiles;
    std::filesystem::path folder;
    std::shared_ptr<LocalStores> stores;
    std::shared_ptr<LoginMediator> manager;
};

// The test world with the sign-on, the login and the common links.
class LoginWorldTest : public ::testing::Test {
protected:
    static constexpr const char* kToken = "launch-token-7f3a";
    static constexpr const char* kSecret = "host-secret-91c2";
    static constexpr const char* kEmail = "ada@kalvo.test";
    static constexpr const char* kPassword = "Typed-Secret-1";

    explicit LoginWorldTest(std::string baseUrl = "http://www.kalvo.test")
        : signOn(world), auth(world, std::move(baseUrl)) {
        world.addListener("s1.kalvo.test");
        // The process id and the test name keep runs side by side apart. Leftovers of an earlier
        // run under the same name are deleted before a client reads them.
        folder =
            std::filesystem::temp_directory_path() / ("kalvo-login-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
    }
    ~LoginWorldTest() override {
        // The client goes first because its destructor still runs the loop for late answers and
        // needs the listeners. The folder goes last, when no client has its stores open.
        client.reset();
        for (const auto& host : world.hosts()) world.stopListener(host);
        std::filesystem::remove_all(folder);
    }
    LoginClient& makeClient(const char* token = kToken) {
        // The folder stays the same within a test, so a second client finds what the first one
        // stored. The new client is complete before the assignment destroys the old one, unless
        // the test resets client beforehand.
        client = std::make_unique<LoginClient>(world, folder);
        client->in([&] {
            // A null token stands for a launch without one and becomes a default-constructed Text.
            Mapping::getInstance().setSignOnToken(token ? Text(token) : Text());
            Mapping::getInstance().setSecret(Text(kSecret));
        });
        return *client;
    }
    // What happened, for a failure's message.
    std::string diag() const {
        std::string s = "calls:";
        for (const auto& c : world.calls()) s += " " + c.destination + "." + c.operation;
        if (!client) return s;
        s += "\nlines:";
        for (const auto& l : client->lines) s += "\n  " + l;
        s += "\ntraces:";
        // Each trace is cut to its first 300 characters to keep the message readable.
        for (const auto& t : client->traces) s += "\n  " + t.substr(0, 300);
        return s;
    }
    // A dialog on the modal stack, typed into as a user does, and sent.
    void typeAndSend(const std::string& email, const std::string& password) {
        client->in([&] {
            auto dialog = client->modal->top<LoginDialog>();
            // A failed ASSERT leaves only this lambda; the calling test goes on after
            // typeAndSend().
            ASSERT_TRUE(dialog);
            dialog->initialize();
            named<EmailTextInput>(*dialog, "loginNick")->setText(Text(email));
            named<KalvoTextInputMX>(*dialog, "loginPwd")->setText(Text(password));
            dialog->send();
        });
    }

    // Declared above the services because both take it in their constructors; on destruction they
    // go before it.
    TestWorld world;
    SignOnService signOn;
    AuthenticationService auth;
    std::filesystem::path folder;
    std::unique_ptr<LoginClient> client;
};

}  // namespace kalvo::logintest

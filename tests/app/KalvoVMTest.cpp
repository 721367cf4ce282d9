/*
 * Starts the client against a simulated server and checks what each stage leaves behind: the
 * constructor, preInitialize, bootstrap and startup, which run in that order. The fixture owns the
 * runtime, event loop, page host and local stores, and a test may make several clients in turn on
 * top of them, so state such as the mapping outlives a single client. Declarations come either
 * from a file the world serves or from code, chosen before the client is made. Waiting is done by
 * running the loop until a condition holds, and the fixture lets the login calls finish before the
 * client goes. The last test needs no client: it checks how class aliases map wire objects to
 * client classes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "app/ClientClassAliases.h"
#include "app/KalvoVM.h"
#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/avatar/AvatarViewUtils.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/module/BuiltinModuleInfo.h"
#include "core/or/ReferenceResolver.h"
#include "core/profile/PhotoUtils.h"
#include "core/rpc/ChannelUtil.h"
#include "core/rpc/RPCManagerBase.h"
#include "core/scripting/ScriptHost.h"
#include "core/user/ProtectedUserData.h"
#include "core/versioning/Versions.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/forms/FormUtil.h"
#include "domain/forms/FormValidationUtil.h"
#include "framework/shop/model/ShopValueSettings.h"
#include "module/logindialog/controller/LoginMediator.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/host/Security.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/net/HttpClient.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/ErrorMessage.h"
#include "platform/store/LocalStore.h"
#include "platform/ui/ToolTipManager.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/TimeLog.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/RecordingPageHost.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/services/LocaleFiles.h"
#include "uikit/controller/ScaledPopUpManager.h"
#include "uikit/controller/ToolTipManagers.h"
#include "uikit/view/windows/KalvoAlert.h"

namespace kalvo {
namespace {

using testing::RecordingPageHost;
using testing::SmallWorld;
using testing::TestWorld;
using testing::WorldCall;
using testing::WorldReply;

// The usual limit for runUntil. It is a ceiling and not a delay, so a generous value costs time
// only when the awaited condition does not come true.
constexpr int64_t kWait = 10000;

// The error manager of the tests: records what it was asked to show.
class RecordingErrorManager : public ControllerMediator, public IErrorManager::Unbuilt {
public:
    // Describes the class so that the runtime can build it by name: PageCallbacksCloseTheClient
    // registers it and names it in the declarations, and the client then makes the instance
    // through the factory.
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info(
            {.qualifiedName = "test::RecordingErrorManager", .base = &Object::classInfoStatic(), .factory = [] {
                 auto made = std::make_shared<RecordingErrorManager>();
                 // Only instances made by the factory are noted here, which is how a test reaches
                 // an object that the client created and owns. The reference is weak, so it does
                 // not prolong that object's life; a reader has to check that it has not expired.
                 last() = made;
                 return std::static_pointer_cast<Object>(made);
             }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text("ErrorManagerMediator"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IErrorManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Keeps the level and the code, in that order, and drops the last two arguments, so a test can
    // compare the whole list with plain pairs.
    void showErrorCode(int32_t level, int32_t code, Value, bool) override { shown.emplace_back(level, code); }
    std::vector<std::pair<int32_t, int32_t>> shown;
    // A static local shared by the whole class: a later instance made by the factory replaces the
    // earlier one. It is empty, and so expired, until the first one is made.
    static std::weak_ptr<RecordingErrorManager>& last() {
        static std::weak_ptr<RecordingErrorManager> made;
        return made;
    }
};

// A base class and not a member, because C++ constructs bases before the members of the derived
// class and destroys them after. Listed first among the fixture's bases, the world exists before
// small(world) is built and is still there when the client, loop and runtime are destroyed.
struct WorldFirst {
    TestWorld world;  // outlives the client's runtime
};

// Holds everything a client needs but makes none itself: a test first chooses where the
// declarations come from, then calls make(), or builds the client by hand when it has to pass
// settings or change the application beforehand.
class KalvoVMTest : public WorldFirst, public ::testing::Test {
protected:
    // The body runs after the default member initialisers, so runtime, loop and storeDir are ready
    // here although they are declared after small. The loop is installed in the runtime and the
    // world connected to its HTTP client before a test can make a client.
    KalvoVMTest() : small(world) {
        EventLoop::install(runtime, loop);
        world.connect(HttpClient::of(runtime));
        // A default that a test may replace before it makes its client, as
        // ADeclarationFileThatCannotBeLoadedStopsTheStart does to point the client at a folder
        // without a declaration file.
        Versions::setClientBase(small.clientBase());
        stores = std::make_shared<LocalStores>(storeDir.string(), runtime.classes());
        traceSub = Log::instance().onTrace([this](const Text& t) { traces.push_back(t.str()); });
    }
    // The order matters: settleLogin needs the live client and loop, the trace listener holds a
    // pointer to this fixture and goes next, and the client is destroyed before the directory
    // under its local stores is removed.
    ~KalvoVMTest() override {
        settleLogin();
        traceSub.reset();
        vm.reset();
        std::filesystem::remove_all(storeDir);
    }

    // The main context's login manager signs on as soon as it starts: its calls are answered
    // (the login dialog opens, or the session starts) before the client goes.
    void settleLogin() {
        // There is nothing to settle when the test made no client, dropped it, or did not get as
        // far as a facade.
        if (!vm || !vm->facade()) return;
        // The first argument names the context and the second the member in it. A test that did
        // not start the main context gets no login member here, and the null cast result ends the
        // method at once.
        auto member = std::dynamic_pointer_cast<LoginMediator>(
            vm->facade()->retrieveMediator(Text(SmallWorld::kMainContext), Text(LoginMediator::NAME)));
        if (!member) return;
        // Either outcome ends the wait: the dialog is open, or a signed-on user has a profile. The
        // result is ignored on purpose, since this runs in the destructor as cleanup and a timeout
        // is no failure of the test.
        loop->runUntil([&] { return member->loginDialog || (member->authUser && member->authUser->profile()); }, kWait);
        // The session start's own calls are answered too.
        for (int i = 0; i < 6; ++i) loop->runUntil([] { return false; }, 25);
    }
    // Each application shares the fixture's stage, page host and stores. A second client in the
    // same test therefore finds what was stored for it before, which the chat colour test relies
    // on.
    std::shared_ptr<Application> makeApplication(std::map<std::string, std::string> parameters = {}) {
        auto app = std::make_shared<Application>(stage, std::move(parameters), page);
        // The failure report checked in ASecondBootstrapReportsTheFailureWithItsProgress contains
        // this address, so the two have to change together.
        app->setUrls("http://s1.kalvo.test/client/kalvo", "http://s1.kalvo.test/client/kalvo");
        app->setLocalStores(stores);
        return app;
    }
    // The new client is built before the assignment destroys the old one. A test that wants a
    // second client calls vm.reset() first, so that two clients do not exist side by side in one
    // runtime.
    KalvoVM& make(std::map<std::string, std::string> parameters = {}, const char* prefix = "") {
        app = makeApplication(std::move(parameters));
        vm = std::make_unique<KalvoVM>(app, Text(prefix));
        return *vm;
    }
    // Declarations from code: no file is fetched.
    void withoutDeclarationFile() { Mapping::getInstance().scriptBasePath = Text("scripts/"); }
    // Returns whether completion was signalled. Subscribing after preInitialize has returned is
    // early enough, because completion comes later from the loop and not from inside that call.
    // The loop gives up after 2000 rounds, so a start that does not complete yields false instead
    // of hanging.
    bool initialize() {
        bool complete = false;
        auto dispatcher = vm->preInitialize();
        auto sub = dispatcher->addEventListener(Text("complete"), [&](Event&) { complete = true; });
        // The check that signals completion runs on a timer of the manual clock.
        for (int i = 0; i < 2000 && !complete; ++i) {
            // Each round moves the manual clock by 1 and then gives pending work up to 5 to
            // finish. The waits add up to at most 2000 * 5 = 10000, the same ceiling as kWait.
            loop->advance(1);
            loop->runUntil([&] { return complete; }, 5);
        }
        return complete;
    }
    // Lets the service lookup answer, so nothing is in flight when the client goes.
    void waitForLookup(const std::optional<KalvoVM::BootstrapResult>& result) {
        // Guards the dereference in the next line. A failing ASSERT returns from this helper only;
        // the calling test goes on unless it checks for fatal failures itself.
        ASSERT_TRUE(result);
        ASSERT_TRUE(loop->runUntil([&] { return result->rpcManager->serviceRepository() != nullptr; }, kWait));
    }
    // Starts the client with the declarations from code and waits for the service lookup.
    void startWithoutDeclarationFile(std::optional<KalvoVM::BootstrapResult>& result) {
        // The script base path is set before the client is made, so that preInitialize finds it
        // and fetches no file. The outcome goes through a reference parameter because googletest's
        // ASSERT macros need a function returning void.
        withoutDeclarationFile();
        make();
        ASSERT_TRUE(initialize());
        result = vm->bootstrap(parameters());
        ASSERT_TRUE(result) << texts();
        waitForLookup(result);
    }
    // Sets the service address alone and leaves the other start parameters at their defaults. An
    // empty argument means the world's own address, the one that gets an answer; other addresses
    // are given just to see what the client derives from them.
    StartParameters parameters(std::string urls = {}) {
        StartParameters p;
        p.serviceRepositoryUrl = Text(urls.empty() ? small.serviceUrl() : urls);
        return p;
    }
    // Joins what the application has displayed, one entry per line. It serves both as the message
    // of failed assertions and as the text to search for fault reports. It reads app, so an
    // application has to exist.
    std::string texts() const {
        std::string all;
        for (const auto& t : app->texts()) all += t.str() + "\n";
        return all;
    }
    // The map goes from context name to the class of its member; everyContext is a script that
    // each loaded context runs, such as "(note)". Call it before preInitialize, which fetches the
    // file. The string is built from a byte range because the content is binary: a zero byte would
    // cut short a string built from a C string.
    void serveDeclarations(const std::map<std::string, std::string>& members, const std::string& everyContext = {}) {
        const auto bytes = SmallWorld::declarationFile(members, everyContext);
        world.addFile(std::string("/client/bootstrap.ctz"), std::string(bytes.begin(), bytes.end()));
    }

    // Members are destroyed in reverse order, so the client further down goes before the stores,
    // loop and runtime it uses, even without the explicit reset in the destructor.
    SmallWorld small;
    Runtime runtime;
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 5);
    // The process id and the test name keep tests that run at the same time in different processes
    // apart. The name can be read here because googletest sets the current test before it
    // constructs the fixture.
    std::filesystem::path storeDir =
        std::filesystem::temp_directory_path() / ("kalvo-vm-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::shared_ptr<LocalStores> stores;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(800, 600);
    std::shared_ptr<RecordingPageHost> page = std::make_shared<RecordingPageHost>();
    std::shared_ptr<Application> app;
    std::unique_ptr<KalvoVM> vm;
    std::vector<std::string> traces;
    Subscription traceSub;
};

// Follows one complete start, so the blocks build on each other: the declarations are read,
// bootstrap creates the contexts, their scripts run, and only then are the main context and the
// locales tried.
TEST_F(KalvoVMTest, StartsTheBuiltinContextsInOrderAgainstTheWorld) {
    // Every loaded context notes itself when it completes.
    serveDeclarations(SmallWorld::defaultMembers(), "(note)");
    make();
    std::vector<std::string> started;
    // Registered before preInitialize so that the command exists by the time the first context
    // runs its script. This is also why "note" stands ahead of the libraries' commands in the list
    // checked below.
    ScriptHost::getInstance().registerCommand(
        Text("note"), std::make_shared<FunctionCommand>([&](const std::shared_ptr<IContextFacade>& f, Args) {
            started.push_back(f->contextName().str());
            return Value();
        }));

    auto first = vm->preInitialize();
    EXPECT_EQ(vm->preInitialize(), first);  // a second call fetches nothing more
    bool complete = false;
    // The listener is added after both preInitialize calls and still hears the event, because
    // completion waits for the loop to run.
    auto sub = first->addEventListener(Text("complete"), [&](Event&) { complete = true; });
    EXPECT_FALSE(complete);  // never inside preInitialize
    ASSERT_TRUE(loop->runUntil([&] { return complete; }, kWait)) << texts();
    EXPECT_EQ(world.requestCount(SmallWorld::kHost, "/client/bootstrap.ctz"), 1);

    // The libraries' script commands, registered once the declarations are read (after the
    // test's own command, which came before) in the order the libraries are declared: doors,
    // avatars, then the four object commands last.
    auto names = ScriptHost::getInstance().commandNames();
    // Protects the subtraction below: the size is unsigned, so with fewer than 8 names size() - 8
    // would wrap to a huge index. The 8 are the test's own command and the seven of the libraries.
    ASSERT_GE(names.size(), 8u);
    std::vector<std::string> tail;
    for (std::size_t i = names.size() - 8; i < names.size(); ++i) tail.push_back(names[i].str());
    EXPECT_EQ(tail, (std::vector<std::string>{"note", "enterDestination", "isOwnAvatar", "chance", "sendMessageToRoom",
                                              "createPropertyStateChangeMessage", "watchFICount", "unwatchFICount"}));

    auto result = vm->bootstrap(parameters());
    ASSERT_TRUE(result) << texts();
    EXPECT_FALSE(vm->hasCachedContextData());
    // The file's scripts version is the client's; forms find their fields' properties.
    EXPECT_EQ(Mapping::getInstance().scriptsVersion, "7");
    EXPECT_EQ(FormUtil::getPropertyForComponent(std::make_shared<UIComponent>()), FormValidationUtil::FIELD_PROPERTY);
    // A form check's message is the "toolbar" text of its key, with its parameter in place.
    auto toolbar = std::make_shared<ResourceBundle>(Text("en_US"), Text("toolbar"));
    // The bundle is added after bootstrap and the configured lookup still finds it, so the text is
    // fetched when it is asked for. The argument replaces {0}: with "24" the message becomes "At
    // most 24 characters".
    toolbar->set(Text("validation_MaxLengthConstraintViolation"), Value(Text("At most {0} characters")));
    ResourceManager::getInstance().addResourceBundle(toolbar);
    ASSERT_TRUE(FormUtil::configuration().localeText);
    EXPECT_EQ(FormUtil::configuration().localeText(Text("toolbar"), Text("validation_MaxLengthConstraintViolation"),
                                                   Value(Text("24"))),
              "At most 24 characters");
    // Tooltips appear without delay and do not time out: the hide delay is infinite, which needs
    // isinf and not a comparison with some large number.
    EXPECT_EQ(ToolTipManager::getInstance().showDelay(), 0);
    EXPECT_TRUE(std::isinf(ToolTipManager::getInstance().hideDelay()));
    EXPECT_TRUE(result->facade && result->rpcManager && result->contextManager);
    for (const char* created :
         {contexts::ProfileManager.data(), contexts::RPCManager.data(), contexts::SoundManager.data()})
        EXPECT_TRUE(Contexts::available(created)) << created;
    // Waits for the number of contexts and compares the order afterwards. With >= an additional
    // context also ends the wait, and the comparison then shows which one it was instead of a bare
    // timeout.
    ASSERT_TRUE(loop->runUntil([&] { return started.size() >= SmallWorld::loadedContexts().size(); }, kWait));
    EXPECT_EQ(started, SmallWorld::loadedContexts());
    // The members the declarations name are there.
    EXPECT_TRUE(Contexts::available(contexts::ResourceManager)->hasMethodName("selectLanguage"));
    EXPECT_TRUE(Contexts::available(contexts::PropertyManager)->hasMethodName("replace"));
    EXPECT_TRUE(Contexts::available(contexts::ConverterUtil)->hasMethodName("convertSecondsTo_h_min_sec"));
    auto links = Contexts::available(contexts::ActionUtil)->as<IActionUtil>();
    EXPECT_EQ(links.getRequiredLevel(Text("action://gift/7")), 30);

    // The service lookup went out once the manager was made, and was answered.
    waitForLookup(result);
    EXPECT_EQ(world.callCount("ServiceRepository", "getServiceInfosMap"), 1);

    // Started without an environment argument, which is why the registration address checked below
    // has no value. StartupSetsTheEnvironmentsAddresses covers the form that passes one.
    vm->startup(Text(SmallWorld::kMainContext));
    ASSERT_TRUE(loop->runUntil([&] { return vm->contextManager()->contextExistsInitialized(SmallWorld::kMainContext); },
                               kWait));
    // Without an environment the addresses stay unset.
    EXPECT_TRUE(Mapping::getInstance().registrationUrl.isNull() ||
                Mapping::getInstance().registrationUrl.str().empty());

    // A bundle a module added later comes for a selected locale from the client's locale folder.
    testing::LocaleFiles localeFiles(world, SmallWorld::kHost);
    // The French file is offered before French is selected, while the bundle added by hand exists
    // in en_US only. "Acheter" can therefore come from nowhere but the fetched file.
    localeFiles.add("fr_FR", "shop", {{"buy", "Acheter"}});
    auto shop = std::make_shared<ResourceBundle>(Text("en_US"), Text("shop"));
    shop->set(Text("buy"), Value(Text("Buy")));
    ResourceManager::getInstance().addResourceBundle(shop);
    auto locales = Contexts::available(contexts::ResourceManager)->as<IKalvoResourceManager>();
    locales.selectLanguage(Text("en"));
    locales.selectLanguage(Text("fr"));
    // The file arrives through the loop, so the text is polled until it changes. The request count
    // afterwards shows that one fetch was enough for it.
    ASSERT_TRUE(loop->runUntil(
        [] { return ResourceManager::getInstance().getString(Text("shop"), Text("buy")).str() == "Acheter"; }, kWait));
    EXPECT_EQ(localeFiles.requestCount("fr_FR", "shop"), 1);
}

// The counterpart of the served file: completion is still signalled through the dispatcher, so
// callers wait in the same way, but the world sees no request for the declaration file.
TEST_F(KalvoVMTest, WithAScriptBasePathCompletionComesWithoutAFetch) {
    withoutDeclarationFile();
    make();
    ASSERT_TRUE(initialize());
    EXPECT_EQ(world.requestCount(SmallWorld::kHost, "/client/bootstrap.ctz"), 0);
    // The temporary result lives until the end of the full expression, so the reference inside the
    // helper stays valid for the whole wait.
    waitForLookup(vm->bootstrap(parameters()));
}

TEST_F(KalvoVMTest, ItsTimerAndResolverCallbacksDoNothingOnceItIsGone) {
    withoutDeclarationFile();
    make();
    bool complete = false;
    auto dispatcher = vm->preInitialize();  // completion is checked on a timer of the loop
    auto sub = dispatcher->addEventListener(Text("complete"), [&](Event&) { complete = true; });
    // A second owner, standing in for the caches. The resolver stays alive after the client is
    // destroyed, and its callback then has to notice that the client is gone.
    const auto resolver = vm->resolver();  // the repository caches keep it
    // Destroyed with the completion timer still pending: from here on, a callback that used the
    // client without checking would touch freed memory.
    vm.reset();
    bool failed = false;
    resolver->resolve(Text("kalvo://room/1"), makeResponder(nullptr, [&](const Value&) { failed = true; }));
    // Moves the clock by 50 a round, at most 20 * 50 = 1000 in all, and runs one frame each time
    // so that due callbacks can fire. It stops early once the resolver has reported its failure.
    for (int i = 0; i < 20 && !failed; ++i) {
        loop->advance(50);
        loop->runFrames(1);
    }
    EXPECT_FALSE(complete);
    EXPECT_TRUE(failed);  // without the client there is no repository to ask
}

// One row of the table: what the page passes at launch, which service addresses bootstrap
// receives, and a check that runs on the live client after a successful bootstrap.
struct ParameterCase {
    const char* what;
    std::map<std::string, std::string> launch;
    std::string urls;  // empty: the world's
    std::function<void(KalvoVM&)> check;
};

class KalvoVMParameterTest : public KalvoVMTest, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(KalvoVMParameterTest, StartParametersAndTheirDefaults) {
    withoutDeclarationFile();
    make(GetParam().launch);
    ASSERT_TRUE(initialize());
    auto result = vm->bootstrap(parameters(GetParam().urls));
    ASSERT_TRUE(result) << texts();
    GetParam().check(*vm);
    // Rows with addresses of their own name hosts other than the world's, so there is no lookup
    // answer from the world to wait for.
    if (GetParam().urls.empty()) waitForLookup(result);
}

// The alert level starts at 16. A loglevel of 4 gives 16 | 4 = 20, and the row tests just those
// bits; "x" adds none and leaves exactly 16. Domain 9 is known and replaces the default 1, while 7
// is not and leaves it. The rows are named by index because googletest accepts only letters,
// digits and underscores in test names, and the descriptions contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, KalvoVMParameterTest,
    ::testing::Values(
        ParameterCase{"loglevel adds its bits to USER",
                      {{"loglevel", "4"}},
                      {},
                      [](KalvoVM&) { EXPECT_EQ(KalvoAlert::alertLevel() & 20u, 20u); }},
        ParameterCase{"a loglevel that is no number adds nothing",
                      {{"loglevel", "x"}},
                      {},
                      [](KalvoVM&) { EXPECT_EQ(KalvoAlert::alertLevel(), 16u); }},
        ParameterCase{"a known domainId replaces the argument",
                      {{"domainId", "9"}},
                      {},
                      [](KalvoVM& vm) { EXPECT_EQ(vm.userData()->currentDomain(), 9); }},
        ParameterCase{"an unknown domainId is ignored",
                      {{"domainId", "7"}},
                      {},
                      [](KalvoVM& vm) { EXPECT_EQ(vm.userData()->currentDomain(), 1); }},
        ParameterCase{"any forcePoll value switches RTMP off",
                      {{"forcePoll", "false"}},
                      {},
                      [](KalvoVM&) { EXPECT_TRUE(ChannelUtil::forcePoll()); }},
        ParameterCase{"no forcePoll leaves it off", {}, {}, [](KalvoVM&) { EXPECT_FALSE(ChannelUtil::forcePoll()); }},
        ParameterCase{"the canvas page is never the own sandbox",
                      {{"affiliate", "facebook"}},
                      {},
                      [](KalvoVM&) { EXPECT_FALSE(ClientCloseDispatcher::isOwnSandbox()); }},
        ParameterCase{"a top-level client is its own sandbox",
                      {{"affiliate", "kalvo_de"}},
                      {},
                      [](KalvoVM&) { EXPECT_TRUE(ClientCloseDispatcher::isOwnSandbox()); }},
        ParameterCase{"testing wins over staging",
                      {},
                      "http://s1.kalvo-staging.com/amf,http://s2.kalvo-testing.com/amf",
                      [](KalvoVM&) {
                          // The staging address comes first in the list and testing still decides
                          // the domain, so the choice does not depend on the order of the
                          // addresses. The support and room pages are derived from the same
                          // domain.
                          EXPECT_EQ(Mapping::getInstance().mainDomain.str(), "kalvo-testing.com");
                          EXPECT_EQ(Mapping::getInstance().supportUrl.str(), "http://www.kalvo-testing.com/support/");
                          // The public room pages default to the main domain's web host.
                          EXPECT_EQ(Mapping::getInstance().userRoomPageBase.str(),
                                    "https://www.kalvo-testing.com/rooms");
                      }},
        ParameterCase{"production without a known domain",
                      {},
                      "http://s1.elsewhere.example/amf",
                      [](KalvoVM&) { EXPECT_EQ(Mapping::getInstance().mainDomain.str(), "kalvo.com"); }}),
    [](const ::testing::TestParamInfo<ParameterCase>& info) { return "row" + std::to_string(info.index); });

// The stored list names colours by index, and the client picks one of them while it is
// constructed. A list with an invalid index is discarded as a whole and its key removed from the
// store.
TEST_F(KalvoVMTest, ChatColourFromTheRainbowStore) {
    struct Row {
        ValueList stored;
        bool kept;        // the key is still in the store afterwards
        int colourIndex;  // -1: any chat colour
    };
    // A single 3 leaves one possible result, colours[3]. 12 lies beyond the colours, so the key
    // goes. In {-1, 2} the valid 2 does not save the list. The last row holds ten valid indices, 0
    // to 9: the list is kept, but which colour comes out is open, hence -1.
    const std::vector<Row> rows{
        {{Value(3)}, true, 3},
        {{Value(12)}, false, -1},
        {{Value(-1), Value(2)}, false, -1},
        {{Value(0), Value(1), Value(2), Value(3), Value(4), Value(5), Value(6), Value(7), Value(8), Value(9)},
         true,
         -1},
    };
    for (const auto& row : rows) {
        // Every row writes its own list before its client is made, so it does not matter whether
        // the row before left the key or lost it. The flush comes before the new client reads the
        // store.
        auto store = stores->getLocal("somewhereover", "/");
        store->set("theRainbow", Value(makeArray(row.stored)));
        store->flush();
        vm.reset();
        make();
        // Read straight after construction: neither preInitialize nor bootstrap is needed for the
        // colour to be set.
        const uint32_t colour = Mapping::getInstance().randomChatColor;
        const auto& colours = Mapping::chatColors;
        if (row.colourIndex >= 0) {
            EXPECT_EQ(colour, colours[static_cast<std::size_t>(row.colourIndex)]);
        } else {
            // For rows with several possible results it is enough that the colour is one of the
            // known ones; a definite value would make the test depend on the choice.
            EXPECT_NE(std::find(colours.begin(), colours.end(), colour), colours.end());
        }
        EXPECT_EQ(stores->getLocal("somewhereover", "/")->has("theRainbow"), row.kept) << row.stored.size();
    }
}

// Three clients in turn, each with a list of its own: 0 entries without a prefix, 10 with a prefix
// and a matching page domain, and 9 when the page's domain is rejected.
TEST_F(KalvoVMTest, AllowedDomainsFromThePrefixAndThePagesProxyDomain) {
    make({}, "");
    EXPECT_TRUE(Mapping::getInstance().allowedDomains.empty());

    vm.reset();
    // Added between two clients. The mapping belongs to the runtime and outlives the client, so
    // the next one finds the entry. The page's answer counts only when the affiliate from the
    // launch parameters has a proxy domain here.
    Mapping::getInstance().affiliate2ProxyDomain.push_back({"partner", "partner.example"});
    std::string answer = "games.partner.example";
    // Captures answer by reference, so changing the string later changes what the page replies to
    // the next client without a new handler.
    page->onCall = [&](const RecordingPageHost::Call& call) {
        return call.function == "getDocumentDomain" ? Value(Text(answer)) : Value();
    };
    make({{"affiliate", "partner"}}, "www");
    const auto& domains = Mapping::getInstance().allowedDomains;
    // Nine entries come from the prefix, at indices 0 to 8, and the page's own domain is appended
    // as the tenth. "games.partner.example" is accepted because it lies under "partner.example".
    ASSERT_EQ(domains.size(), 10u);
    EXPECT_EQ(domains.front(), "www.kalvo.com");
    EXPECT_EQ(domains[8], "kalvo-repository.s3.amazonaws.com");
    EXPECT_EQ(domains.back(), "games.partner.example");
    // Plain-HTTP content gets no grant with the production settings.
    EXPECT_TRUE(Security::instance().allowed("www.kalvo.com"));
    EXPECT_FALSE(Security::instance().allowedInsecure("www.kalvo.com"));

    vm.reset();
    // This domain does not lie under the affiliate's proxy domain, so it is left out and the nine
    // prefixed entries remain. The count also shows that the list is built afresh for each client
    // and not extended.
    answer = "evil.example";
    make({{"affiliate", "partner"}}, "www");
    EXPECT_EQ(Mapping::getInstance().allowedDomains.size(), 9u);
}

// The object repository's storage host may script the client over HTTPS; over plain HTTP only
// where the settings allow insecure grants.
class StorageHostGrantTest : public KalvoVMTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StorageHostGrantTest, IsOverHttpsAndOverHttpOnlyWhereInsecureGrantsAreAllowed) {
    // Runs once with insecure grants forbidden and once with them allowed. HTTPS has to be granted
    // both times; the HTTP result has to equal the setting, so the refusal is tested as well as
    // the grant.
    const bool insecure = GetParam();
    withoutDeclarationFile();
    StartupSettings settings;
    settings.allowInsecureGrants = insecure;
    app = makeApplication();
    vm = std::make_unique<KalvoVM>(app, Text(""), settings);
    ASSERT_TRUE(initialize());
    waitForLookup(vm->bootstrap(parameters()));
    // Taken from the settings and not written out, so the test still holds when the default host
    // changes.
    const std::string host = settings.objectRepositoryBucketHost;
    EXPECT_TRUE(Security::instance().allowed("https://" + host));
    EXPECT_EQ(Security::instance().allowed("http://" + host), insecure);
}

INSTANTIATE_TEST_SUITE_P(Settings, StorageHostGrantTest, ::testing::Bool());

// The avatar renderer's developer settings reach the mapping at start-up, each under its sex and
// action; the others stay unset.
TEST_F(KalvoVMTest, TheAnimationSettingsReachTheMapping) {
    withoutDeclarationFile();
    StartupSettings settings;
    settings.analyzeAnimations = true;
    // A key is composed of the sex, the action and a fixed beginning and end. One entry for each
    // sex, with different actions, makes a mix-up of either part show in the checks below.
    settings.animationTestPaths = {{"animation-female-walk-path", "http://a.example/fw.zip"},
                                   {"animation-male-idle2-path", "http://a.example/mi2.zip"}};
    app = makeApplication();
    vm = std::make_unique<KalvoVM>(app, Text(""), settings);
    ASSERT_TRUE(initialize());
    const Mapping& mapping = Mapping::getInstance();
    EXPECT_TRUE(mapping.analyzeAnimations);
    EXPECT_EQ(mapping.animationFemaleWalkPath, "http://a.example/fw.zip");
    EXPECT_EQ(mapping.animationMaleIdle2Path, "http://a.example/mi2.zip");
    // Goes through every action for both sexes, so a path that lands in the wrong slot is caught
    // too. For idle2, set is false for female and true for male: the female path has to be null
    // and the male one not.
    for (const bool female : {true, false})
        for (const auto action : Mapping::animationActions) {
            const bool set = (female && action == "walk") || (!female && action == "idle2");
            EXPECT_EQ(mapping.animationTestPath(female, action).isNull(), !set) << female << " " << action;
        }
}

// The libraries take their own parts of the start: the shops' currency values come from the
// settings, and a second start in the same runtime (a client made again) registers each script
// command once instead of failing on a name that is already taken.
TEST_F(KalvoVMTest, TheLibrariesPartsOfTheStartTakeEffectOncePerRuntime) {
    withoutDeclarationFile();
    StartupSettings settings;
    settings.coinsFamePoints = 3;
    settings.dimesValueFactor = 25;
    app = makeApplication();
    vm = std::make_unique<KalvoVM>(app, Text(""), settings);
    // Checked before initialize(): the shop values are already in force once the client is
    // constructed.
    EXPECT_EQ(ShopValueSettings::current().COINS_FAMEPOINTS, 3);
    EXPECT_EQ(ShopValueSettings::current().DIMES_VALUE_FACTOR, 25);
    ASSERT_TRUE(initialize());
    const auto first = ScriptHost::getInstance().commandNames();

    // The runtime and its script host stay while the client goes, so the second start meets the
    // names that the first one registered.
    vm.reset();
    make();
    ASSERT_TRUE(initialize());
    const auto again = ScriptHost::getInstance().commandNames();
    EXPECT_EQ(again, first);
    // Comparing the two lists is not enough, since both could contain the same duplicate. Counting
    // shows that each library command is there exactly once.
    for (const char* name : {"enterDestination", "isOwnAvatar", "chance", "sendMessageToRoom",
                             "createPropertyStateChangeMessage", "watchFICount", "unwatchFICount"})
        EXPECT_EQ(std::count(again.begin(), again.end(), Text(name)), 1) << name;
    // The new client's default settings are the shops' values now.
    EXPECT_EQ(ShopValueSettings::current().COINS_FAMEPOINTS, 1);
}

TEST_F(KalvoVMTest, ADeclarationFileThatCannotBeLoadedStopsTheStart) {
    // Has to come before the client is made, so that the fetch goes to a folder where the world
    // has no declaration file.
    Versions::setClientBase(small.clientBase() + "missing/");
    make();
    bool complete = false;
    auto sub = vm->preInitialize()->addEventListener(Text("complete"), [&](Event&) { complete = true; });
    ASSERT_TRUE(loop->runUntil([&] { return !app->texts().empty(); }, kWait));
    // rfind with start position 0 matches at the beginning only, so this is a test for the prefix;
    // what follows the prefix is left open.
    EXPECT_EQ(app->texts()[0].str().rfind("contextDeclarationFault ", 0), 0u) << texts();
    // Lets the loop run on after the fault, so that a completion arriving late would still be
    // noticed. The return value is ignored because running into the limit is the expected outcome.
    loop->runUntil([&] { return complete; }, 100);
    EXPECT_FALSE(complete);
}

TEST_F(KalvoVMTest, DeclarationsThatCannotBeAppliedGiveNoResult) {
    // The file exists and arrives, so initialize() succeeds; its content is of no use until
    // bootstrap applies it. That separates this case from a file that cannot be fetched, where
    // completion does not come.
    world.addFile("/client/bootstrap.ctz", "not a zlib stream");
    make();
    ASSERT_TRUE(initialize());
    EXPECT_FALSE(vm->bootstrap(parameters()));
    EXPECT_NE(texts().find("fault applying context declarations "), std::string::npos) << texts();
    // Shows how far the failed bootstrap got: there is no module manager and no profile context,
    // but the RPC manager was already made.
    EXPECT_EQ(vm->moduleManager(), nullptr);
    EXPECT_FALSE(Contexts::available(contexts::ProfileManager));
    // The lookup was under way before the declarations failed, so its answer has to be awaited
    // here too. waitForLookup cannot do it, as it needs the result that this bootstrap did not
    // give.
    ASSERT_TRUE(loop->runUntil([&] { return vm->rpcManager()->serviceRepository() != nullptr; }, kWait));
}

TEST_F(KalvoVMTest, ASecondBootstrapReportsTheFailureWithItsProgress) {
    withoutDeclarationFile();
    make();
    ASSERT_TRUE(initialize());
    auto first = vm->bootstrap(parameters());
    // The first lookup is answered before the second bootstrap on the same client, so the report
    // that follows is about the repeated call and not about work still in progress.
    waitForLookup(first);
    EXPECT_FALSE(vm->bootstrap(parameters()));
    const std::string report = texts();
    // The report has to be the very first text shown, so this also proves that the first bootstrap
    // displayed nothing.
    EXPECT_EQ(report.rfind("fault bootstrapping:\n", 0), 0u) << report;
    EXPECT_NE(report.find("trying to reinstantiate KalvoVMGlobals"), std::string::npos);
    EXPECT_NE(report.find("\n\nobjects:\napplication: http://s1.kalvo.test/client/kalvo\nserviceRepositoryUrl: "),
              std::string::npos);
    const auto& timing = TimeLog::cachedMessages();
    EXPECT_TRUE(std::any_of(timing.begin(), timing.end(),
                            [](const Text& t) { return t.str().find("fault bootstrapping:") != std::string::npos; }));
}

TEST_F(KalvoVMTest, PageCallbacksCloseTheClient) {
    // The class has to be known to the runtime before the declarations that name it are applied.
    // The map entry below then puts it in place of the usual member of that context.
    runtime.classes().registerClass(RecordingErrorManager::classInfoStatic());
    auto members = SmallWorld::defaultMembers();
    members[std::string(contexts::ErrorManager)] = "test::RecordingErrorManager";
    serveDeclarations(members);
    // The server refuses the logout, which shows that closing does not depend on its success.
    world.replaceHandler("AuthenticationService", "logoutUser",
                         [](const WorldCall&) { return WorldReply::failure("Server.Processing", "no session"); });
    make();
    ASSERT_TRUE(initialize());
    ASSERT_TRUE(vm->bootstrap(parameters()));
    // Both callbacks have to be registered once bootstrap has returned; firing one that is not
    // there would prove nothing.
    ASSERT_TRUE(page->hasCallback("clientShutdown") && page->hasCallback("logoutCompleted"));

    int closes = 0;
    auto sub = ClientCloseDispatcher::getInstance().addEventListener(Text(ClientCloseDispatcher::CLOSE),
                                                                     [&](Event&) { ++closes; });
    page->fire("clientShutdown");
    // The logout fails; the client closes all the same. On a busy machine the failed logout has
    // taken longer than the usual wait.
    ASSERT_TRUE(loop->runUntil([&] { return closes == 1; }, 3 * kWait));
    EXPECT_EQ(world.callCount("AuthenticationService", "logoutUser"), 1);

    // The error manager is made while its context loads, so the test waits for the weak reference
    // to become valid. The lock() further down relies on the client keeping the object alive.
    ASSERT_TRUE(loop->runUntil([&] { return !RecordingErrorManager::last().expired(); }, kWait));
    page->fire("logoutCompleted");
    // A completed logout closes the window and does not navigate anywhere. The pair checked after
    // that is the level and code given to the error manager.
    EXPECT_EQ(page->closeWindowCalls, 1);
    EXPECT_TRUE(page->navigations.empty());
    EXPECT_EQ(RecordingErrorManager::last().lock()->shown, (std::vector<std::pair<int32_t, int32_t>>{{100, 24}}));
}

TEST_F(KalvoVMTest, AnInstalledApplicationShowsNoFrameworkTooltipsAndScalesItsPopUps) {
    app = makeApplication();
    // The flag has to be set between making the application and constructing the client, which is
    // why this test does not use make().
    app->setInstalled(true);
    vm = std::make_unique<KalvoVM>(app, Text(""));
    ToolTipManager& tips = ToolTipManager::getInstance();
    EXPECT_NE(dynamic_cast<DisabledToolTipManagerImpl*>(&tips), nullptr);
    // Switching tooltips on has no effect with this manager: enabled() still reports false
    // afterwards.
    tips.setEnabled(true);
    EXPECT_FALSE(tips.enabled());
    EXPECT_NE(ScaledPopUpManagerImpl::getInstance(), nullptr);
}

TEST_F(KalvoVMTest, AWebClientKeepsTheFrameworksTooltipsAndPopUps) {
    make();
    EXPECT_EQ(dynamic_cast<DisabledToolTipManagerImpl*>(&ToolTipManager::getInstance()), nullptr);
    EXPECT_EQ(ScaledPopUpManagerImpl::getInstance(), nullptr);
}

// Runs startup twice on one client with different affiliates and environments, and expects the
// second call to replace the addresses of the first.
TEST_F(KalvoVMTest, StartupSetsTheEnvironmentsAddresses) {
    serveDeclarations(SmallWorld::defaultMembers());
    make();
    ASSERT_TRUE(initialize());
    waitForLookup(vm->bootstrap(parameters()));
    // The resource manager's member arrives after bootstrap, as its context loads. Waiting for one
    // of its methods makes sure that it is there before the affiliate is set on it.
    ASSERT_TRUE(loop->runUntil(
        [] {
            return Contexts::available(contexts::ResourceManager) &&
                   Contexts::available(contexts::ResourceManager)->hasMethodName("selectLanguage");
        },
        kWait));
    Contexts::get(contexts::ResourceManager)->setProperty("affiliate", Value(Text("kalvo_us")));
    vm->startup(Text(SmallWorld::kMainContext), Text("production"));
    // A reference and not a copy, so the checks after the second startup see the new values.
    Mapping& mapping = Mapping::getInstance();
    // The affiliate decides the language part and the environment the host: kalvo_us in production
    // gives "en" on kalvo.com, while peltoris in qa gives "lt" on the qa host further down.
    EXPECT_EQ(mapping.registrationUrl.str(), "https://en.kalvo.com/kalvo-web/kalvo_en/clientwidget.do");
    EXPECT_EQ(mapping.ssoFirebaseUrl.str(), "https://en.kalvo.com/kalvo-web/partner/firebase/sso.do");
    EXPECT_EQ(vm->facade()->getParameter(Text("environment")).str(), "production");
    EXPECT_EQ(AvatarViewUtils::s3SwfUrl().str(), "avatars.kalvo.com");
    EXPECT_EQ(PhotoUtils::s3SwfUrl().str(), "avatars.kalvo.com");
    EXPECT_EQ(AvatarViewUtils::mobileReplacements().at("FEMALE").str(), "Fem2018_02_28_001");

    Contexts::get(contexts::ResourceManager)->setProperty("affiliate", Value(Text("peltoris")));
    vm->startup(Text(SmallWorld::kMainContext), Text("qa"));
    EXPECT_EQ(mapping.registrationUrl.str(), "https://lt.qa.kalvo-env.com/kalvo-web/kalvo_lt/clientwidget.do");
    EXPECT_EQ(AvatarViewUtils::s3SwfUrl().str(), "kalvo-staging.s3.amazonaws.com");
    EXPECT_EQ(AvatarViewUtils::mobileReplacements().at("MALE").str(), "Male_2015");
}

// A member that hands out a catalogue product and takes one back, through call interfaces that
// name the product by forward declaration only.
class ProductShelf : public ControllerMediator, public IProductCacheController::Unbuilt, public IHLOUtil::Unbuilt {
public:
    Text getMediatorName() const override { return Text("ProductShelf"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IProductCacheController::desc, &IHLOUtil::desc};
    }
    void initialize() override {}
    void dispose() override {}
    // Hands out the same object each time with its sku changed, so products from earlier calls
    // change too. That is intended: the test wants to recognise the very object it receives.
    std::shared_ptr<IProduct> getProductBySku(Text sku) override {
        product->setSku(std::move(sku));
        return product;
    }
    bool productIsHLO(std::shared_ptr<IProduct> p) override {
        // Keeps the argument so that the test can compare it with the product it passed in.
        received = std::move(p);
        return true;
    }
    std::shared_ptr<ProductImpl> product = std::make_shared<ProductImpl>();
    std::shared_ptr<IProduct> received;
};

// The client's start-up registers every type bridge with its runtime by explicit calls, so a
// static build, which drops initialisers of files that nothing references, keeps them all.
TEST_F(KalvoVMTest, AfterStartUpObjectsOfEveryLayerCrossCallInterfaces) {
    std::optional<KalvoVM::BootstrapResult> result;
    // An ASSERT that fails inside the helper ends only the helper. Without this wrapper the test
    // would go on and dereference an empty result.
    ASSERT_NO_FATAL_FAILURE(startWithoutDeclarationFile(result));

    auto shelf = std::make_shared<ProductShelf>();
    result->facade->createContext(Text("test::Shelf"), Text(), {}, {shelf});
    auto proxy = Contexts::get("test::Shelf");
    std::shared_ptr<IProduct> product = proxy->as<IProductCacheController>().getProductBySku(Text("sofa"));
    ASSERT_TRUE(product);
    // The cast gives the address of the interface part of the product, which is what the returned
    // pointer refers to and which need not be the address of the whole object.
    EXPECT_EQ(product.get(), static_cast<IProduct*>(shelf->product.get()));  // the object itself, not a copy
    EXPECT_EQ(product->sku(), "sofa");
    EXPECT_TRUE(proxy->as<IHLOUtil>().productIsHLO(product));
    // Comparing shared pointers compares addresses, so this shows that the argument crossed the
    // call interface as the same object, just as the return value did above.
    EXPECT_EQ(shelf->received, product);

    // One class of each registering layer: the platform, the generated wire model, the hand-written
    // role interfaces of each area, the service stubs and the UI kit.
    const TypeBridges& bridges = TypeBridges::of(runtime);
    for (const char* name :
         {"kalvo::platform::Sprite", "kalvo::platform::AbstractMessage", "kalvo::P2D", "kalvo::ProductType2",
          "kalvo::IProduct", "kalvo::IChatMessage", "kalvo::HashCollection", "kalvo::IExternalProfileInfo",
          "kalvo::IWorld2Room", "kalvo::IKalvoService", "kalvo::SoundVolumeObject",
          "kalvo::IFunctionItemAmountChangeListener", "kalvo::IHelpDeltaChangeListener"})
        EXPECT_NE(bridges.find(name), nullptr) << name;
}

// Start-up registers the member classes of every module, each library from its declaration file.
// The table is the list that start-up registered by hand before that: nothing may go missing.
TEST_F(KalvoVMTest, AfterStartUpEveryModulesMembersAreRegistered) {
    std::optional<KalvoVM::BootstrapResult> result;
    ASSERT_NO_FATAL_FAILURE(startWithoutDeclarationFile(result));

    // The order of the entries does not matter, since both lists are sorted before they are
    // compared. A member class that is added or removed has to be changed here as well. Entries
    // given by a contexts constant are classes whose name is also the name of that context.
    static const char* const kMembers[] = {
        "com.kalvo.activity::ActivityController",
        "com.kalvo.activity::ActivityMessagingData",
        "com.kalvo.activity::ActivityOtherInstMediator",
        "com.kalvo.activity::ActivityOwnInstMediator",
        "com.kalvo.activity::ActivityWindowMediator",
        "com.kalvo.alert::AlertsMediator",
        "com.kalvo.alert::MessagingData",
        "com.kalvo.alert::MessagingMediator",
        "com.kalvo.alert::NotificationMediator",
        "com.kalvo.chat::ChatBubbleManager",
        "com.kalvo.chat::ChatMediator",
        "com.kalvo.chat::ChatProxy",
        "com.kalvo.core.analytics::Analytics",
        "com.kalvo.core.analytics::FenloTracker",
        "com.kalvo.core.analytics::GoogleAnalytics",
        "com.kalvo.core.factory::GenericFactory",
        "com.kalvo.core.socialnetworks::FacebookController",
        "com.kalvo.core.socialnetworks::HanvoltController",
        "com.kalvo.core.socialnetworks::JaspController",
        "com.kalvo.core.socialnetworks::KimbelController",
        "com.kalvo.core.socialnetworks::PeltorisController",
        "com.kalvo.core.socialnetworks::SocialNetworkFriendsLoader",
        "com.kalvo.core.socialnetworks::SorvatController",
        "com.kalvo.core.socialnetworks::UlmaroskController",
        "com.kalvo.core.socialnetworks::WexaController",
        "com.kalvo.core.user::UserHost",
        "com.kalvo.core.utils::ActionUtil",
        "com.kalvo.core.utils::BadwordsController",
        "com.kalvo.core.utils::TickProvider",
        "com.kalvo.events::EventMediator",
        contexts::FunctionalItemInventory.data(),
        "com.kalvo.hlo::FunctionalItemInventoryMediator",
        "com.kalvo.hlo::FunctionalItemInventoryProxy",
        contexts::HLONeedsPool.data(),
        contexts::HLOUtil.data(),
        "com.kalvo.hlo::HelpObjectController",
        "com.kalvo.hlo::HelpProductCacheController",
        "com.kalvo.hlo::HomeValueRewardClickMediator",
        "com.kalvo.hlo::ProductCacheController",
        "com.kalvo.module.avatarCreator.view::AvatarCreatorMediator",
        "com.kalvo.module.avatarCreator.view::AvatarCreatorProxy",
        "com.kalvo.module.billingV2.model::BillingProxy",
        "com.kalvo.module.billingV2.view::BillingController",
        "com.kalvo.module.billingV2.view::BillingMediator",
        "com.kalvo.module.builtin::BusMediator",
        "com.kalvo.module.error::ErrorManagerMediator",
        "com.kalvo.module.gift::PendingGiftMediator",
        "com.kalvo.module.guimanager::BubbleManager",
        "com.kalvo.module.guimanager::GuiManager",
        "com.kalvo.module.guimanager::QualityController",
        "com.kalvo.module.guimanager::SnapShotController",
        "com.kalvo.module.guimanager::TopBarMediator",
        "com.kalvo.module.inventory::GenericBuyDialog",
        "com.kalvo.module.inventory::Inventory",
        "com.kalvo.module.lock::LockManager",
        "com.kalvo.module.logging::LogManager",
        "com.kalvo.module.logindialog::DesktopLoginMediator",
        "com.kalvo.module.logindialog::LoginMediator",
        "com.kalvo.module.premiumMembership.apps::AirPremiumMembershipMediator",
        "com.kalvo.module.premiumMembership.flex::PremiumMembershipMediator",
        "com.kalvo.module.properties::PropertyManager",
        "com.kalvo.module.resources::KalvoResourceManager",
        "com.kalvo.module.roomchooser2::PrivateRoomIconBox",
        "com.kalvo.module.roomchooser2::PrivateRoomIconBoxFactory",
        "com.kalvo.module.roomchooser2::RoomChooserMediator",
        "com.kalvo.module.roomchooser2::RoomChooserWindow",
        "com.kalvo.module.stageView2::OtherStageViewController",
        "com.kalvo.module.stageView2::OtherStageViewMeditor",
        "com.kalvo.module.stageView2::OtherStageViewProxy",
        "com.kalvo.module.stageView2::OwnStageViewController",
        "com.kalvo.module.stageView2::OwnStageViewMediator",
        "com.kalvo.module.stageView2::OwnStageViewProxy",
        "com.kalvo.module.stageView2::StageViewWindow",
        "com.kalvo.module.state::LocalStateManager",
        "com.kalvo.module.tasks::OpenUserTasks",
        "com.kalvo.module.tasks::TasksMediator",
        "com.kalvo.module.tasks::UserTaskManager",
        "com.kalvo.module.user::UserController",
        "com.kalvo.module.world2::WorldController",
        "com.kalvo.uikit::SoundEffectPlayer",
        "com.kalvo.uikit::SoundManager",
        contexts::ConverterUtil.data(),
        "com.kalvo.world2.advertisement::PromotionMediator",
        "com.kalvo.world2.controller::PetController",
        "com.kalvo.world2.dimes::DimesManager",
        "com.kalvo.world2.happyHour::HappyHourController",
        "com.kalvo.world2.mav::MAVManager",
        "com.kalvo.world2.resourceCache::ManageableResourceCacheManager",
        "com.kalvo.world2.scripting::FunctionItemAmountChangeWatcher",
        "com.kalvo.world2::AdvanceAreaMediator",
        "com.kalvo.world2::AreaMediator",
        "com.kalvo.world2::AvatarMovementManager",
        "com.kalvo.world2::AvatarStandInMediator",
        "com.kalvo.world2::AvoidAreaMediator",
        "com.kalvo.world2::BedMediator",
        "com.kalvo.world2::ContextDestroyer",
        contexts::HLOManager.data(),
        "com.kalvo.world2::HLOPointerMediator",
        "com.kalvo.world2::InteractiveBedMediator",
        "com.kalvo.world2::InteractiveSeatMediator",
        "com.kalvo.world2::MAVClickMediator",
        "com.kalvo.world2::MouseEventMediator",
        "com.kalvo.world2::MovieClipMediator",
        "com.kalvo.world2::OverlayMediator",
        "com.kalvo.world2::OwnOverlayMediator",
        "com.kalvo.world2::PetOverlayMediator",
        "com.kalvo.world2::SeatMediator",
        "com.kalvo.world2::ShowBillingScreenMediator",
        "com.kalvo.world2::World2AvatarMediator",
        "com.kalvo.world2::World2BedObjectMediator",
        "com.kalvo.world2::World2ChairObjectMediator",
        "com.kalvo.world2::World2DoorObjectMediator",
        "com.kalvo.world2::World2HttpLinkObjectMediator",
        "com.kalvo.world2::World2InteractiveObjectMediator",
        "com.kalvo.world2::World2MicroPhoneMediator",
        "com.kalvo.world2::World2ObjectContainerEditingMediator",
        "com.kalvo.world2::World2ObjectMediator",
        "com.kalvo.world2::World2OwnAvatarMediator",
        "com.kalvo.world2::World2PetMediator",
        "com.kalvo.world2::World2RoomEditorMediator",
        "com.kalvo.world2::World2RoomMediator",
        "com.kalvo.world2::World2RoomPanningMediator",
        "com.kalvo.world2::World2RoomZoomMediator",
        "com.kalvo.world2::World2UserImageObjectMediator",
        "com.kalvo.world2::World2UserRoomEditingStateWatcherMediator",
        "com.kalvo.world2::World2UserRoomPanelMediator",
        "com.kalvo.world2::WorldGameObjectResourceResolverMediator",
        "com.kalvo.world2::WorldGenericResourceResolveMediator",
        "com.kalvo.youtube::YoutubeMediator",
        "com.kalvo.youtube::YoutubeProxy",
        "com.kalvo::VideoPlaylistMediator",
        "com.kalvo.module.shopWorld::WorldShopFactory",
        "com.kalvo.module.shopWorld::ShopOpener",
        "com.kalvo.module.shopFurniture::ShopFurnitureFactory",
        "com.kalvo.module.shopFurniture::ShopFurnitureInventoryTagSelectionController",
        "com.kalvo.module.shopRoom::ShopRoomFactory",
        "com.kalvo.module.shop::ProductItemRenderer",
        "com.kalvo.module.shop::ShopCatalogProxy",
        "com.kalvo.module.shop::ShopFactory",
        "com.kalvo.module.shop::ShopInventoryProxy",
        "com.kalvo.module.giftShop::GiftShopMediator",
        "com.kalvo.module.giftShop::PetGiftShopMediator",
        "com.kalvo.module.shopFurniture::ShopFurnitureItemQueueMediator",
        "com.kalvo.module.shopAvatar::AvatarPostPurchaseAction",
        "com.kalvo.module.shopAvatar::ShopAvatarCatalogTagSelectionController",
        "com.kalvo.module.shopAvatar::ShopAvatarController",
        "com.kalvo.module.shopAvatar::ShopAvatarInventoryTagSelectionController",
        "com.kalvo.module.shopAvatar::ShopAvatarMediator",
        "com.kalvo.module.shopAvatar::ShopAvatarPreviewMediator",
        "com.kalvo.module.shopAvatar::ShopAvatarGenderChooserMediator",
        "com.kalvo.module.shopAvatar::ShopAvatarProxy",
        "com.kalvo.module.shopPet::ShopPetProxy",
        "com.kalvo.module.shopPet::ShopPetController",
        "com.kalvo.module.shopPet::ShopPetMediator",
        "com.kalvo.module.shopPet::ShopPetCatalogTagSelectionController",
        "com.kalvo.module.shopPet::ShopPetInventoryTagSelectionController",
        "com.kalvo.profile::Profile2Controller",
        "com.kalvo.profile::Profile2Mediator",
        "com.kalvo.games::GameController",
        "com.kalvo.module.rockPaperScissors::RockPaperScissorsProxy",
        "com.kalvo.module.rockPaperScissors::RockPaperScissorsMediator",
        "com.kalvo.userStreamBar::UserStreamBarMediator",
        "com.kalvo.userStreamBar::TickerViewMediator",
        "com.kalvo.userStreamBar::MatchesViewMediator",
        "com.kalvo.userStreamBar::FriendListViewMediator",
        "com.kalvo.highscore::HighscoreProxy",
        "com.kalvo.highscore::HighscoreController",
        "com.kalvo.highscore::HighscoreMediator",
        "com.kalvo.module.friends::AskFriendsMediator",
        "com.kalvo.module.friends::CooldownController",
        "com.kalvo.module.friends::FriendsMediator",
        "com.kalvo.module.share::IncentivationMediator",
        "com.kalvo.module.share::FriendSyncMediator",
        "com.kalvo.avatarContest::AvatarContestProxy",
        "com.kalvo.avatarContest::AvatarContestController",
        "com.kalvo.avatarContest::AvatarContestMediator",
        "com.kalvo.sportBets::SportBetsProxy",
        "com.kalvo.sportBets::SportBetsMediator",
        "com.kalvo.module.penaltyGame::PenaltyGameProxy",
        "com.kalvo.module.penaltyGame::PenaltyGameMediator",
        "com.kalvo.module.fourWins::FourWinsProxy",
        "com.kalvo.module.fourWins::FourWinsMediator",
        "com.kalvo.fte::FTEMediator",
        "com.kalvo.userInteraction::UserInteractionController",
        "com.kalvo.groups.model::GroupsProxy",
        "com.kalvo.groups::GroupsController",
        "com.kalvo.groups::GroupsMediator",
        "com.kalvo.petProfile::PetProfileController",
        "com.kalvo.petProfile::PetProfileProxy",
        "com.kalvo.module.memory::MemoryProxy",
        "com.kalvo.module.memory::MemoryMediator",
        "com.kalvo.module.flirtGame::FlirtGameProxy",
        "com.kalvo.module.flirtGame::FlirtGameMediator",
        "com.kalvo.petProfile::PetProfileMediator",
        "com.kalvo.module.dualPlayerNextGen::DualPlayerNextGenMediator",
        "com.kalvo.module.dualPlayerNextGen::DualPlayerNextGenController",
        "com.kalvo.module.dualPlayerNextGen::DualPlayerNextGenProxy",
        "com.kalvo.module.dualPlayerNextGen::DualPlayerProductController",
        "com.kalvo.skillBasedGames::SkillBasedGamesMediator",
        "com.kalvo.skillBasedGames::SkillBasedGameObjectMediator",
        "com.kalvo.module.roulette::RouletteProxy",
        "com.kalvo.module.roulette::RouletteController",
        "com.kalvo.module.roulette::RouletteMediator",
        "com.kalvo.module.roulette.rouletteObject::PlayingField_Adapter",
        "com.kalvo.module.slotMachine::SlotMachineMediator",
        "com.kalvo.module.slotMachine::SlotMachineObjectMediator",
        "com.kalvo.world2::RouletteTableMediator",
        "com.kalvo.module.dailyBonus::DailyBonusMediator",
        "com.kalvo.module.snapshot::SnapshotMediator",
    };
    std::vector<std::string> registered;
    for (const ClassInfo* cls : BuiltinModuleInfo::classes()) registered.emplace_back(cls->qualifiedName());
    // set_difference needs both ranges sorted in the same way; with unsorted input its result
    // would be meaningless.
    std::sort(registered.begin(), registered.end());
    std::vector<std::string> expected(std::begin(kMembers), std::end(kMembers));
    std::sort(expected.begin(), expected.end());
    // The two differences by name: the whole lists are too long to read in a failure.
    std::vector<std::string> unexpected, missing;
    // Also catches duplicates, because set_difference counts equal elements: a class registered
    // twice and listed once is left over once and appears as unexpected.
    std::set_difference(registered.begin(), registered.end(), expected.begin(), expected.end(),
                        std::back_inserter(unexpected));
    std::set_difference(expected.begin(), expected.end(), registered.begin(), registered.end(),
                        std::back_inserter(missing));
    EXPECT_EQ(unexpected, std::vector<std::string>{}) << "registered, not listed";
    EXPECT_EQ(missing, std::vector<std::string>{}) << "listed, not registered";
    for (const char* name : kMembers) {
        // The comparison above covers the list of built-in classes; this one asks the runtime's
        // registry, through which classes are found by name.
        const ClassInfo* cls = runtime.classes().findClass(name);
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_EQ(cls->qualifiedName(), name);
    }
}

// Uses two registries in place of a server and a client: wire holds only the classes the server
// knows, while the runtime's registry also has the client classes bound over them.
TEST(ClientClassAliasesTest, DecodingYieldsTheClientClasses) {
    Runtime runtime;
    ClassRegistry wire;  // what the server's side knows: the wire classes only
    DefaultClassMappings::registerDefaultClassMappings(wire);

    // Switched off before registration, so that the alias for the avatar configuration goes to the
    // ordinary class, which the table below expects.
    features::disable(features::mobile);
    ClientClassAliases::registerAll(runtime.classes());
    features::enable(features::mobile);  // too late: read once at registration
    ClassRegistry& client = runtime.classes();

    // Every client class start-up binds, and the alias it is bound under.
    const struct {
        std::string_view alias;
        std::string_view className;
    } bindings[] = {
        {"com.kalvo.domain.Resource", "com.kalvo.core.or::ResourceRefImpl"},
        {"com.kalvo.domain.ResourceRef", "com.kalvo.core.or::ResourceRefImpl"},
        {"com.kalvo.domain.ObjectRef", "com.kalvo.core.or::ObjectRefImpl"},
        {"com.kalvo.domain.ResourceAttachment", "com.kalvo.core.or::ResourceAttachmentImpl"},
        {"com.kalvo.domain.HashCollection", "com.kalvo.domain::HashCollection"},
        {"com.kalvo.domain.ProductTag", "com.kalvo.shop::ProductTagImpl"},
        {"com.kalvo.domain.ClientInteractionProduct", "com.kalvo.domain::ClientInteractionProductImpl"},
        {"com.kalvo.domain.ClientDualPlayerGameProduct", "com.kalvo.domain::ClientDualPlayerGameProductImpl"},
        {"com.kalvo.domain.ClientAppearanceProduct", "com.kalvo.domain::ClientAppearanceProductImpl"},
        {"com.kalvo.domain.Product", "com.kalvo.domain::ProductImpl"},
        {"com.kalvo.domain.ColorableAvatarComponent", "com.kalvo.domain::ColorableAvatarComponentImpl"},
        {"com.kalvo.domain.AvatarConfig", "com.kalvo.domain::AvatarConfigImpl"},
        {"com.kalvo.domain.PetConfig", "com.kalvo.domain::PetConfigImpl"},
        {"com.kalvo.domain.AvatarComponent", "com.kalvo.domain::AvatarComponentImpl"},
        {"com.kalvo.domain.AvatarMesh", "com.kalvo.domain::AvatarMeshImpl"},
        {"com.kalvo.domain.PetFood", "com.kalvo.domain::PetFoodImpl"},
        {"com.kalvo.domain.ActivityEmotigram", "com.kalvo.activity::ActivityEmotigramImpl"},
        {"com.kalvo.domain.HLOStateIcon", "com.kalvo.world2::HLOStateIconImpl"},
        {"com.kalvo.domain.ClientHelpBundleProduct", "com.kalvo.domain::ClientHelpBundleProductImpl"},
        {"com.kalvo.domain.ClientMaxHelpExtensionProduct", "com.kalvo.domain::ClientMaxHelpExtensionProductImpl"},
        {"com.kalvo.domain.HighscoreEntry", "com.kalvo.domain::HighscoreEntryImpl"},
        {"com.kalvo.domain.MyProfileInfo", "com.kalvo.domain::MyProfileInfoImpl"},
        {"com.kalvo.domain.World2Room", "com.kalvo.world2::World2RoomImpl"},
        {"com.kalvo.domain.World2Tile", "com.kalvo.world2::World2TileImpl"},
        {"com.kalvo.domain.World2ToolboxPart", "com.kalvo.world2::World2ToolboxPartImpl"},
        {"com.kalvo.domain.World2SharedVideoPart", "com.kalvo.world2::World2SharedVideoPartImpl"},
        {"com.kalvo.domain.World2QuizPart", "com.kalvo.world2::World2QuizPartImpl"},
        {"com.kalvo.domain.World2AdPart", "com.kalvo.world2::World2AdPartImpl"},
        {"com.kalvo.domain.World2InteractivePart", "com.kalvo.world2::World2InteractivePartImpl"},
        {"com.kalvo.domain.World2Part", "com.kalvo.world2::World2PartImpl"},
        {"com.kalvo.domain.World2AvatarContainerPart", "com.kalvo.world2::World2AvatarContainerPartImpl"},
        {"com.kalvo.domain.World2AvatarSleepContainerPart", "com.kalvo.world2::World2AvatarSleepContainerPartImpl"},
        {"com.kalvo.domain.World2ConstraintPart", "com.kalvo.world2::World2ConstraintPartImpl"},
        {"com.kalvo.domain.World2MicrophoneObject", "com.kalvo.world2::World2MicrophoneObjectImpl"},
        {"com.kalvo.domain.World2LinkObject", "com.kalvo.world2::World2DoorObjectImpl"},
        {"com.kalvo.domain.World2UserLinkObject", "com.kalvo.world2::World2UserDoorObjectImpl"},
        {"com.kalvo.domain.World2SeatObject", "com.kalvo.world2::World2ChairObjectImpl"},
        {"com.kalvo.domain.World2BedObject", "com.kalvo.world2::World2BedObjectImpl"},
        {"com.kalvo.domain.World2RouletteObject", "com.kalvo.world2::World2RouletteObjectImpl"},
        {"com.kalvo.domain.World2HttpLinkObject", "com.kalvo.world2::World2HttpLinkObjectImpl"},
        {"com.kalvo.domain.World2Object", "com.kalvo.world2::World2ObjectImpl"},
        {"com.kalvo.domain.World2InteractiveObject", "com.kalvo.world2::World2InteractiveObjectImpl"},
        {"com.kalvo.domain.World2ObjectComponent", "com.kalvo.world2::World2ObjectComponentImpl"},
        {"com.kalvo.domain.World2ObjectContainer", "com.kalvo.world2::World2ObjectContainerImpl"},
        {"com.kalvo.service.room2.World2AvatarImpl", "com.kalvo.world2::World2AvatarImpl"},
        {"com.kalvo.domain.World2PetAvatar", "com.kalvo.world2::World2PetAvatarImplImpl"},
        {"com.kalvo.domain.World2UserImageObject", "com.kalvo.world2::World2UserImageObjectImpl"},
        {"com.kalvo.domain.World2PersistableObject", "com.kalvo.world2::World2PersistableObjectImpl"},
        {"com.kalvo.domain.InventoryInfo", "com.kalvo.world2::InventoryInfoImpl"},
    };
    for (const auto& b : bindings) {
        SCOPED_TRACE(std::string(b.alias));
        const ClassInfo* cls = client.classForAlias(b.alias);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->qualifiedName(), b.className);
        // The lookup by name has to return the same description as the lookup by alias, so there
        // is one entry per class and not two that merely share a name.
        EXPECT_EQ(client.findClass(b.className), cls);
        // Written under the wire alias, so the server sees its own class; a class bound twice
        // goes out under the later alias.
        const std::string_view expected =
            b.alias == "com.kalvo.domain.Resource" ? "com.kalvo.domain.ResourceRef" : b.alias;
        // Checks the way out. ResourceRefImpl is bound under two aliases, so for
        // "com.kalvo.domain.Resource" the expected name is the later
        // "com.kalvo.domain.ResourceRef"; for all other rows it is the alias of the row.
        EXPECT_EQ(client.aliasForClass(*cls), expected);
    }
    // A wire object from the server decodes as the client class.
    for (const char* alias : {"com.kalvo.domain.AvatarConfig", "com.kalvo.domain.Product",
                              "com.kalvo.service.room2.World2AvatarImpl", "com.kalvo.domain.World2SeatObject"}) {
        const ClassInfo* wireClass = wire.classForAlias(alias);
        ASSERT_NE(wireClass, nullptr) << alias;
        // Encoding with the wire registry writes the server's alias into the bytes, and decoding
        // with the client's registry looks that alias up again. The change of class therefore
        // comes from the registries alone.
        auto bytes = encodeAmf3(Value(wireClass->create({})), wire);
        Value decoded = decodeAmf3(bytes, client);
        ASSERT_TRUE(decoded.isObject());
        // Compares addresses: the decoded object must refer to the very description that the
        // client registry returns for the alias.
        EXPECT_EQ(&decoded.asObject()->classInfo(), client.classForAlias(alias)) << alias;
    }
    EXPECT_EQ(client.classForAlias("com.kalvo.blaze.SignedErrorMessage"), &platform::ErrorMessage::classInfoStatic());
    // With the feature on, the mobile avatar configuration takes the alias.
    const auto avatarConfig = [](bool mobile) {
        // Asks for the bindings directly with the flag as an argument, so neither the feature
        // switch nor the registry filled above plays a part.
        for (const auto& b : ClientClassAliases::otherBindings(mobile))
            if (b.alias == "com.kalvo.domain.AvatarConfig") return b.cls;
        // The cast gives this return the same pointer type as the one in the loop; with a bare
        // nullptr the lambda's return type could not be deduced.
        return static_cast<const ClassInfo*>(nullptr);
    };
    EXPECT_EQ(avatarConfig(true)->qualifiedName(), "com.kalvo.domain::MobileAvatarConfigImpl");
    // Every server message type decodes as a plain pushed message.
    for (auto name : DefaultClassMappings::messageTypeNames())
        EXPECT_EQ(client.classForAlias(name), &platform::AsyncMessage::classInfoStatic()) << name;
}

}  // namespace
}  // namespace kalvo

/*
 * Drives the error manager together with a remote-call manager, a session controller and an HTTP
 * client against a test world, and checks what a fatal error does to dialogs, remote calls and the
 * operator's error counter. The fixture sets up the world, points the client's mapping at it,
 * registers the contexts and then starts the client; a test calls signOn() before it provokes
 * errors. Time runs in two ways: run() moves the loop's clock for timers and reconnects, while
 * waitReal() waits in real time for counter requests to arrive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/mapping/Mapping.h"
#include "core/rpc/RPCManager.h"
#include "core/rpc/Services.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/builtin/BusMediator.h"
#include "module/error/ErrorManagerMediator.h"
#include "module/user/UserController.h"
#include "platform/net/HttpClient.h"
#include "platform/remoting/MessagingClasses.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/value/Responder.h"
#include "runtime/logging/ErrorLevel.h"
#include "support/RecordingPageHost.h"
#include "support/ui/GuiManagerFixture.h"
#include "support/world/TestWorld.h"
#include "support/world/services/UserMessagingService.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::testing {
namespace {

constexpr int32_t kProfileId = 1234567;
constexpr const char* kServer = "s1.kalvo.test";
constexpr const char* kWebHost = "www.kalvo.test";
constexpr int64_t kRealWaitMs = 10000;

// A web client on its own page against the test world: the remote-call manager signed in, the
// error manager, the world bus, the GUI manager and "com.kalvo::User" with the session
// controller; the operator's web host counts fatal errors.
class ErrorManagerEndToEndTest : public GuiManagerTest {
protected:
    ErrorManagerEndToEndTest() : heartbeats(world) {
        world.addListener(kServer);
        world.addListener(kWebHost);
        // The web host is no messaging server: the user channel has nowhere to fail over to.
        world.setServers(std::string(Services::USERMESSAGES), {world.serverOf(kServer)});
        world.setHandler("EmailService", "log", [](const WorldCall&) { return WorldReply::ok(); });
        world.setHandler("AccountingService", "getTransientBalance", [](const WorldCall&) { return WorldReply::ok(); });
        for (const char* feature : {"desktop", "editor", "mobile"}) features::host().disableFeature(feature);
        ClientCloseDispatcher::setOwnSandbox(true);
        DefaultClassMappings::registerDefaultClassMappings(ui.runtime().classes());
        platform::registerMessagingClasses(ui.runtime().classes());
        world.connect(HttpClient::of(ui.runtime()));
        auto& mapping = Mapping::getInstance();
        // Equal domains make this a production client, whose fatal codes are counted; the second
        // test changes mainDomain to switch that off.
        mapping.productionDomain = Text("kalvo.test");
        mapping.mainDomain = Text("kalvo.test");
        // The address carries the port of the web host's listener, so it can be built only after
        // addListener().
        mapping.errorCounterHost = Text("http://" + std::string(kWebHost) + ":" + std::to_string(world.port(kWebHost)));

        auto profile = std::make_shared<MyProfileInfoImpl>();
        profile->setProfileId(static_cast<uint32_t>(kProfileId));
        record->setProfile(profile);
        auto app = std::make_shared<Application>(ui.stagePtr(), std::map<std::string, std::string>{}, page);
        KalvoVMGlobals::create(app, sm, user);
        rpc = RPCManager::create(Text(world.brokerUrl(kServer)), user, nullptr);
        client.context(contexts::RPCManager, rpc);
        rpc->setCredentials(Text(std::to_string(kProfileId)), Text("secret"));
        errors = std::make_shared<ErrorManagerMediator>();
        client.context(contexts::ErrorManager, errors);
        client.context(contexts::WorldBus, std::make_shared<BusMediator>());
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        controller = std::make_shared<UserController>(user);
        client.context(contexts::User, host, controller);
        // Comes last, when the mapping, the globals and all four contexts are in place.
        start();
    }
    ~ErrorManagerEndToEndTest() override {
        // Listeners stop first. Three idle runs of 11 steps each then move the clock by 3.3 s in
        // total, so pending work can finish while the manager and the contexts still exist.
        for (const auto& h : world.hosts()) world.stopListener(h);
        for (int i = 0; i < 3; ++i) run([] { return false; }, 1000);
        if (rpc) rpc->disableRPC();
        // Static state that outlives the fixture, so the constructor's true is undone here.
        ClientCloseDispatcher::setOwnSandbox(false);
        if (Contexts::available(contexts::User)) client.facade().deleteContext(Text(contexts::User));
        controller.reset();
        rpc.reset();
    }
    // Runs the loop, moving its clock by 100 ms a step.
    bool run(const std::function<bool()>& pred, int64_t maxMs = 30000) {
        // Each step polls for up to 10 ms of real time and then advances the clock. The default
        // limit gives 301 steps: about 3 s of real waiting covers 30.1 s on the clock.
        for (int64_t t = 0; t <= maxMs; t += 100) {
            if (ui.loop().runUntil(pred, 10)) return true;
            ui.loop().advance(100);
        }
        // One last look, since the final advance() may have made the predicate true.
        return pred();
    }
    bool waitReal(const std::function<bool()>& pred) { return ui.loop().runUntil(pred, kRealWaitMs); }
    void signOn() {
        // The profile id is set only once the service repository is there. The wait after it ends
        // when the world sees exactly one subscriber for "user.1234567".
        ASSERT_TRUE(run([&] { return rpc->serviceRepository() != nullptr; }));
        record->setProfileId(kProfileId);
        ASSERT_TRUE(run([&] {
            return world.subscriberCount(std::string(Services::USERMESSAGES), "user." + std::to_string(kProfileId)) ==
                   1;
        }));
    }
    std::vector<std::string> counted() const { return world.errorCounterQueries(kWebHost); }
    // The calls that reached the world, but the uninterceptable log records.
    std::size_t interceptableCalls() const {
        std::size_t n = 0;
        for (const auto& c : world.calls()) n += c.destination != "EmailService";
        return n;
    }

    // Declared before heartbeats, whose constructor takes the world; members are initialized in
    // declaration order. The same holds for record and user below.
    TestWorld world;
    UserMessagingService heartbeats;
    std::shared_ptr<RecordingPageHost> page = std::make_shared<RecordingPageHost>();
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<RPCManager> rpc;
    std::shared_ptr<ErrorManagerMediator> errors;
    std::shared_ptr<UserController> controller;
};

TEST_F(ErrorManagerEndToEndTest, SixLossesOfTheUserChannelEndTheClientWithOneCountedFatalDialog) {
    signOn();
    std::vector<std::string> atClose;
    // Stores the dialog count at the moment of the close event; a look afterwards could not tell
    // which came first.
    auto closeSub = ClientCloseDispatcher::getInstance().addEventListener(
        Text(ClientCloseDispatcher::CLOSE),
        [&](platform::Event&) { atClose.push_back(std::to_string(errors->dialogs().size()) + " dialogs"); });

    // The user's server goes away: every reconnect fails, and the sixth loss ends the client.
    world.stopListener(kServer);
    // Allows 400 s on the loop's clock, because the failed reconnects before the sixth loss take
    // their time.
    ASSERT_TRUE(run([&] { return errors->hasOpenFatal(); }, 400000));
    ASSERT_EQ(errors->dialogs().size(), 1u);
    const auto dialog = errors->dialogs()[0];
    EXPECT_NE(dialog->text.str().find("(#30)"), std::string::npos) << dialog->text.str();
    EXPECT_EQ(atClose, std::vector<std::string>{"0 dialogs"}) << "the client closes before the dialog shows";
    ASSERT_TRUE(dialog->window);
    auto& popUps = PopUpManagerImpl::getInstance();
    EXPECT_TRUE(popUps.isPopUp(dialog->window.get()) && popUps.isModal(dialog->window.get()));
    EXPECT_FALSE(gui->stackPopupManager()) << "the stack went with the client-close event";

    // One counter request, with the code and the profile id only.
    ASSERT_TRUE(waitReal([&] { return !counted().empty(); }));
    EXPECT_EQ(counted(), std::vector<std::string>{"err=30&pid=1234567"});

    // Remote calls stay off, also once the server is back.
    world.startListener(kServer);
    // Taken once the server listens again, so a later call that gets through would raise the
    // number.
    const std::size_t before = interceptableCalls();
    bool faulted = false;
    rpc->callRemoteMethod(Text("ProfileService"), Text("get"),
                          std::make_shared<Responder>(nullptr, [&](const Value&) { faulted = true; }));
    ASSERT_TRUE(run([&] { return faulted; }));
    // Another minute on the clock gives a late reconnect the chance to show up as a call or a
    // second dialog.
    run([] { return false; }, 60000);
    EXPECT_EQ(interceptableCalls(), before);
    EXPECT_EQ(errors->dialogs().size(), 1u);

    // The button closes the page.
    errors->pressButton(dialog);
    ASSERT_EQ(page->calls.size(), 1u);
    EXPECT_EQ(page->calls[0].function, "closeWindow");
    EXPECT_EQ(counted().size(), 1u);
}

TEST_F(ErrorManagerEndToEndTest, FatalCodesAreCountedInProductionOnlyAndNeverCode21) {
    signOn();
    auto& mapping = Mapping::getInstance();
    struct Row {
        const char* mainDomain;
        bool signedOn;
        std::vector<int32_t> codes;
        std::vector<std::string> counted;
    };
    // In the second row code 21 is left out, so three codes give two requests. The third row has
    // no User context and reports pid=0.
    const Row rows[] = {
        {"kalvo-staging.test", true, {30, 7}, {}},
        {"kalvo.test", true, {21, 7, 30}, {"err=7&pid=1234567", "err=30&pid=1234567"}},
        {"kalvo.test", false, {33}, {"err=33&pid=0"}},
    };
    std::size_t seen = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mainDomain);
        // The context is not created again, so a row without a user has to come last.
        if (!row.signedOn) client.facade().deleteContext(Text(contexts::User));
        mapping.mainDomain = Text(row.mainDomain);
        // A new manager for each row, because one shows only its first fatal dialog. It is not
        // registered as a context, so initialize() is called by hand.
        auto fresh = std::make_shared<ErrorManagerMediator>();
        fresh->initialize();
        for (int32_t code : row.codes) fresh->showErrorCode(ErrorLevel::FATAL, code);
        EXPECT_EQ(fresh->dialogs().size(), 1u) << "the first fatal dialog only; every code counted";
        // Warnings are never counted; what a row did not count shows with the next row's requests.
        fresh->showErrorCode(ErrorLevel::WARNING, 7);
        // The running totals are 0, 2 and 3 requests; in the first row the wait therefore returns
        // at once.
        const std::size_t expected = seen + row.counted.size();
        ASSERT_TRUE(waitReal([&] { return counted().size() >= expected; }));
        // One copy, since counted() returns a new vector each time and both iterators below must
        // belong to the same one.
        const auto all = counted();
        // Each request is a connection of its own: they may arrive in either order.
        std::vector<std::string> got(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
        std::vector<std::string> want = row.counted;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        seen = all.size();
    }
}

}  // namespace
}  // namespace kalvo::testing

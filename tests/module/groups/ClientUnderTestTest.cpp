#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "domain/services/CallerServices.gen.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RecordingMember.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo::testing {
namespace {

// What one module saw of its runtime: the runtime current as it started and as it ended.
struct Seen {
    platform::Runtime* startedIn = nullptr;
    platform::Runtime* endedIn = nullptr;
};

std::shared_ptr<LambdaMediator> moduleSeeing(Seen& seen) {
    auto module = std::make_shared<LambdaMediator>(Text("Module"), std::vector<const InterfaceDesc*>{});
    module->onInitialize = [&seen] { seen.startedIn = platform::Runtime::currentOrNull(); };
    module->onDispose = [&seen] { seen.endedIn = platform::Runtime::currentOrNull(); };
    return module;
}

TEST(ClientUnderTestTest, TwoClientsEndInEitherOrderEachInItsOwnRuntimeAndLeaveNoneLive) {
    for (const bool stagedFirst : {true, false}) {
        SCOPED_TRACE(stagedFirst ? "the client on a stage ends first" : "the client without a stage ends first");
        ASSERT_EQ(platform::Runtime::currentOrNull(), nullptr);
        Seen onStage, bare;
        auto staged = std::make_unique<ClientUnderTest>(ClientUnderTest::OnStage{200, 100});
        auto plain = std::make_unique<ClientUnderTest>();
        platform::Runtime* stagedRuntime = &staged->runtime();
        platform::Runtime* plainRuntime = &plain->runtime();
        ASSERT_NE(stagedRuntime, plainRuntime);
        // The first client is built on while the second is current.
        staged->context(contexts::Groups, moduleSeeing(onStage));
        plain->context(contexts::Groups, moduleSeeing(bare));
        EXPECT_EQ(onStage.startedIn, stagedRuntime);
        EXPECT_EQ(bare.startedIn, plainRuntime);
        {
            auto in = staged->enter();
            EXPECT_TRUE(Contexts::has(contexts::Groups));
            EXPECT_FALSE(Contexts::has(contexts::User));
        }
        {
            // The clock of the client that is not current runs its timers inside its own runtime.
            platform::Runtime* ranIn = nullptr;
            auto timer = staged->loop().setTimeout(10, [&ranIn] { ranIn = platform::Runtime::currentOrNull(); });
            staged->advance(10);
            EXPECT_EQ(ranIn, stagedRuntime);
            EXPECT_EQ(platform::Runtime::currentOrNull(), plainRuntime);
        }
        if (stagedFirst) {
            staged.reset();
            EXPECT_EQ(onStage.endedIn, stagedRuntime);
            EXPECT_EQ(platform::Runtime::currentOrNull(), plainRuntime);
            plain.reset();
        } else {
            plain.reset();
            EXPECT_EQ(bare.endedIn, plainRuntime);
            EXPECT_EQ(platform::Runtime::currentOrNull(), stagedRuntime);
            staged.reset();
        }
        EXPECT_EQ(onStage.endedIn, stagedRuntime);
        EXPECT_EQ(bare.endedIn, plainRuntime);
        EXPECT_EQ(platform::Runtime::currentOrNull(), nullptr);
    }
}

TEST(ClientUnderTestTest, EachBuilderCallMakesTheContextItNames) {
    auto user = std::make_shared<Recording<IUserData>>();
    auto badwords = std::make_shared<RecordingMember<IBadwords>>("BadwordsController", std::make_shared<CallLog>());
    ClientUnderTest client(ClientUnderTest::OnStage{300, 200});
    client.user(user)
        .rpc<EventService>()
        .shell()
        .texts("groups", {{"Group_Global", "GLOBAL"}})
        .texts("groups", {{"GOLD", "Gold"}})
        .context(contexts::Badwords, badwords);

    // The user host answers authUser with the user given.
    EXPECT_EQ(Contexts::get(contexts::User)->as<IUserHost>().authUser(), user);

    // The stubs of the services named, and no other; their calls are recorded and answered.
    auto rpc = Contexts::get(contexts::RPCManager)->as<IRPCManager>();
    EXPECT_EQ(rpc.getRemoteService(Text("GamingService")), nullptr);
    auto events = std::dynamic_pointer_cast<EventService>(rpc.getRemoteService(Text("EventService")));
    ASSERT_NE(events, nullptr);
    std::vector<std::string> heard;
    auto responder = makeResponder(
        [&heard](const Value& v) { heard.push_back(v.as<platform::ResultEvent>()->result.asText().str()); },
        [&heard](const Value& v) { heard.push_back("fault " + v.as<platform::FaultEvent>()->fault->faultCode.str()); });
    events->getMyEvents(responder);
    events->cancelEvent(responder, 12);
    EXPECT_EQ(client.operations(), (std::vector<std::string>{"getMyEvents", "cancelEvent"}));
    EXPECT_EQ(client.count("cancelEvent"), 1u);
    EXPECT_EQ(client.last("cancelEvent").args.at(0).asInt(), 12);
    client.answer(0, Value(Text("mine")));
    client.fail(1, "Server.Denied");
    EXPECT_EQ(heard, (std::vector<std::string>{"mine", "fault Server.Denied"}));

    // The shell puts windows on the stage and records the calls.
    auto window = std::make_shared<KalvoWindow>();
    Contexts::get(contexts::GuiManager)->as<IGuiManager>().addWindow(window, false);
    EXPECT_EQ(window->parent(), client.ui().stagePtr());
    EXPECT_EQ(client.log()->count("addWindow"), 1u);
    Contexts::get(contexts::GuiManager)->as<IGuiManager>().removeWindow(window, false);
    EXPECT_EQ(window->parent(), nullptr);

    // Both texts are in the one bundle.
    auto& texts = platform::ResourceManager::of(client.runtime());
    EXPECT_EQ(texts.getString(Text("groups"), Text("Group_Global")).str(), "GLOBAL");
    EXPECT_EQ(texts.getString(Text("groups"), Text("GOLD")).str(), "Gold");

    // A context of the members given.
    Contexts::get(contexts::Badwords)->as<IBadwords>().matchBadwords(Text("hello"));
    EXPECT_EQ(badwords->recorded().entries(), (std::vector<std::string>{"matchBadwords hello"}));

    // The fake clock runs what falls due.
    int fired = 0;
    auto timer = client.loop().setTimeout(500, [&fired] { ++fired; });
    client.advance(499);
    EXPECT_EQ(fired, 0);
    client.advance(1);
    EXPECT_EQ(fired, 1);
}

// A program's own GUI manager goes in the shell's context in place of the recording shell; ending
// the client ends its contexts (the members dispose) while the test's objects live on.
TEST(ClientUnderTestTest, AGivenShellTakesTheGuiContextAndEndingTheClientEndsItsContexts) {
    auto log = std::make_shared<CallLog>();
    auto manager = std::make_shared<RecordingMember<IGuiManager>>("GuiManager", log);
    ClientUnderTest client(ClientUnderTest::OnStage{300, 200});
    client.shell(manager);
    Contexts::get(contexts::GuiManager)->as<IGuiManager>().blockGui();
    EXPECT_EQ(log->entries(), (std::vector<std::string>{"blockGui"}));
    EXPECT_THROW(client.gui(), Error);

    client.end();
    EXPECT_THROW(client.facade(), Error);
    EXPECT_THROW(client.context(contexts::Badwords, manager), Error);
    EXPECT_EQ(manager.use_count(), 1) << "the ended context let its member go";
}

TEST(ClientUnderTestTest, WithoutAStageTheShellKeepsWindowsOnAStageOfItsOwn) {
    ClientUnderTest client;
    EXPECT_THROW(client.ui(), Error);
    EXPECT_THROW(client.gui(), Error);
    EXPECT_THROW(client.userHost(), Error);
    client.shell();
    auto window = std::make_shared<KalvoWindow>();
    Contexts::get(contexts::GuiManager)->as<IGuiManager>().addWindow(window, true);
    EXPECT_EQ(window->parent(), client.gui().stage);
    EXPECT_EQ(client.log()->entries().size(), 1u);
}

// A client on the machine's clock: its timers fall due in real time, and it has no manual clock.
TEST(ClientUnderTestTest, OnTheMachineClockTimersRunInRealTimeAndThereIsNoManualClock) {
    ClientUnderTest client(ClientUnderTest::OnMachineClock{});
    EXPECT_EQ(client.loop().manualClock(), nullptr);
    EXPECT_THROW(client.clock(), Error);
    bool fired = false;
    auto timer = client.loop().setTimeout(5, [&fired] { fired = true; });
    EXPECT_TRUE(client.loop().runUntil([&fired] { return fired; }, 5000));
}

// A module that lives in the user's context joins it beside the user host; a client that did not
// sign on to a world has no remote-call manager.
TEST(ClientUnderTestTest, TheUserContextTakesTheMembersGivenBesideTheUserHost) {
    auto user = std::make_shared<Recording<IUserData>>();
    auto log = std::make_shared<CallLog>();
    auto badwords = std::make_shared<RecordingMember<IBadwords>>("BadwordsController", log);
    ClientUnderTest client;
    client.user(user, badwords);
    auto inUser = Contexts::get(contexts::User);
    EXPECT_EQ(inUser->as<IUserHost>().authUser(), user);
    inUser->as<IBadwords>().matchBadwords(Text("darn"));
    EXPECT_EQ(log->entries(), (std::vector<std::string>{"matchBadwords darn"}));
    EXPECT_THROW(client.rpcManager(), Error);
}

}  // namespace
}  // namespace kalvo::testing

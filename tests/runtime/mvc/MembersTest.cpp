/*
 * Follows members and contexts through their life: registration, initialization, failure, deletion
 * and loading again. Most tests create contexts through the application facade, reach them through
 * the Contexts proxy and watch the order of steps with hooks on test members and with event
 * listeners. The remaining ones check where parameters come from, what a context's facade stores
 * and announces, and the messages thrown by base classes whose methods were not overridden. Error
 * texts are compared literally, so a changed wording fails here.
 */
#include <gtest/gtest.h>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/fixtures/members.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Error.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/ContextFacade.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

using testing::CoreTest;
using testing::LambdaMediator;
using testing::NamedProxy;

// Returns its argument unchanged, so a test can tell from the value that its own call was
// answered.
class Answerer : public LambdaMediator, public IOther {
public:
    explicit Answerer(Text name) : LambdaMediator(std::move(name), {&IOther::desc}) {}
    Value f(int32_t x) override {
        ++calls;
        return Value(x);
    }
    int calls = 0;
};

// Stands in for the developer exception log.
class ExceptionLog : public LambdaMediator, public IExceptionLogger {
public:
    ExceptionLog() : LambdaMediator(Text("Log"), {&IExceptionLogger::desc}) {}
    void logException(Text message, std::shared_ptr<ErrorObject> error) override {
        // A missing error is written as empty text after the bar, so the log can be called without
        // one.
        texts.push_back(message.str() + "|" + (error ? error->message().str() : std::string()));
    }
    std::vector<std::string> texts;
};

class MembersTest : public CoreTest {};

TEST_F(MembersTest, AddingAMemberEntersItAndRegistersItBeforeInitializeThenAnnounces) {
    facade->createContext(Text("t::A"));
    auto ctx = Contexts::get("t::A")->facade();
    std::vector<std::string> events;
    auto sub = ctx->addEventListener(Text(KalvoVMEvent::CONTEXT_MEMBER_ADDED),
                                     [&](Event& e) { events.push_back(static_cast<KalvoVMEvent&>(e).trgName.str()); });
    auto m = std::make_shared<Answerer>(Text("M"));
    Value duringInit;
    // Runs inside registerMediator. The call to f succeeds only if the member is already
    // registered for its interface, which fixes the order: register first, initialize second.
    m->onInitialize = [&] {
        // A member that calls its own context while it starts reaches itself.
        duringInit = Contexts::get("t::A")->as<IOther>().f(7);
        // The added event must come after initialize, so listeners do not hear of a member that is
        // still starting.
        EXPECT_TRUE(events.empty());
    };
    ctx->registerMediator(m);
    EXPECT_EQ(duringInit.asInt(), 7);
    EXPECT_EQ(events, std::vector<std::string>{"M"});
    // Entering the context also gives the member its facade, the same object through which it was
    // registered.
    EXPECT_EQ(m->facade(), ctx);
    EXPECT_EQ(ctx->retrieveMediator(Text("M")), m);
    EXPECT_EQ(ctx->getValue("M").as<Answerer>(), m);  // members read by name on the facade
}

TEST_F(MembersTest, NamesAreUniqueAcrossDataMembersAndMediators) {
    facade->createContext(Text("t::A"), Text(), {std::make_shared<NamedProxy>(Text("X"))});
    auto ctx = Contexts::get("t::A")->facade();
    try {
        // The name is taken by a data member, not by a mediator: both kinds share one set of
        // names, and the error names the kind that was refused.
        ctx->registerMediator(std::make_shared<Answerer>(Text("X")));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Mediator X already exists in t::A");
    }
    try {
        ctx->registerProxy(std::make_shared<NamedProxy>(Text("X")));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Proxy X already exists in t::A");
    }
}

TEST_F(MembersTest, FailingInitializeIsReportedAndTheMemberStays) {
    // With this context in place, the failures below are reported to the test's log, which makes
    // their texts readable.
    facade->createContext(contexts::DeveloperLogger, Text(), {}, {std::make_shared<ExceptionLog>()});
    // The mediator was created in place in the call above, so it is fetched back from its context
    // by name and cast to read its texts.
    auto log =
        std::dynamic_pointer_cast<ExceptionLog>(facade->retrieveMediator(contexts::DeveloperLogger, Text("Log")));
    facade->createContext(Text("t::A"));
    auto ctx = Contexts::get("t::A")->facade();

    auto data = std::make_shared<NamedProxy>(Text("D"));
    // The two kinds differ on purpose: a failing data member is only reported, while a failing
    // mediator is reported and its error thrown on to the caller.
    data->onInitialize = [] { throw Error("data broke"); };
    EXPECT_NO_THROW(ctx->registerProxy(data));  // a data member's failure is not the caller's
    EXPECT_EQ(ctx->retrieveProxy(Text("D")), data);

    auto m = std::make_shared<Answerer>(Text("M"));
    m->onInitialize = [] { throw Error("mediator broke"); };
    EXPECT_THROW(ctx->registerMediator(m), Error);                   // a mediator's failure reaches the caller
    EXPECT_EQ(Contexts::get("t::A")->as<IOther>().f(3).asInt(), 3);  // ... and it still answers
    EXPECT_EQ(log->texts, (std::vector<std::string>{"intialize proxy D (t::A)|data broke",
                                                    "initialize mediator M (t::A)|mediator broke"}));
}

TEST_F(MembersTest, AFactoringErrorLeavesNoHalfRegisteredMember) {
    facade->createContext(Text("t::A"));
    auto ctx = Contexts::get("t::A")->facade();
    // The first interface is valid and the null entry after it causes the error, so registration
    // breaks off partway through the list.
    auto bad = std::make_shared<LambdaMediator>(Text("Bad"), std::vector<const InterfaceDesc*>{&IOther::desc, nullptr});
    try {
        ctx->registerMediator(bad);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "feactoring error");
    }
    // Nothing may remain of the attempt: no entry under the name, no facade on the member, and no
    // answer for f from the valid first interface.
    EXPECT_EQ(ctx->retrieveMediator(Text("Bad")), nullptr);
    EXPECT_EQ(bad->facade(), nullptr);
    EXPECT_TRUE(Contexts::get("t::A")->call("f", {Value(1)}).isUndefined());  // nobody answers
}

TEST_F(MembersTest, DeletingAContextRemovesEveryMemberEvenWhenDisposeFails) {
    auto p = std::make_shared<NamedProxy>(Text("P"));
    auto m = std::make_shared<Answerer>(Text("M"));
    std::vector<std::string> order;
    p->onDispose = [&] { order.push_back("P"); };
    m->onDispose = [&] {
        // Noted before the throw, so the order shows this member even though its dispose fails.
        order.push_back("M");
        throw Error("dispose broke");
    };
    facade->createContext(Text("t::A"), Text(), {p}, {m});
    auto ctx = Contexts::get("t::A")->facade();
    bool deleted = false;
    auto sub = ctx->addEventListener(Text(KalvoVMEvent::CONTEXT_DELETED), [&](Event&) { deleted = true; });
    // Fetched before the deletion: the old proxy stays usable afterwards and reports that it is no
    // longer initialized.
    auto proxy = Contexts::get("t::A");
    // The error from M's dispose does not come out of this call, and it does not keep P from being
    // disposed.
    ctx->deleteContext();
    EXPECT_EQ(order, (std::vector<std::string>{"M", "P"}));  // mediators first, then data members
    EXPECT_TRUE(deleted);
    EXPECT_EQ(m->facade(), nullptr);
    EXPECT_EQ(p->facade(), nullptr);
    EXPECT_FALSE(facade->contextExists(Text("t::A")));
    EXPECT_FALSE(proxy->initialized());
    // A derived name is free again.
    EXPECT_NO_THROW(facade->createContext(Text("t::A")));
}

TEST_F(MembersTest, ContextsMadeWithABaseBecomeInactiveWhenDeleted) {
    facade->createContext(Text("t::Base"));
    // The second argument names the base. Unlike the contexts made without one, this context can
    // be loaded again by name after its deletion.
    facade->createContext(Text("t::Child"), Text("t::Base"));
    // Holding on to the old proxy keeps its address in use, so the later comparison cannot match
    // by chance.
    auto first = Contexts::get("t::Child");
    facade->deleteContext(Text("t::Child"));
    EXPECT_FALSE(facade->contextExists(Text("t::Child")));
    EXPECT_FALSE(manager().instantiateContext(Text("t::Child")));  // inactive until loaded again
    EXPECT_TRUE(manager().loadAndInstantiateContext(Text("t::Child")));
    EXPECT_NE(Contexts::get("t::Child"), first);  // a new facade and a new proxy
    try {
        // The name is in use again after the reload, so creating it a second time is refused.
        facade->createContext(Text("t::Child"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "context t::Child already exists");
    }
}

TEST_F(MembersTest, ParametersComeFromHashEnvironmentOverridesAndLaunchParameters) {
    // Holds no playerHash, so the value read next is made by the facade itself.
    parameters->values = {{"room", "1-2-3"}, {"environment", "fixes"}, {"affiliate", "kalvo_de"}};
    const Text hash = facade->getParameter(Text("playerHash"));
    // The hash is made once and then kept: a second read gives the same text, a number from 0 up
    // to but not including 1.
    EXPECT_EQ(facade->getParameter(Text("playerHash")), hash);
    const double h = std::stod(hash.str());
    EXPECT_GE(h, 0.0);
    EXPECT_LT(h, 1.0);
    EXPECT_EQ(facade->getParameter(Text("environment")), "fixes");
    // A value set on the facade wins over the launch parameter, so fixes is replaced by
    // production.
    facade->environment = Text("production");
    EXPECT_EQ(facade->getParameter(Text("environment")), "production");
    EXPECT_EQ(facade->getParameter(Text("room")), "1-2-3");
    // An override also wins over the launch parameter, here for room alone.
    facade->parameterOverrides["room"] = Text("0-7-0");
    EXPECT_EQ(facade->getParameter(Text("room")), "0-7-0");
    EXPECT_TRUE(facade->getParameter(Text("missing")).isNull());
    // For a desktop application the fixed hash is returned, even though another one was already
    // handed out above.
    facade->setDesktopApplication(true);
    EXPECT_EQ(facade->getParameter(Text("playerHash")), KalvoFacade::kDesktopPlayerHash);
}

TEST_F(MembersTest, TheFacadeHoldsNamedValuesStateAndAddress) {
    auto ctx = facade->createContext(contexts::World);
    EXPECT_EQ(ctx->getContextUri(), "com.kalvo.world");
    EXPECT_TRUE(ctx->initialized());
    EXPECT_EQ(ctx->currentState(), "initialized");
    // Checked before and after setValue, so the property is known to come from the stored value.
    EXPECT_FALSE(ctx->hasOwnProperty("speed"));
    ctx->setValue(Text("speed"), Value(3));
    EXPECT_TRUE(ctx->hasOwnProperty("speed"));
    std::vector<std::string> states;
    auto enter = ctx->addEventListener(Text(KalvoVMEvent::CONTEXT_ENTER_STATE), [&](Event& e) {
        states.push_back("enter " + static_cast<KalvoVMEvent&>(e).trgName.str());
    });
    auto exit = ctx->addEventListener(Text(KalvoVMEvent::CONTEXT_EXIT_STATE), [&](Event& e) {
        states.push_back("exit " + static_cast<KalvoVMEvent&>(e).trgName.str());
    });
    ctx->setCurrentState(Text("editing"));
    ctx->setCurrentState(Text("editing"));  // the current state changes nothing
    // Two calls give only one pair of events, and the old state is left before the new one is
    // entered.
    EXPECT_EQ(states, (std::vector<std::string>{"exit initialized", "enter editing"}));
    // Frame handlers run on the loop's frames until their registration is dropped.
    int frames = 0;
    auto frame = ctx->registerEnterFrameHandler([&] { ++frames; });
    auto& loop = EventLoop::of(runtime);
    loop.runFrames(2);
    EXPECT_EQ(frames, 2);
    // Dropping the registration is what unregisters the handler, so the next frame leaves the
    // count at 2.
    frame.reset();
    loop.runFrames(1);
    EXPECT_EQ(frames, 2);
}

// Uses the bases directly, without a facade or context: the methods must fail by themselves, each
// with its own wording.
TEST(MembersBaseTest, UnoverriddenBasesFailWithTheirTexts) {
    Runtime rt;
    ControllerMediator cm;
    Proxy p;
    struct Case {
        std::function<void()> act;
        const char* message;
    } cases[] = {
        {[&] { cm.initialize(); }, "abstract method initialize needs to be overridden"},
        {[&] { cm.dispose(); }, "abstract method dispose needs to be overridden"},
        {[&] { cm.getMediatorName(); }, "abstract method getMediatorName needs to be overridden"},
        {[&] { p.initialize(); }, "abstract method initialize has to be overriden"},
        {[&] { p.dispose(); }, "abstract method dispose needs to be overriden"},
    };
    for (const auto& c : cases) {
        try {
            c.act();
            // ADD_FAILURE records the failure without returning, so the remaining cases still run.
            ADD_FAILURE() << c.message;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // This one has a usable default: a mediator that overrides nothing here simply answers no
    // interface.
    EXPECT_TRUE(cm.listNotificationInterests().empty());
}

}  // namespace
}  // namespace kalvo

/*
 * Drives the loading of contexts from first request to completion or failure, through the static
 * Contexts calls and the manager beneath them. In the first fixture a definition source collects
 * the loaders, and a test then answers or fails each by name, which makes the order of arrival its
 * own choice. The second fixture sets no source, so a name is either declared beforehand or fails
 * in a later turn of the event loop. Resolvers and watchers are the observers: their callbacks
 * count calls or collect names, and the expectations compare those with what had arrived by then.
 */
#include <gtest/gtest.h>

#include "core/fixtures/members.gen.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Error.h"
#include "runtime/context/ContextResolver.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ServerLog.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

using testing::CoreTest;
using testing::LambdaMediator;

// Produces definitions on request; the test decides when each loader is answered.
class ContextsTest : public CoreTest {
protected:
    ContextsTest() {
        // Only the address is kept, so the list does not keep a loader alive. Nothing is answered
        // here, which leaves the context loading until the test acts.
        manager().setDefinitionSource([this](ContextLoader& loader) { requested.push_back(&loader); });
    }
    // Plays the part of a definition arriving for a context that was asked for. It fails the test
    // if no loader of that name is waiting, so it also proves that the request was made.
    void answer(std::string_view name) {
        for (auto it = requested.begin(); it != requested.end(); ++it) {
            if ((*it)->contextName() == name) {
                // The hand-over may release the loader.
                requested.erase(it);
                // The null declaration gives the context no dependencies, so it can complete as
                // soon as it is handed over.
                manager().addContextDefinition(std::make_shared<Context>(Text(name), Text(), nullptr));
                return;
            }
        }
        // FAIL returns from this helper only; the calling test carries on after it.
        FAIL() << "nobody asked for " << name;
    }
    // Unlike answer, this leaves the loader in requested and does not complain when the name is
    // absent. A test that counts later requests has to clear the list first.
    void failLoad(std::string_view name) {
        for (auto* loader : requested)
            if (loader->contextName() == name) loader->fail();
    }
    static std::vector<std::string> names(const std::vector<Value>& proxies) {
        std::vector<std::string> out;
        // A value that is not a call proxy shows up as "?", so a wrong entry fails the comparison
        // instead of dereferencing null.
        for (const auto& p : proxies) out.push_back(p.as<CallProxy>() ? p.as<CallProxy>()->contextName().str() : "?");
        return out;
    }
    std::vector<ContextLoader*> requested;
};

TEST_F(ContextsTest, GetAvailableAndHas) {
    facade->createContext(Text("t::Ready"));
    EXPECT_NE(Contexts::get("t::Ready"), nullptr);
    EXPECT_EQ(Contexts::get("t::Ready"), Contexts::available("t::Ready"));
    EXPECT_TRUE(Contexts::has("t::Ready"));
    EXPECT_TRUE(Contexts::load("t::Ready"));
    // The two lookups differ for an unknown name: available returns null, while get throws.
    EXPECT_EQ(Contexts::available("t::Missing"), nullptr);
    EXPECT_FALSE(Contexts::has("t::Missing"));
    try {
        Contexts::get("t::Missing");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "context t::Missing does not exist");
    }
}

TEST_F(ContextsTest, AWaitingContextHasAProxyButIsNotAvailable) {
    // Declared with a dependency that is still loading.
    auto declaration = std::make_shared<ContextDeclaration>();
    declaration->name = Text("t::Waiting");
    declaration->states.push_back({Text("initialized"), ContextStateRecord{{{Text("dep"), Text("t::Dep")}}}});
    manager().addContextDefinition(std::make_shared<Context>(Text("t::Waiting"), Text(), declaration));
    // The definition is known but its dependency is not, so load reports false. From here get
    // already returns a proxy, while available and has hold back until the dependency completes.
    EXPECT_FALSE(Contexts::load("t::Waiting"));
    EXPECT_NE(Contexts::get("t::Waiting"), nullptr);
    EXPECT_EQ(Contexts::available("t::Waiting"), nullptr);
    // Completing the dependency also completes the context waiting on it, with no further call on
    // t::Waiting.
    answer("t::Dep");
    ASSERT_TRUE(Contexts::has("t::Waiting"));
    auto waitingFacade = Contexts::get("t::Waiting")->facade();
    // The dependency is stored in the facade under its key "dep", not under the context name, and
    // is the same proxy that Contexts::get returns.
    EXPECT_EQ(waitingFacade->getValue("dep").as<CallProxy>(), Contexts::get("t::Dep"));
}

TEST_F(ContextsTest, ResolveOfReadyContextsCallsBackBeforeItReturns) {
    facade->createContext(Text("t::A"));
    facade->createContext(Text("t::B"));
    std::vector<std::string> got;
    // The names are asked for in the reverse of their creation order, so the result shows that
    // proxies follow the request.
    Contexts::resolve({Text("t::B"), Text("t::A")}, [&](const std::vector<Value>& p) { got = names(p); });
    EXPECT_EQ(got, (std::vector<std::string>{"t::B", "t::A"}));
}

TEST_F(ContextsTest, ResolveWaitsForTheLoadingContextAndKeepsTheOrder) {
    facade->createContext(Text("t::A"));
    int calls = 0;
    std::vector<std::string> got;
    Contexts::resolve({Text("t::Later"), Text("t::A")}, [&](const std::vector<Value>& p) {
        ++calls;
        got = names(p);
    });
    EXPECT_EQ(calls, 0);
    // One request only: t::A is ready and is not asked for again.
    ASSERT_EQ(requested.size(), 1u);
    answer("t::Later");  // a later turn hands the definition over
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, (std::vector<std::string>{"t::Later", "t::A"}));
}

TEST_F(ContextsTest, ResolveOfAFailingContextNeverCallsBack) {
    int calls = 0;
    Contexts::resolve({Text("t::Broken")}, [&](const std::vector<Value>&) { ++calls; });
    // No fault callback was given, so the failure has nobody to tell and the callback must simply
    // stay silent.
    failLoad("t::Broken");
    EXPECT_EQ(calls, 0);
}

// A resolve that waits on a failing context hears of it through its fault, once every name has
// answered, with the names that failed; the callback never runs. A later resolve asks again.
TEST_F(ContextsTest, ResolveTellsItsFaultWhichContextsFailedAndALaterOneAsksAgain) {
    facade->createContext(Text("t::Ready"));
    std::vector<std::string> heard;
    // Kept as a lambda because the same four names are resolved twice, with a different outcome
    // each time.
    auto resolve = [&] {
        Contexts::resolve(
            {Text("t::Ready"), Text("t::Broken"), Text("t::Slow"), Text("t::Lost")},
            [&](const std::vector<Value>& p) { heard.push_back("resolved " + std::to_string(p.size())); },
            [&](const std::vector<Text>& failed) {
                // Both outcomes go into one list as text, so a single comparison also catches a
                // second call or a call of the wrong callback.
                std::string line = "failed";
                for (const auto& name : failed) line += " " + name.str();
                heard.push_back(line);
            });
    };
    resolve();
    failLoad("t::Broken");
    failLoad("t::Lost");
    EXPECT_TRUE(heard.empty()) << "t::Slow has not answered yet";
    // The last outstanding answer is a success, yet it is what releases the fault, because the
    // resolver reports only when all four names have answered. The successful names are left out
    // of the report.
    answer("t::Slow");
    EXPECT_EQ(heard, std::vector<std::string>{"failed t::Broken t::Lost"});

    heard.clear();
    // The failed loaders are still listed here, as failLoad does not remove them. Without this the
    // count below would include them.
    requested.clear();
    resolve();
    // t::Ready and t::Slow are available by now, so of the four names only t::Broken and t::Lost
    // need a loader.
    ASSERT_EQ(requested.size(), 2u) << "the failed names are asked for again";
    answer("t::Broken");
    answer("t::Lost");
    EXPECT_EQ(heard, std::vector<std::string>{"resolved 4"});
}

// A source that fails at once, while the resolve asks: the fault comes before resolve returns.
TEST_F(ContextsTest, ALoadThatFailsWhileAskedReachesTheFaultAtOnce) {
    // Replaces the fixture's source, so requested stays empty in this test and answer cannot be
    // used.
    manager().setDefinitionSource([](ContextLoader& loader) { loader.fail(); });
    std::vector<Text> failed;
    int calls = 0;
    Contexts::resolve(
        {Text("t::Gone")}, [&](const std::vector<Value>&) { ++calls; },
        [&](const std::vector<Text>& names) { failed = names; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(failed, std::vector<Text>{Text("t::Gone")});
}

// A context whose dependency fails fails too, and its resolver hears of it.
TEST_F(ContextsTest, AContextWhoseDependencyFailsFailsItsResolve) {
    auto declaration = std::make_shared<ContextDeclaration>();
    declaration->name = Text("t::Waiting");
    declaration->states.push_back({Text("initialized"), ContextStateRecord{{{Text("dep"), Text("t::Dep")}}}});
    manager().addContextDefinition(std::make_shared<Context>(Text("t::Waiting"), Text(), declaration));
    std::vector<Text> failed;
    Contexts::resolve(
        {Text("t::Waiting")}, [](const std::vector<Value>&) { FAIL() << "nothing to resolve"; },
        [&](const std::vector<Text>& names) { failed = names; });
    // Only the dependency's loader fails. The fault names t::Waiting, the context that was asked
    // for, and not the t::Dep that caused it.
    failLoad("t::Dep");
    EXPECT_EQ(failed, std::vector<Text>{Text("t::Waiting")});
    EXPECT_FALSE(Contexts::has("t::Waiting"));
}

// A callback that runs later has no caller of resolve left to catch its error. It is tried a
// second time, and the second error leaves through whoever completed the context, here the call of
// answer.
TEST_F(ContextsTest, ADeferredCallbackThatThrowsIsCalledOnceMoreThenLoggedAndRaised) {
    int calls = 0;
    Contexts::resolve({Text("t::Later")}, [&](const std::vector<Value>&) {
        ++calls;
        throw Error("callback broke");
    });
    try {
        answer("t::Later");
        FAIL() << "the second failure must reach the code that completed the context";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "callback broke");
    }
    EXPECT_EQ(calls, 2);
    // Two throws leave one record. It stays pending because the test sets no log service.
    ASSERT_EQ(ServerLog::instance().pending().size(), 1u);
    const auto& record = ServerLog::instance().pending()[0];
    EXPECT_EQ(record.shortMessage, "ContextResolver::contextCompleted catched exception");
    EXPECT_EQ(record.faultCode, "IllegalState.contextResolveException");
    EXPECT_EQ(record.logSeverity, "Warning");
    // The record's message lists the resolved proxies by index, one to a line, and gives the
    // error's own text on a line of its own.
    EXPECT_NE(record.message.view().find("0 : callproxy: t::Later\n"), std::string_view::npos);
    EXPECT_NE(record.message.view().find("\ncallback broke\n"), std::string_view::npos);
}

TEST_F(ContextsTest, AnImmediateCallbackErrorReachesTheCallerWithoutRetry) {
    facade->createContext(Text("t::A"));
    int calls = 0;
    // Here the context is ready, so the callback runs inside resolve and its error goes straight
    // to the caller: one call, no retry and no log record.
    EXPECT_THROW(Contexts::resolve({Text("t::A")},
                                   [&](const std::vector<Value>&) {
                                       ++calls;
                                       throw Error("x");
                                   }),
                 Error);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ServerLog::instance().pending().empty());
}

TEST_F(ContextsTest, WatchCallsBackAtOnceOrOnCompletionAndDoesNotLoad) {
    facade->createContext(Text("t::A"));
    std::vector<std::string> seen;
    // Notes type and name as "type:name". An event of another class would leave the name empty and
    // so fail the comparison.
    auto record = [&](const EventPtr& e) {
        auto* k = dynamic_cast<KalvoVMEvent*>(e.get());
        seen.push_back(e->type().str() + ":" + (k ? k->trgName.str() : ""));
    };
    Contexts::watch("t::A", record);
    EXPECT_EQ(seen, std::vector<std::string>{"contextComplete:t::A"});
    Contexts::watch("t::Later", record);
    EXPECT_TRUE(requested.empty());  // watching does not start a load
    // The watch was registered before the load and still hears of the completion, so watching an
    // unknown name is allowed.
    Contexts::load("t::Later");
    answer("t::Later");
    EXPECT_EQ(seen, (std::vector<std::string>{"contextComplete:t::A", "contextComplete:t::Later"}));
}

TEST_F(ContextsTest, LoadersThatOutliveTheManagerReachNothing) {
    // t::Late waits for its definition; t::Waiting for the completion of its dependency t::Dep.
    auto declaration = std::make_shared<ContextDeclaration>();
    declaration->name = Text("t::Waiting");
    declaration->states.push_back({Text("initialized"), ContextStateRecord{{{Text("dep"), Text("t::Dep")}}}});
    manager().addContextDefinition(std::make_shared<Context>(Text("t::Waiting"), Text(), declaration));
    EXPECT_FALSE(Contexts::load("t::Late"));
    EXPECT_FALSE(Contexts::load("t::Waiting"));
    std::vector<std::shared_ptr<ContextLoader>> kept;
    // The list holds plain pointers, so shared ownership has to be taken now, before the manager
    // lets go of its loaders.
    for (auto* loader : requested) kept.push_back(std::static_pointer_cast<ContextLoader>(loader->shared_from_this()));
    ASSERT_FALSE(kept.empty());
    facade.reset();  // the manager goes; its loaders stay with whoever holds them
    for (const auto& loader : kept) {
        EXPECT_EQ(loader->contextManager(), nullptr);
        // These calls have no result to compare. The check is that each returns without reaching
        // the manager that is gone, including the completion event a waiting loader would normally
        // act on.
        loader->loadContext();
        loader->definitionHandedOver();
        loader->dispatchEvent(std::make_shared<KalvoVMEvent>(KalvoVMEvent::CONTEXT_COMPLETE, loader->contextName()));
    }
}

TEST_F(ContextsTest, ResolveWrapperPassesExtrasAlong) {
    std::vector<Value> got;
    auto wrapper = std::make_shared<ContextResolveWrapper>([&](const std::vector<Value>& a) { got = a; },
                                                           std::vector<Value>{Value("a"), Value("b")});
    // The extras follow the contexts: one proxy value and two extras give the three arguments 1,
    // "a", "b".
    wrapper->contextsAvailable({Value(1)});
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].asInt(), 1);
    EXPECT_EQ(got[2].asText(), "b");
    got.clear();
    wrapper->contextsAvailable({Value(1)});  // one call back only
    EXPECT_TRUE(got.empty());
    auto clean = std::make_shared<ContextResolveWrapper>([&](const std::vector<Value>& a) { got = a; },
                                                         std::vector<Value>{Value("a"), Value("b")});
    // This variant drops the contexts and passes the extras alone, so two arguments arrive and "a"
    // comes first. It needs a new wrapper because the first has used up its one call.
    clean->contextsAvailableClean({Value(1)});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].asText(), "a");
}

TEST_F(ContextsTest, SingletonsArePerRuntime) {
    try {
        // The fixture already holds the Contexts of this runtime, so a second one has to be
        // refused.
        Contexts again(manager());
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "trying to re instantiate singleton Contexts");
    }
    try {
        KalvoFacade again(parameters, Value(), 0);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Facade Singleton already constructed!");
    }
    {
        // Declared first and therefore destroyed last, after the facade and repository that are
        // built inside it. Within this block the static Contexts calls answer for the second
        // client.
        Runtime other;  // a second client in the same process
        ProxyRepository repo(&GeneratedCallProxy::make);
        KalvoFacade second(parameters, Value(), 0);
        second.createContext(Text("t::OnlyHere"));
        EXPECT_TRUE(Contexts::has("t::OnlyHere"));
    }
    // With the inner runtime gone the static calls answer for the fixture's client again, which
    // never saw the name.
    EXPECT_FALSE(Contexts::has("t::OnlyHere"));
}

// The client as it runs: no definition source, so a name is declared or it is not.
class ContextManagerTest : public CoreTest {
protected:
    struct Errors : LogTarget {
        std::vector<std::string> lines;
        void logEvent(const platform::LogEntry& e) override { lines.push_back(e.message.str()); }
    };
    ContextManagerTest() {
        errors->setLevel(LogEventLevel::ERROR);
        Log::instance().addTarget(errors);
    }
    // name depends on each of deps in "initialized"; base is the declaration it extends.
    void declare(const char* name, std::vector<const char*> deps, const char* base = "") {
        auto d = std::make_shared<ContextDeclaration>();
        d->name = Text(name);
        d->extendedName = Text(base);
        ContextStateRecord initialized;
        for (const char* dep : deps) initialized.dependencies.push_back({Text(dep), Text(dep)});
        d->states.push_back({Text("initialized"), std::move(initialized)});
        manager().addContextDefinition(std::make_shared<Context>(d->name, d->extendedName, d));
    }
    // Compares whole messages, so a changed word in the log text fails the tests that use it.
    bool logged(const std::string& line) const {
        return std::find(errors->lines.begin(), errors->lines.end(), line) != errors->lines.end();
    }
    std::shared_ptr<Errors> errors = std::make_shared<Errors>();
};

TEST_F(ContextManagerTest, ADependencyCycleWaitsAndIsNamedWhileOtherContextsComeUp) {
    declare("t::Self", {"t::Self"});
    declare("t::A", {"t::B"});
    declare("t::B", {"t::A"});
    // t::Gui inherits the dependency of t::Base, which is t::Gui itself, so neither can complete
    // although t::Gui declares no dependency of its own.
    declare("t::Base", {"t::Gui"});
    declare("t::Gui", {}, "t::Base");
    declare("t::Free", {});
    // What to load, which contexts must then be waiting, and the cycle as the log spells it, with
    // the first name repeated at the end.
    struct Case {
        const char* load;
        std::vector<const char*> waiting;
        const char* cycle;
    };
    // The declarations are shared by all cases, so the order matters: t::Base comes after t::Gui
    // is already waiting, and the cycle must be logged again for it.
    const Case cases[] = {
        {"t::Self", {"t::Self"}, "t::Self -> t::Self"},
        {"t::A", {"t::A", "t::B"}, "t::A -> t::B -> t::A"},
        // The base's dependency, through the chain of the context that extends it.
        {"t::Gui", {"t::Gui"}, "t::Gui -> t::Gui"},
        {"t::Base", {"t::Base", "t::Gui"}, "t::Gui -> t::Gui"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a line logged for an earlier one cannot satisfy the check
        // below.
        errors->lines.clear();
        int completed = 0;
        Contexts::resolve({Text(c.load)}, [&](const std::vector<Value>&) { ++completed; });
        EXPECT_EQ(completed, 0) << c.load;
        for (const char* name : c.waiting) {
            EXPECT_NE(Contexts::get(name), nullptr) << c.load << ": " << name << " is waiting";
            EXPECT_FALSE(Contexts::has(name)) << c.load << ": " << name;
        }
        EXPECT_TRUE(logged(std::string("dependency cycle ") + c.cycle +
                           ": these contexts wait for each other and never come up"))
            << c.load << ": " << (errors->lines.empty() ? "nothing logged" : errors->lines.front());
        // Gives deferred work a turn, to show that the callback is not merely late.
        platform::EventLoop::current().runOnce();
        EXPECT_EQ(completed, 0) << c.load;
    }
    // The cycles stay unresolved in the same manager, and an unrelated context still completes at
    // once.
    EXPECT_TRUE(Contexts::load("t::Free"));
}

TEST_F(ContextManagerTest, AnUndeclaredNameFailsItsLoaderAndEveryWatcherEachTimeItIsAsked) {
    std::vector<std::string> faults;
    auto fault = [&](const EventPtr& e) {
        auto* k = dynamic_cast<KalvoVMEvent*>(e.get());
        faults.push_back(e->type().str() + ":" + (k ? k->trgName.str() : ""));
    };
    int completed = 0;
    Contexts::watch(
        "t::Nowhere", [&](const EventPtr&) { ++completed; }, fault);
    EXPECT_FALSE(Contexts::load("t::Nowhere"));
    Contexts::resolve({Text("t::Nowhere")}, [&](const std::vector<Value>&) { ++completed; });
    // The completion callback may be null when only the failure is of interest.
    manager().watchContextInitialization(Text("t::Nowhere"), nullptr, fault);
    EXPECT_TRUE(faults.empty());  // whoever asks listens first
    platform::EventLoop::current().runOnce();
    // Two entries for the two listeners that passed a fault. The resolve in between passed none
    // and adds nothing.
    EXPECT_EQ(faults, (std::vector<std::string>{"contextFailed:t::Nowhere", "contextFailed:t::Nowhere"}));
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(logged("no declaration for context t::Nowhere"));

    // Asked again, it fails again.
    faults.clear();
    // The earlier failure is not remembered as an answer: load starts over and the new watcher
    // gets its own event.
    EXPECT_FALSE(Contexts::load("t::Nowhere"));
    manager().watchContextInitialization(Text("t::Nowhere"), nullptr, fault);
    platform::EventLoop::current().runOnce();
    EXPECT_EQ(faults, std::vector<std::string>{"contextFailed:t::Nowhere"});

    // A name that code creates before the failure's turn stands.
    faults.clear();
    EXPECT_FALSE(Contexts::load("t::MadeByCode"));
    manager().watchContextInitialization(Text("t::MadeByCode"), nullptr, fault);
    // The failure is already due at this point, but it takes effect only in runOnce, where the
    // name now exists and the watcher is not called.
    facade->createContext(Text("t::MadeByCode"));
    platform::EventLoop::current().runOnce();
    EXPECT_TRUE(faults.empty());
    EXPECT_TRUE(Contexts::has("t::MadeByCode"));
}

}  // namespace
}  // namespace kalvo

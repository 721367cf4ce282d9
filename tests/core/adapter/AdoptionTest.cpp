/*
 * Checks how a loaded clip is adopted into the client's contexts, and what it may do from there.
 * AdoptionTest sets up contexts whose commands are plain functions, then hands loaded clips to
 * AdoptionUtil, which performs the handshake and returns a child context or a member of an
 * existing one. Calls from the clip travel through its adopter to other contexts, under the access
 * policy; calls from the client travel through the adopter to the clip. Start hooks and access
 * rules that a clip uses while starting must be in place before it is adopted, because it starts
 * during adoption.
 */
#include <gtest/gtest.h>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/adapter/Adopter.h"
#include "core/adapter/AdopterLogger.h"
#include "core/adapter/AdoptionUtil.h"
#include "core/adapter/ClipLibrary.h"
#include "core/adapter/IOSAdopter.h"
#include "core/features/FeatureHost.h"
#include "core/loader/LoaderSettings.h"
#include "core/user/UserHost.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/TextField.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/logging/LogLevel.h"
#include "support/client/ClipTestSupport.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

using testing::CoreTest;
using testing::TestClip;

// A command made per call from a callback: how the fake contexts answer by name.
class FnCommand : public platform::Object, public ICommand {
public:
    explicit FnCommand(std::function<Value(Args)> fn) : fn_(std::move(fn)) {}
    std::shared_ptr<IContextFacade> facade() const override { return facade_; }
    void setFacade(std::shared_ptr<IContextFacade> f) override { facade_ = std::move(f); }
    Value execute(Args args) override { return fn_(args); }

private:
    std::function<Value(Args)> fn_;
    std::shared_ptr<IContextFacade> facade_;
};

// Each create() copies the function into a new command. Copies of a lambda that captured by
// reference still reach the same locals, so a test can change the answer between two calls.
class FnFactory : public ICommandFactory {
public:
    explicit FnFactory(std::function<Value(Args)> fn) : fn_(std::move(fn)) {}
    std::shared_ptr<ICommand> create() override { return std::make_shared<FnCommand>(fn_); }

private:
    std::function<Value(Args)> fn_;
};

// The flag is read at each query, so a test can change the privilege of a user who is already
// signed on. Any other privilege name is denied.
class FakeUser : public IUserData::Unbuilt {
public:
    bool hasPrivilege(Text privilege) override { return privileged && privilege == "SHOW_DEBUG_INFO"; }
    bool privileged = false;
};

// Keeps log entries as "category|message", so that one substring search can check both parts.
struct Recorder : LogTarget {
    std::vector<std::string> lines;
    void logEvent(const platform::LogEntry& e) override {
        lines.push_back(std::string(e.category) + "|" + e.message.str());
    }
};

class AdoptionTest : public CoreTest {
protected:
    AdoptionTest() {
        // A manual clock keeps time under the test's control: frames run when a test asks for
        // them.
        EventLoop::install(runtime, std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 1));
        ClipLibrary::getInstance().registerBehaviour(Text("test::Door"), [] { return std::make_shared<TestClip>(); });
        // This clip answers the handshake with an empty type name, which is different from not
        // answering at all.
        ClipLibrary::getInstance().registerBehaviour(Text("test::Anonymous"),
                                                     [] { return std::make_shared<TestClip>(""); });
        parent = facade->createContext(Text("com.kalvo::World2"));
        target = facade->createContext(Text("t::A"));
        // Doubles its first argument, so 21 comes back as 42 and shows that both argument and
        // result made the trip. A call without arguments works on an undefined value instead of
        // reading past the end of the list.
        target->registerCommand(Text("f"), std::make_shared<FnFactory>([](Args a) {
                                    return Value(platform::toInt32(a.empty() ? Value() : a[0]) * 2);
                                }));
        // Alerts are collected here with their level, so a test can count them and compare their
        // text.
        AdoptionUtil::getInstance().setAlertHandler(
            [this](uint32_t level, const Text& text) { alerts.emplace_back(level, text.str()); });
        log = std::make_shared<Recorder>();
        // The recorder is set to WARN before it joins the log; the refusals that the tests look
        // for have to reach that level.
        log->setLevel(LogEventLevel::WARN);
        Log::instance().addTarget(log);
    }

    // By default both sides allow access to each other. Passing false for both gives a foreign
    // clip, as the keyboard test needs.
    ClipLoaderInfoPtr load(const char* type = "test::Door", bool childAllowsParent = true,
                           bool parentAllowsChild = true) {
        return ClipLibrary::getInstance().load(testing::doorClip(type), childAllowsParent, parentAllowsChild);
    }
    // Null for a clip without a registered behaviour, so use it with the test:: types.
    static std::shared_ptr<TestClip> clipOf(const ClipLoaderInfoPtr& info) {
        return std::dynamic_pointer_cast<TestClip>(info->content);
    }
    // Returns the user so that the caller can flip the privilege later without signing on again.
    std::shared_ptr<FakeUser> signOn(bool privileged) {
        auto context = facade->createContext(contexts::User);
        auto user = std::make_shared<FakeUser>();
        user->privileged = privileged;
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        context->registerMediator(host);
        return user;
    }
    // Without a sku argument the field is left unset, not set to an empty string.
    std::shared_ptr<Object> inventory(const char* uri, const char* sku = nullptr) {
        auto o = makeObject();
        o->set(Text("uri"), Value(uri));
        if (sku) o->set(Text("sku"), Value(sku));
        return o;
    }
    // Searches all lines since the fixture was built, so an earlier entry can satisfy a later
    // check in the same test.
    bool logged(const std::string& needle) const {
        for (const auto& l : log->lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<IContextFacade> parent;
    std::shared_ptr<IContextFacade> target;
    std::vector<std::pair<uint32_t, std::string>> alerts;
    std::shared_ptr<Recorder> log;
};

TEST_F(AdoptionTest, AnAnnouncedClipGetsAChildContextAndItsStartHookReachesAnotherContext) {
    AdoptionUtil::getInstance().accessPolicy().allow("test::Door", "t::A", "f");
    auto info = load();
    auto clip = clipOf(info);
    Value answer;
    // Set before adopt(), since the hook runs inside it; the call to t::A needs the rule above to
    // exist by then too.
    clip->onStart = [&](TestClip& c) {
        answer = c.callMethodInContext(Text("t::A"), Text("f"), makeArray({Value(21)}));
    };
    auto child = AdoptionUtil::getInstance().adopt(parent, info);
    ASSERT_TRUE(child);
    const Text name = child->getContext();
    // rfind with position 0 tests for a prefix. The parent com.kalvo::World2 gives its children
    // the namespace com.kalvo.world2, with its last part in lower case.
    EXPECT_EQ(name.str().rfind("com.kalvo.world2::", 0), 0u) << name.str();
    // A child has two names: its own, unique one, and the declaration it is based on, here the
    // type that the clip announced.
    EXPECT_EQ(manager().findLive(name.view())->baseContextName(), "test::Door");
    EXPECT_EQ(clip->starts, 1);
    EXPECT_EQ(clip->id(), name);
    EXPECT_EQ(answer.asInt(), 42);
    EXPECT_EQ(child->getValue("adoptee").as<DisplayObject>(), info->content);

    // The adopter is the context's first member, named by its uid.
    auto context = manager().findLive(name.view());
    ASSERT_FALSE(context->members().empty());
    auto adopter = std::dynamic_pointer_cast<Adopter>(context->members().front().second);
    ASSERT_TRUE(adopter);
    // The child's name is the parent's uri, "::" and the adopter's uid, so either can be worked
    // out from the other.
    EXPECT_EQ(name, parent->getContextUri() + "::" + adopter->uid());
    EXPECT_TRUE(adopter->initialized());
}

// Where several names are available the first in this order wins: the third row passes t::Given
// and the clip's own test::Door is ignored. An empty string from the caller or the clip counts as
// no name.
TEST_F(AdoptionTest, TheDeclarationIsTheCallersThenTheClipsThenTheDefault) {
    struct Case {
        const char* clipType;
        const char* given;
        const char* expected;
    } cases[] = {
        {"test::Door", "", "test::Door"},
        {"test::Anonymous", "", contexts::Adopter.data()},
        {"test::Door", "t::Given", "t::Given"},
    };
    for (const auto& c : cases) {
        auto child = AdoptionUtil::getInstance().adopt(parent, load(c.clipType), Text(c.given));
        ASSERT_TRUE(child) << c.clipType;
        EXPECT_EQ(manager().findLive(child->getContext().view())->baseContextName(), c.expected) << c.clipType;
    }
    // A clip that does not answer the handshake is not adopted, and answers only once.
    EXPECT_FALSE(AdoptionUtil::getInstance().adopt(parent, load("unknown::Plain")));
    // The clip answers REGISTER a single time, so a second adoption of the same load finds no
    // answer and returns null.
    auto once = load();
    EXPECT_TRUE(AdoptionUtil::getInstance().adopt(parent, once));
    EXPECT_FALSE(AdoptionUtil::getInstance().adopt(parent, once));
}

TEST_F(AdoptionTest, OtherContextsAreReachedOnlyAsTheClipTypesRulesAllow) {
    auto info = load();
    auto child = AdoptionUtil::getInstance().adopt(parent, info);
    auto clip = clipOf(info);
    // A refused call does not throw into the clip: it returns undefined and leaves a log line
    // naming the operation, the method and the context.
    EXPECT_TRUE(clip->callMethodInContext(Text("t::A"), Text("f"), makeArray({Value(1)})).isUndefined());
    EXPECT_TRUE(logged("refused callMethodInContext f on t::A"));
    EXPECT_FALSE(clip->loadContext(Text("t::A")));
    // Existence is no secret; the clip's own context is always open.
    EXPECT_TRUE(clip->contextExists(Text("t::A")));
    // No rule was added for the child context, yet the call goes through, because the clip is
    // asking its own context.
    child->registerCommand(Text("g"), std::make_shared<FnFactory>([](Args) { return Value("own"); }));
    EXPECT_EQ(clip->callMethodInContext(child->getContext(), Text("g"), nullptr).asText(), "own");

    // Rules are looked up when the clip calls, so this one works for a clip adopted earlier. The
    // star covers f and also loadContext, which was refused above.
    AdoptionUtil::getInstance().accessPolicy().allow("test::Door", "t::A", "*");
    EXPECT_EQ(clip->callMethodInContext(Text("t::A"), Text("f"), makeArray({Value(4)})).asInt(), 8);
    EXPECT_TRUE(clip->loadContext(Text("t::A")));
}

// An alert takes three things together: a failure, a privileged user and a call that is not quiet.
// Rows two to four each take away one of them and expect none.
TEST_F(AdoptionTest, AFailingGoToFrameAlertsOnlyUsersWithTheDebugPrivilege) {
    struct Case {
        bool privileged;
        bool quiet;
        bool fails;
        bool alert;
    } cases[] = {
        {true, false, true, true},
        {false, false, true, false},
        {true, true, true, false},
        {true, false, false, false},
    };
    auto user = signOn(false);
    for (const auto& c : cases) {
        alerts.clear();
        user->privileged = c.privileged;
        auto info = load();
        auto clip = clipOf(info);
        // Defining the method again on the clip replaces the built-in command with one that fails.
        if (c.fails) clip->defineMethod("targetGotoAndStop", [](Args) -> Value { throw Error("door is stuck"); });
        // The uri of the inventory object is what the alert shows in brackets on its last line, so
        // that the reader knows which file failed.
        auto member = std::dynamic_pointer_cast<Adopter>(
            AdoptionUtil::getInstance().adoptIntoContext(parent, info, Text(), inventory("resource:/Shop/door.xml")));
        ASSERT_TRUE(member);
        member->targetGotoAndStop(Text("door"), Value(2), c.quiet);
        ASSERT_EQ(alerts.size(), c.alert ? 1u : 0u) << c.privileged << c.quiet << c.fails;
        if (c.alert) {
            EXPECT_EQ(alerts[0].first, LogLevel::ERROR);
            EXPECT_EQ(
                alerts[0].second,
                "when executing targetGotoAndStop(\"door\",2) on adoptee:\ndoor is stuck\n(resource:/Shop/door.xml)");
        }
    }
}

// Null and undefined stay distinct, strings are quoted so that an empty one remains visible, and
// numbers and booleans are bare. An empty uri still leaves its pair of brackets.
TEST_F(AdoptionTest, AlertArgumentsAreRenderedByKind) {
    const Value args[] = {Value::null(), Value(), Value(""), Value("x"), Value(1.5), Value(true)};
    EXPECT_EQ(SimpleAdopter::alertText(Text("setProp"), Args(args), Value("bad"), Text("")),
              "when executing setProp(null,undefined,\"\",\"x\",1.5,true) on adoptee:\nbad\n()");
}

TEST_F(AdoptionTest, AdoptionIntoAnObjectContextNeedsItInitializedAndGivesDistinctUids) {
    // Created through the manager, the context exists but is not initialized; the assertion below
    // guards that premise. Adoption then returns null and logs the context's name.
    manager().createContext(Text("t::Waiting"), Text(), {}, {});
    auto waiting = Contexts::get("t::Waiting")->facade();
    ASSERT_FALSE(waiting->initialized());
    EXPECT_FALSE(AdoptionUtil::getInstance().adoptIntoContext(waiting, load()));
    EXPECT_TRUE(logged("trying to adopt in uninitialized context: t::Waiting"));

    auto object = facade->createContext(Text("t::Object"));
    auto first = AdoptionUtil::getInstance().adoptIntoContext(object, load());
    auto second = AdoptionUtil::getInstance().adoptIntoContext(object, load());
    ASSERT_TRUE(first && second);
    // No uid was passed, so each adoption makes its own. Equal names would make the two members
    // indistinguishable to retrieveMediator.
    EXPECT_NE(first->getMediatorName(), second->getMediatorName());
    EXPECT_EQ(object->retrieveMediator(first->getMediatorName()), first);
    EXPECT_EQ(object->retrieveMediator(second->getMediatorName()), second);
}

TEST_F(AdoptionTest, RemovingTheMemberDisposesTheClipAndEndsWhatItHeldInTheContext) {
    auto object = facade->createContext(Text("t::Object"));
    auto info = load();
    auto clip = clipOf(info);
    int heard = 0;
    auto listener = std::make_shared<Function>([&](Args) {
        ++heard;
        return Value();
    });
    // The clip takes out a listener and sets a property on the context as it starts, which gives
    // the removal below something to clean up.
    clip->onStart = [&](TestClip& c) {
        c.addContextEventListener(Text("onOccupyAdopter"), listener);
        c.setProperty(Text("anchorX"), Value(12));
    };
    // A uid given by the caller becomes the member's name, and removal goes by that name.
    auto member = AdoptionUtil::getInstance().adoptIntoContext(object, info, Text("part.1.abcd"));
    ASSERT_TRUE(member);
    EXPECT_EQ(member->getMediatorName(), "part.1.abcd");
    object->dispatchEvent(std::make_shared<Event>(Text("onOccupyAdopter")));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(object->getValue("anchorX").asInt(), 12);

    object->removeMediator(Text("part.1.abcd"));
    EXPECT_EQ(clip->disposals, 1);
    EXPECT_TRUE(object->getValue("adoptee").isUndefined());
    // The same event that was heard once before is sent again; the count staying at 1 shows that
    // the clip's listener went with its adopter.
    object->dispatchEvent(std::make_shared<Event>(Text("onOccupyAdopter")));
    EXPECT_EQ(heard, 1);
}

// A watch outlives the clip that asked: the answer reaches only clips whose adopter is still there.
TEST_F(AdoptionTest, AContextWatchAnswersOnlyTheClipsStillAdopted) {
    AdoptionUtil::getInstance().accessPolicy().allow("test::Door", "t::Late", "*");
    auto object = facade->createContext(Text("t::Object"));
    int kept = 0, removed = 0;
    // The inner callback refers to the caller's counter, not to the lambda's parameter, so it
    // stays valid after watchFrom returns. ASSERT_TRUE leaves just this lambda on failure; the
    // test goes on to its counts.
    auto watchFrom = [&](const char* uid, int& answers) {
        auto info = load();
        ASSERT_TRUE(AdoptionUtil::getInstance().adoptIntoContext(object, info, Text(uid)));
        clipOf(info)->watchContextInitialization(Text("t::Late"), std::make_shared<Function>([&answers](Args) {
                                                     ++answers;
                                                     return Value();
                                                 }),
                                                 nullptr);
    };
    watchFrom("part.1.kept", kept);
    watchFrom("part.2.gone", removed);
    // Removed before t::Late exists, so the watch is still open when its clip goes away.
    object->removeMediator(Text("part.2.gone"));

    facade->createContext(Text("t::Late"));
    // The counts are read after two frames, so the answer need not arrive inside createContext.
    EventLoop::current().runFrames(2);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(removed, 0);
}

// Adoption without a context still needs the handshake, as the refused plain clip shows, but
// INITIALIZE is not sent. Disposing of such an adopter leaves the clip alone: its disposal count
// stays 0.
TEST_F(AdoptionTest, ASimpleAdopterHasNoContextSoItNeverStartsTheClip) {
    auto info = load();
    auto clip = clipOf(info);
    auto simple = AdoptionUtil::getInstance().adoptSimple(info, Text(), Text("resource:/x"));
    ASSERT_TRUE(simple);
    EXPECT_FALSE(simple->initialized());
    EXPECT_EQ(clip->starts, 0);
    simple->dispose();
    EXPECT_EQ(clip->disposals, 0);
    EXPECT_FALSE(AdoptionUtil::getInstance().adoptSimple(load("unknown::Plain")));
}

TEST_F(AdoptionTest, OnAnIphoneAnUnansweredClipGetsAnIOSAdopter) {
    // With this operating system a clip that ignores the handshake is accepted; the same clip
    // gives null in the declaration test, which leaves the setting alone.
    LoaderSettings::get().operatingSystem = "iPhone OS 16";
    auto member = AdoptionUtil::getInstance().adoptIntoContext(parent, load("unknown::Plain"), Text(),
                                                               inventory("resource:/a", "SKU-1"));
    auto ios = std::dynamic_pointer_cast<IOSAdopter>(member);
    ASSERT_TRUE(ios);
    EXPECT_EQ(ios->sku(), "SKU-1");
    auto child = AdoptionUtil::getInstance().adopt(parent, load("unknown::Plain"));
    ASSERT_TRUE(child);
    // The clip announced no type and the caller gave none, so the context falls back to the
    // default declaration.
    EXPECT_EQ(manager().findLive(child->getContext().view())->baseContextName(), contexts::Adopter);
}

// A clip may overwrite what it set itself, as anchorY going from 1 to 2 shows. A value set through
// the facade, or the adoptee entry made by adoption, keeps its content, and the attempt is ignored
// without an error.
TEST_F(AdoptionTest, FacadeValuesOfOthersAreNotTheClipsToReplace) {
    auto info = load();
    auto child = AdoptionUtil::getInstance().adopt(parent, info);
    child->setValue(Text("dep"), Value("theirs"));
    auto clip = clipOf(info);
    clip->setProperty(Text("dep"), Value("mine"));
    clip->setProperty(Text("adoptee"), Value::null());
    clip->setProperty(Text("anchorY"), Value(1));
    clip->setProperty(Text("anchorY"), Value(2));
    EXPECT_EQ(child->getValue("dep").asText(), "theirs");
    EXPECT_EQ(child->getValue("adoptee").as<DisplayObject>(), info->content);
    EXPECT_EQ(child->getValue("anchorY").asInt(), 2);
}

TEST_F(AdoptionTest, ReducedAnimationStopsAskTheObjectsInputs) {
    auto pool = facade->createContext(contexts::HLONeedsPool);
    Value descriptor;
    bool pending = false;
    // The command reads pending and descriptor by reference, so the loop below changes its answer
    // by assigning to them. Throwing ItemPendingError stands for a descriptor that has not arrived
    // yet.
    pool->registerCommand(Text("getHLObjectDescriptor"), std::make_shared<FnFactory>([&](Args) -> Value {
                              if (pending) throw ItemPendingError(std::make_shared<platform::PendingState>());
                              return descriptor;
                          }));
    auto withInputs = [](Value inputs) {
        auto d = makeObject();
        auto rewards = makeObject();
        // An undefined argument leaves server.inputs out altogether, which makes the case of a
        // descriptor without inputs.
        if (!inputs.isUndefined()) rewards->set(Text("server.inputs"), inputs);
        d->set(Text("rewards"), Value(rewards));
        return Value(d);
    };
    auto info = load();
    auto clip = clipOf(info);
    std::vector<Value> sent;
    // Takes the place of the clip's own stopAnimations and records the argument, which tells
    // whether the stop is delayed.
    clip->defineMethod("stopAnimations", [&](Args a) {
        sent.push_back(a[0]);
        return Value();
    });
    auto member = std::dynamic_pointer_cast<Adopter>(AdoptionUtil::getInstance().adoptIntoContext(parent, info));
    ASSERT_TRUE(member);

    // With the feature off no stop is sent at all, whatever the descriptor says.
    features::disable(features::reducedAnimations);
    member->stopAnimationsIfMobile(Text("SKU"));
    EXPECT_TRUE(sent.empty());
    features::enable(features::reducedAnimations);

    // A pending descriptor or an inputs value of 9 gives an immediate stop; 3, no inputs or a null
    // descriptor gives a delayed one. The cases fix the outcome for 3 and 9, not where between
    // them it changes.
    struct Case {
        bool pending;
        Value descriptor;
        bool delayed;
    } cases[] = {
        {true, Value(), false},
        {false, withInputs(Value(9)), false},
        {false, withInputs(Value(3)), true},
        {false, withInputs(Value()), true},
        {false, Value::null(), true},
    };
    for (const auto& c : cases) {
        sent.clear();
        pending = c.pending;
        descriptor = c.descriptor;
        member->stopAnimationsIfMobile(Text("SKU"));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].asBool(), c.delayed) << c.pending << platform::toDisplayText(c.descriptor).str();
    }
}

TEST_F(AdoptionTest, KeysReachAForeignClipOnlyWhileItsLoaderHasTheFocus) {
    auto stage = std::make_shared<Stage>(800, 600);
    // Set before adoption, so that the adopter has a stage to take keys and focus from.
    SimpleAdopter::kalvo_internal::setStage(stage);
    // Neither side allows access to the other here, which is what makes the clip foreign.
    auto info = load("test::Door", false, false);
    stage->addChild(info->loader);
    auto field = std::make_shared<TextField>();
    stage->addChild(field);
    auto clip = clipOf(info);
    int keys = 0;
    auto sub = clip->addEventListener(Text(KeyboardEvent::KEY_DOWN), [&](Event&) { ++keys; });
    ASSERT_TRUE(AdoptionUtil::getInstance().adopt(parent, info));

    stage->setFocus(field);  // typing into the client's own field
    stage->keyDown(65, 'a');
    EXPECT_EQ(keys, 0);
    // Focus goes to the loader rather than to the clip inside it. The key pressed while the field
    // had the focus is not delivered later, so the count is 1.
    stage->setFocus(std::dynamic_pointer_cast<InteractiveObject>(info->loader));
    stage->keyDown(66, 'b');
    EXPECT_EQ(keys, 1);
}

TEST_F(AdoptionTest, TheClipsLoggerIsTheClientsClipLogger) {
    auto info = load();
    ASSERT_TRUE(AdoptionUtil::getInstance().adopt(parent, info));
    auto logger = std::dynamic_pointer_cast<cliplib::AdopterLogger>(clipOf(info)->getLogger(Text("door")));
    ASSERT_TRUE(logger);
    // The category is "ex." followed by the name that the clip asked for.
    EXPECT_EQ(logger->category(), "ex.door");
    const Value three[] = {Value(3)};
    logger->warn(Text("creaks {0}"), Args(three));
    // The search stops before the placeholder, so it holds whether or not the recorded message has
    // the 3 filled in.
    EXPECT_TRUE(logged("ex.door|creaks"));
}

}  // namespace
}  // namespace kalvo

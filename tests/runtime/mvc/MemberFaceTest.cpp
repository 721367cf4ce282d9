/*
 * Exercises what a member can reach through its own protected helpers: remote stubs, other
 * contexts, weakly bound callbacks and responders. The fixture puts a remote-call manager, an
 * answering mediator and the member under test into separate contexts and records every log
 * message. The tests then delete contexts or drop the member and check that later calls reach
 * nothing, that callbacks do not keep the member alive, and that each failure is logged or thrown
 * with its exact text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/fixtures/members.gen.h"
#include "domain/services/IKalvoService.h"
#include "platform/value/Error.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

using testing::CoreTest;
using testing::LambdaMediator;

// Service stubs as the remote-call manager hands them out.
class FakeStub : public Object, public IKalvoService {
public:
    Text name() const override { return Text("stub"); }
    void setRPCManager(std::weak_ptr<IKalvoRPCManager>) override {}
    void setRPCManager(std::weak_ptr<IRPCManager>) override {}
    void setServiceIsrn(Text) override {}
    int32_t getFaultStrategyIdForMethod(std::string_view) const override { return 0; }
    int32_t getErrorCodeForMethod(std::string_view) const override { return 0; }
};
// NAME is the key a lookup uses when the caller passes no name; the class itself tells this stub
// apart from OtherService in the type check.
class ChatLogService : public FakeStub {
public:
    static constexpr std::string_view NAME = "ChatLogService";
};
class OtherService : public FakeStub {
public:
    static constexpr std::string_view NAME = "OtherService";
};

// The remote-call manager: answers the stubs it was given and notes every name it was asked.
class RemoteCalls : public LambdaMediator, public IRPCManager::Unbuilt {
public:
    RemoteCalls() : LambdaMediator(Text("RemoteCalls"), {&IRPCManager::desc}) {}
    std::shared_ptr<IKalvoService> getRemoteService(Text serviceName) override {
        asked.push_back(serviceName.str());
        auto it = stubs.find(serviceName.str());
        // An unknown name yields an empty pointer, not an error, which leaves the reporting to the
        // calling member.
        return it == stubs.end() ? nullptr : it->second;
    }
    std::map<std::string, std::shared_ptr<IKalvoService>> stubs;
    // Filled before the lookup, so it also shows requests for names without a stub. An empty list
    // proves that the manager was not reached at all.
    std::vector<std::string> asked;
};

class Answerer : public LambdaMediator, public IOther {
public:
    Answerer() : LambdaMediator(Text("Answerer"), {&IOther::desc}) {}
    // Doubles its argument so that a real answer differs from an echoed one: 4 gives 8 and 5 gives
    // 10.
    Value f(int32_t x) override { return Value(x * 2); }
};

// A member that uses the face, with what it was called with written down.
class Member : public LambdaMediator {
public:
    Member() : LambdaMediator(Text("Member"), {}) {}
    using Notifier::available;
    using Notifier::context;
    using Notifier::remote;
    using Notifier::responder;
    using Notifier::weakly;

    // Takes a single argument, which the tests supply either when binding or when calling.
    void add(int by) { total += by; }
    int addAndTell(int by, int more) { return total += by + more; }
    // The tag is bound when the responder is made and the value arrives with the answer, so one
    // method can serve several requests.
    void answered(std::string tag, const Value& v) { seen.push_back(tag + " result " + std::to_string(v.asInt())); }
    void failed(std::string tag, const Value& v) { seen.push_back(tag + " fault " + std::to_string(v.asInt())); }

    int total = 0;
    std::vector<std::string> seen;
};

// Keeps only the message text, without level or category, so the expectations can compare bare
// messages.
class Lines : public LogTarget {
public:
    void logEvent(const LogEntry& entry) override { texts.push_back(entry.message.str()); }
    std::vector<std::string> texts;
};

class MemberFaceTest : public CoreTest {
protected:
    MemberFaceTest() {
        // The call interfaces name the stub interface by forward declaration only.
        TypeBridges::of(runtime).registerType<IKalvoService>("kalvo::IKalvoService");
        // The member initializers below have run by now, so the target, the manager and the member
        // can all be handed over here.
        Log::instance().addTarget(lines);
        facade->createContext(contexts::RPCManager, Text(), {}, {rpc});
        facade->createContext(Text("t::Other"), Text(), {}, {std::make_shared<Answerer>()});
        // The member needs a context of its own; without one its helpers would behave as they do
        // after it has left.
        facade->createContext(Text("t::Home"), Text(), {}, {member});
    }

    // How many log lines say that the member is out of its context.
    long leftLines() const {
        // A result of 0 from find means that the message starts with this text; a mention further
        // on does not count.
        return std::count_if(lines->texts.begin(), lines->texts.end(),
                             [](const std::string& t) { return t.find("Member has left its context") == 0; });
    }

    std::shared_ptr<Lines> lines = std::make_shared<Lines>();
    std::shared_ptr<RemoteCalls> rpc = std::make_shared<RemoteCalls>();
    std::shared_ptr<Member> member = std::make_shared<Member>();
};

TEST_F(MemberFaceTest, AMemberWhoseContextWentAwayReachesNothingAndLogsOnce) {
    struct Case {
        const char* what;
        // The second parameter is the callback bound before the context went away. Only the weakly
        // case calls it; the others use the member directly.
        std::function<void(Member&, std::function<void()>&)> use;
    };
    const Case cases[] = {
        {"remote", [](Member& m, std::function<void()>&) { EXPECT_EQ(m.remote<ChatLogService>(), nullptr); }},
        {"available",
         [](Member& m, std::function<void()>&) { EXPECT_FALSE(m.available<IOther>("t::Other").has_value()); }},
        // context<> cannot hand out an empty stub: it throws, naming what was asked.
        {"context",
         [](Member& m, std::function<void()>&) {
             try {
                 m.context<IOther>("t::Other");
                 ADD_FAILURE() << "no throw";
             } catch (const Error& e) {
                 EXPECT_EQ(e.message(), "Member has left its context and reaches no context t::Other");
             }
         }},
        {"weakly", [](Member&, std::function<void()>& stored) { stored(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case takes a fresh member because the message is logged once per member; a shared
        // one would stay silent after the first case.
        auto m = std::make_shared<Member>();
        const std::string gone = std::string("t::Gone") + c.what;
        facade->createContext(Text(gone), Text(), {}, {m});
        // The stub is available on purpose, so an empty result from remote cannot be blamed on a
        // missing service.
        rpc->stubs["ChatLogService"] = std::make_shared<ChatLogService>();
        rpc->asked.clear();
        // Bound while the member is still in its context. Were the callback to run later, total
        // would become 5 instead of staying 0.
        std::function<void()> stored = m->weakly(&Member::add, 5);
        Contexts::get(gone)->facade()->deleteContext();
        ASSERT_TRUE(m->leftContext());
        // Drops whatever the set-up and the deletion logged, so that only the two uses below are
        // counted.
        lines->texts.clear();
        c.use(*m, stored);
        // The second use must fail in the same way but add no second log line.
        c.use(*m, stored);
        EXPECT_EQ(m->total, 0);
        EXPECT_TRUE(rpc->asked.empty());
        EXPECT_EQ(leftLines(), 1);
    }
}

TEST_F(MemberFaceTest, AWeaklyBoundCallbackRunsWhileTheMemberLivesAndNotAfter) {
    std::function<void()> noArguments = member->weakly(&Member::add, 2);
    std::function<void(int)> listener = member->weakly(&Member::add);
    std::function<int(int)> withResult = member->weakly(&Member::addAndTell, 1);
    // A method that takes none of the call's arguments is called without them.
    std::function<void(Event&)> onEvent = member->weakly(&Member::add, 10);
    noArguments();
    listener(3);
    // The two calls before brought total to 2 + 3 = 5; the bound 1 and the passed 4 make it 10,
    // and the event callback's bound 10 makes it 20.
    EXPECT_EQ(withResult(4), 10);
    Event event(Text("x"));
    onEvent(event);
    EXPECT_EQ(member->total, 20);

    Contexts::get("t::Home")->facade()->deleteContext();
    // The local pointer still owned the member after its context was deleted; with this last owner
    // gone, the callbacks find nobody.
    member.reset();
    noArguments();
    listener(3);
    EXPECT_EQ(withResult(4), 0);  // nothing ran: the result type's default
}

TEST_F(MemberFaceTest, AResponderRoutesResultAndFaultToTheirMethods) {
    auto both = member->responder(&Member::answered, &Member::failed, std::string("history"));
    both->result(Value(1));
    both->fault(Value(2));
    // A null fault method is allowed: the fault with 3 is dropped without a trace in seen, and the
    // result with 4 still arrives.
    auto resultOnly = member->responder(&Member::answered, nullptr, std::string("activities"));
    resultOnly->fault(Value(3));
    resultOnly->result(Value(4));
    EXPECT_EQ(member->seen, (std::vector<std::string>{"history result 1", "history fault 2", "activities result 4"}));

    std::weak_ptr<Member> weak = member;
    // The context owns the member as well, so it has to go before the fixture's pointer is the
    // last one.
    Contexts::get("t::Home")->facade()->deleteContext();
    member.reset();
    // Expiry while both responders still exist shows that they hold no owning reference to the
    // member.
    ASSERT_TRUE(weak.expired());
    both->result(Value(5));  // a late answer reaches nobody
    both->fault(Value(6));
}

TEST_F(MemberFaceTest, RemoteFindsAStubByNameAndLogsOnceWhenItCannot) {
    auto chatLog = std::make_shared<ChatLogService>();
    auto roomBound = std::make_shared<ChatLogService>();
    rpc->stubs["ChatLogService"] = chatLog;
    rpc->stubs["ChatLogService(0-7)"] = roomBound;
    // The wrong kind of stub is stored under this name on purpose: the lookup succeeds and the
    // type check then fails.
    rpc->stubs["OtherService"] = std::make_shared<ChatLogService>();
    EXPECT_EQ(member->remote<ChatLogService>(), chatLog);
    EXPECT_EQ(member->remote<ChatLogService>("ChatLogService(0-7)"), roomBound);
    struct Case {
        // A pointer to void lets one function type return stubs of different classes; only null
        // matters here.
        std::function<std::shared_ptr<void>()> ask;
        std::string line;
    };
    const Case cases[] = {
        {[&] { return member->remote<OtherService>(); }, "remote service OtherService is a stub of another kind"},
        {[&] { return member->remote<ChatLogService>("ChatLogService(1-2)"); },
         "no remote service ChatLogService(1-2)"},
        {[&] {
             // This case must stay last, because it deletes the manager's context and the earlier
             // cases need a manager that answers.
             Contexts::get(contexts::RPCManager)->facade()->deleteContext();
             return member->remote<ChatLogService>();
         },
         "no remote-call manager for ChatLogService"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        lines->texts.clear();
        EXPECT_EQ(c.ask(), nullptr);
        std::vector<std::string> remoteLines;
        // Other messages, such as any logged while the context is deleted, are left out of the
        // comparison.
        for (const auto& t : lines->texts)
            if (t.find("remote") != std::string::npos) remoteLines.push_back(t);
        EXPECT_EQ(remoteLines, std::vector<std::string>{c.line});
    }
}

TEST_F(MemberFaceTest, ContextThrowsNamingAMissingContextAndAvailableIsEmpty) {
    EXPECT_EQ(member->context<IOther>("t::Other").f(4).asInt(), 8);
    EXPECT_EQ(member->available<IOther>("t::Other")->f(5).asInt(), 10);
    EXPECT_FALSE(member->available<IOther>("t::Missing").has_value());
    try {
        member->context<IOther>("t::Missing");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "context t::Missing does not exist");
    }
    // A missing target context is a different failure from the member having left its own, so that
    // message must not appear.
    EXPECT_EQ(leftLines(), 0);
}

}  // namespace
}  // namespace kalvo

/*
 * Exercises dispatch by name through a context's CallProxy: fake mediators are registered in
 * context "t::A", calls go in through typed stubs from as<T>() or through raw names, and the tests
 * check results, order and warnings. Receivers append to the fixture's shared log before answering
 * f or base, so the log shows who ran, and in what order, even when a receiver throws. Warnings
 * are read from the traces list. A context has to be created before its proxy can be fetched,
 * which the context() helper does in that order. The closing test works on a ProxyRepository
 * directly, with its own Runtime.
 */
#include <gtest/gtest.h>

#include "core/fixtures/members.gen.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

using testing::CoreTest;
using testing::LambdaMediator;

// A member answering ITest (and through it ITestBase) and IOther, recording what it was called with.
class Receiver : public LambdaMediator, public ITest, public IOther {
public:
    // The interests decide which names reach this member, not the classes it inherits: one created
    // with only IOther implements base but is never called for it. The log is held by reference,
    // so the vector has to outlive the receiver's last call.
    Receiver(Text name, std::vector<const InterfaceDesc*> interests, std::vector<std::string>& log)
        : LambdaMediator(std::move(name), std::move(interests)), log_(log) {}
    Value f(int32_t x) override {
        log_.push_back(getMediatorName().str() + ".f(" + std::to_string(x) + ")");
        // The log entry is already written when the hook runs, so a hook that throws or deletes
        // the context still leaves its trace. Without a hook the answer is the mediator's name,
        // which tells a test whose result came back.
        if (onF) return onF();
        return Value(getMediatorName());
    }
    Value base(int32_t x) override {
        log_.push_back(getMediatorName().str() + ".base(" + std::to_string(x) + ")");
        return Value(x * 2);
    }
    // Leaves no log entry; the thrown message carries the receiver's name, so a caught error shows
    // which receiver it came from.
    Value fail() override { throw Error(getMediatorName()); }
    // Optional replacement for the answer of f. The tests' lambdas capture locals by reference, so
    // the hook may only run while those locals are in scope.
    std::function<Value()> onF;

private:
    std::vector<std::string>& log_;
};

// Offers one property of each access kind: ro has only a getter, wo only a setter, rw both. The
// backing fields are public so that a test can see what a setter stored without reading it back
// through the proxy.
class PropsMember : public LambdaMediator, public IProps {
public:
    PropsMember() : LambdaMediator(Text("Props"), {&IProps::desc}) {}
    Text ro() override { return Text("read"); }
    void setWo(Text v) override { written = v; }
    int32_t rw() override { return rwValue; }
    void setRw(int32_t v) override { rwValue = v; }
    Text written;
    int32_t rwValue = 1;
};

// Owns a property ro, the same name PropsMember provides, so the two cannot share a context.
class ClashMember : public LambdaMediator, public IClash {
public:
    ClashMember() : LambdaMediator(Text("Clash"), {&IClash::desc}) {}
    Text ro() override { return Text("clash"); }
};

class CallProxyTest : public CoreTest {
protected:
    std::shared_ptr<Receiver> receiver(const char* name, std::vector<const InterfaceDesc*> interests = {&ITest::desc}) {
        return std::make_shared<Receiver>(Text(name), std::move(interests), log);
    }
    // The order of the list is the order in which the members are called. The context name is
    // fixed, and tests use it again to remove members, register commands or delete the context.
    std::shared_ptr<CallProxy> context(std::vector<std::shared_ptr<IControllerMediator>> mediators) {
        facade->createContext(Text("t::A"), Text(), {}, mediators);
        return Contexts::get("t::A");
    }
    std::vector<std::string> log;
};

TEST_F(CallProxyTest, CallReachesEveryReceiverInOrderAndReturnsTheLastResult) {
    auto proxy = context({receiver("M1"), receiver("M2"), receiver("O", {&IOther::desc})});
    EXPECT_EQ(proxy->as<ITest>().f(1).asText(), "O");  // IOther's member answers the same name
    EXPECT_EQ(log, (std::vector<std::string>{"M1.f(1)", "M2.f(1)", "O.f(1)"}));
    log.clear();
    // O is registered for IOther alone, so this walk passes it by and the result is M2's 3 * 2 =
    // 6.
    EXPECT_EQ(proxy->as<ITestBase>().base(3).asInt(), 6);  // bases reach members of the extending interface
    EXPECT_EQ(log, (std::vector<std::string>{"M1.base(3)", "M2.base(3)"}));
}

TEST_F(CallProxyTest, PendingErrorIsRaisedAfterTheWalkAsTheSameObject) {
    auto state = std::make_shared<PendingState>();
    auto m1 = receiver("M1");
    // M1 throws and M2 still gets its turn; only then does the error reach the caller. Comparing
    // the state pointer shows that it is the state M1 threw and not a rebuilt one.
    m1->onF = [&]() -> Value { throw ItemPendingError(state); };
    auto proxy = context({m1, receiver("M2")});
    try {
        proxy->as<ITest>().f(5);
        FAIL() << "no pending error";
    } catch (const ItemPendingError& e) {
        EXPECT_EQ(e.state(), state);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"M1.f(5)", "M2.f(5)"}));
}

TEST_F(CallProxyTest, OrdinaryErrorsAreReportedAndTheLastIsRaised) {
    auto proxy = context({receiver("M1"), receiver("M2")});
    try {
        proxy->as<ITest>().fail();
        FAIL() << "no error";
    } catch (const Error& e) {
        // Both receivers throw their own name, so "M2" proves that the walk went on past M1's
        // error and that the later error won.
        EXPECT_EQ(e.message(), "M2");
    }
}

TEST_F(CallProxyTest, UnregisteredNamesWarnOnceExceptTheSilentOnes) {
    auto proxy = context({receiver("M1")});
    proxy->call("avatarEntered", {});
    proxy->call("setCallInfos", {Value(1)});
    proxy->call("updateOnlineStateCalled", {Value(Text("1-22-0"))});  // after every heartbeat
    // This has to be checked before the next call, because traces accumulates and the unknown name
    // below adds a line to it.
    EXPECT_TRUE(traces.empty());
    EXPECT_TRUE(proxy->call("nobodyAnswers", {}).isUndefined());
    EXPECT_EQ(traces,
              (std::vector<std::string>{"Warning: calling not registered function 'nobodyAnswers' on context 't::A'"}));
}

TEST_F(CallProxyTest, AnEmptiedNameAnswersSilentlyAndStaysKnown) {
    auto proxy = context({receiver("M1")});
    facade->removeMediator(Text("t::A"), Text("M1"));
    // Removing the only receiver leaves f known but with nobody behind it: the call gives
    // undefined without the warning that a never registered name causes. The contrast is g, which
    // hasMethodName does not know.
    EXPECT_TRUE(proxy->call("f", {Value(1)}).isUndefined());
    EXPECT_TRUE(traces.empty());
    EXPECT_TRUE(proxy->hasMethodName("f"));
    EXPECT_FALSE(proxy->hasMethodName("g"));
    EXPECT_TRUE(log.empty());
}

class CountingCommand : public Notifier, public ICommand {
public:
    // The counter is touched only here and no reference to it is kept, so a command does not
    // depend on its factory staying alive.
    explicit CountingCommand(int& made) { ++made; }
    Value execute(Args args) override {
        ++calls;
        // With one argument a fresh command returns 1 + 1 = 2. A command reused for a second call
        // would return 1 + 2 = 3, which is how the test tells the two apart.
        return Value(static_cast<int32_t>(args.size()) + calls);
    }
    int calls = 0;  // a fresh command each time: never above 1
};

class CountingFactory : public ICommandFactory {
public:
    std::shared_ptr<ICommand> create() override { return std::make_shared<CountingCommand>(made); }
    int made = 0;
};

TEST_F(CallProxyTest, CommandEntriesMakeANewCommandPerCall) {
    auto proxy = context({receiver("M1")});
    auto f1 = std::make_shared<CountingFactory>();
    auto f2 = std::make_shared<CountingFactory>();
    auto ctx = Contexts::get("t::A")->facade();
    // Both commands join f after the member M1, so a call runs M1 first and returns the result of
    // f2's command.
    ctx->registerCommand(Text("f"), f1);
    ctx->registerCommand(Text("f"), f2);
    EXPECT_EQ(proxy->call("f", {Value(1)}).asInt(), 2);  // 1 argument + 1 call: the last receiver's result
    EXPECT_EQ(proxy->call("f", {Value(1)}).asInt(), 2);
    EXPECT_EQ(f1->made, 2);
    // Removal goes by factory, not by name alone: f1 stays at 2 commands made, while f2 rises from
    // 2 to 3 with the next call.
    ctx->removeCommand(Text("f"), *f1);
    log.clear();
    proxy->call("f", {Value(7)});
    EXPECT_EQ(f1->made, 2);
    EXPECT_EQ(f2->made, 3);
    EXPECT_EQ(log, std::vector<std::string>{"M1.f(7)"});  // the member entry stays
}

TEST_F(CallProxyTest, PropertiesHaveOneOwnerAndCheckedAccess) {
    auto props = std::make_shared<PropsMember>();
    auto proxy = context({props});
    auto typed = proxy->as<IProps>();
    EXPECT_EQ(typed.ro(), "read");
    typed.setWo(Text("x"));
    EXPECT_EQ(props->written, "x");
    typed.setRw(9);
    EXPECT_EQ(typed.rw(), 9);
    struct Case {
        std::function<void()> act;
        const char* message;
    } cases[] = {
        {[&] { proxy->getProperty("wo"); }, "property wo can only be set"},
        {[&] { proxy->setProperty("ro", Value(1)); }, "property ro can only be read"},
        {[&] { proxy->setProperty("missing", Value(1)); }, "property missing does not exist in context"},
        {[&] { facade->registerMediator(Text("t::A"), std::make_shared<ClashMember>()); },
         "trying to reregister accessor ro"},
    };
    for (const auto& c : cases) {
        try {
            c.act();
            // ADD_FAILURE records the failure and carries on, so the remaining cases still run;
            // FAIL would leave the test here.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // The refused member left nothing behind.
    EXPECT_EQ(facade->retrieveMediator(Text("t::A"), Text("Clash")), nullptr);
    // The first owner still answers with "read"; "clash" would mean that the refused member had
    // taken the property over.
    EXPECT_EQ(typed.ro(), "read");
}

TEST_F(CallProxyTest, ReadingAnUnregisteredNameGivesACallableThatDispatches) {
    auto proxy = context({receiver("M1")});
    // f is registered as a method and not as a property, so reading it yields a Function that
    // reaches the receivers when it is called.
    auto fn = proxy->getProperty("f").as<Function>();
    ASSERT_TRUE(fn);
    const Value args[] = {Value(4)};
    EXPECT_EQ(fn->call(Args(args)).asText(), "M1");
    EXPECT_EQ(log, std::vector<std::string>{"M1.f(4)"});
}

TEST_F(CallProxyTest, AReceiverMayDeleteItsOwnContextDuringTheCall) {
    auto m1 = receiver("M1");
    m1->onF = [&]() -> Value {
        // The context goes away while the walk over its receivers is still running. M1's result
        // must nevertheless reach the caller, and the test's own shared pointer keeps the proxy
        // usable for the checks that follow.
        facade->deleteContext(Text("t::A"));
        return Value(1);
    };
    auto proxy = context({m1, receiver("M2")});
    EXPECT_EQ(proxy->as<ITest>().f(1).asInt(), 1);
    EXPECT_EQ(log, std::vector<std::string>{"M1.f(1)"});  // M2 was removed before its turn
    EXPECT_FALSE(proxy->initialized());
    EXPECT_TRUE(proxy->call("f", {Value(1)}).isUndefined());
    EXPECT_TRUE(traces.empty());
}

TEST_F(CallProxyTest, MethodExecutedRoutesByKind) {
    auto props = std::make_shared<PropsMember>();
    auto proxy = context({props, receiver("M1")});
    const Value one[] = {Value(1)};
    // The first argument selects the route: 1 calls a method, 2 reads a property and 3 writes one.
    // The value 7 matches none of these and gives undefined, although f is registered.
    EXPECT_EQ(proxy->methodExecuted(1, Text("f"), Args(one), Value()).asText(), "M1");
    EXPECT_EQ(proxy->methodExecuted(2, Text("ro"), {}, Value()).asText(), "read");
    const Value two[] = {Value(2)};
    proxy->methodExecuted(3, Text("rw"), Args(two), Value());
    EXPECT_EQ(props->rwValue, 2);
    EXPECT_TRUE(proxy->methodExecuted(7, Text("f"), Args(one), Value()).isUndefined());
}

class DiamondMember : public LambdaMediator, public IDiamond {
public:
    // The two interests overlap, so d can be reached along more than one path. Were it registered
    // twice, a single call would run it twice and return 2 instead of 1.
    DiamondMember() : LambdaMediator(Text("Diamond"), {&IDiamond::desc, &IDiamondLeft::desc}) {}
    Value d() override { return Value(++calls); }
    Value left() override { return Value(); }
    Value right() override { return Value(); }
    Text dp() override { return Text("dp"); }
    int calls = 0;
};

TEST_F(CallProxyTest, ABaseReachedTwiceIsRegisteredOnce) {
    auto member = std::make_shared<DiamondMember>();
    auto proxy = context({member});
    EXPECT_EQ(proxy->as<IDiamond>().d().asInt(), 1);
    EXPECT_EQ(member->calls, 1);
    EXPECT_EQ(proxy->as<IDiamond>().dp(), "dp");
    // Removal has to release dp as well, otherwise registering the second member would be refused
    // as a repeated accessor. That member starts its own count, hence the 1 below.
    facade->removeMediator(Text("t::A"), Text("Diamond"));
    auto again = std::make_shared<DiamondMember>();
    facade->registerMediator(Text("t::A"), again);  // its property is free again
    EXPECT_EQ(proxy->as<IDiamondBase>().d().asInt(), 1);
}

TEST(ProxyRepositoryTest, OneInstanceAndArgumentCounts) {
    Runtime rt;
    ProxyRepository repo(&GeneratedCallProxy::make);
    // The inner catch checks the message and rethrows, so that EXPECT_THROW can check the type.
    // The refusal depends on repo still being alive at this point.
    EXPECT_THROW(
        {
            try {
                ProxyRepository again(&GeneratedCallProxy::make);
            } catch (const Error& e) {
                EXPECT_EQ(e.message(), "trying to reinstantiate ProxyRepository");
                throw;
            }
        },
        Error);
    try {
        // An empty argument list is refused, while a list holding one undefined value is accepted
        // below: the number of arguments counts, not their content.
        repo.create({});
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Incorrect number of constructor arguments supplied.");
    }
    EXPECT_NE(repo.create(std::vector<Value>{Value()}), nullptr);
}

}  // namespace
}  // namespace kalvo

/*
 * Checks the responder classes that scripts create by name and the rule that a context-bound
 * responder falls silent once its context is deleted. The fixture sets up a generic factory and a
 * caller context; responders are made through the factory or directly, and their callbacks append
 * a line to one shared list. Comparing that list shows which callback ran, in which order and with
 * which arguments. For dropped answers the silence is checked only after the network watch has
 * counted the replies.
 */
#include "callproxy/Contexts.gen.h"
#include "core/rpc/ContextAwareAsyncResponder.h"
#include "core/rpc/ContextAwareResponder.h"
#include "core/rpc/NetworkAvailability.h"
#include "platform/remoting/AsyncResponder.h"
#include "platform/value/Coerce.h"
#include "runtime/factory/GenericFactory.h"
#include "support/client/RPCTestFixture.h"

namespace kalvo {
namespace {

using namespace rpctest;

constexpr const char* kCaller = "com.kalvo::Caller";

class RemotingClassesByNameTest : public RPCManagerTest {
protected:
    // The tests look the caller context up by name, so it has to exist before caller() or
    // Contexts::get(kCaller) is used.
    RemotingClassesByNameTest() {
        client.context(contexts::GenericFactory, std::make_shared<GenericFactory>());
        facade->createContext(
            Text(kCaller), Text(), {},
            {std::make_shared<testing::LambdaMediator>(Text("CallerMediator"), std::vector<const InterfaceDesc*>{})});
    }
    IGenericFactory::Stub factory() { return IGenericFactory::Stub(Contexts::get(contexts::GenericFactory)); }
    Value caller() { return Value(std::static_pointer_cast<Object>(Contexts::get(kCaller))); }
    // A function value that records what it is called with under label.
    Value recorder(const std::string& label) {
        // The label is copied into the function, while this is held raw, so the fixture must
        // outlive the responder. Each argument adds a word: label "result" called with r and t1
        // gives "result r t1", which makes a passed token visible.
        return Value(std::make_shared<Function>([this, label](Args args) {
            std::string line = label;
            for (const Value& a : args) line += " " + toDisplayText(a).str();
            heard.push_back(line);
            return Value();
        }));
    }
    std::shared_ptr<IResponder> create(const char* name, ValueList args) {
        Value made = factory().createInstance(Text(name), makeArray(std::move(args)));
        auto responder = std::dynamic_pointer_cast<IResponder>(made.asObject());
        // An ASSERT cannot be used in a function that returns a value, so a failed cast is
        // reported here and null is returned.
        EXPECT_TRUE(responder) << name << " made no responder";
        return responder;
    }
    std::vector<std::string> heard;
};

TEST_F(RemotingClassesByNameTest, TheManagerRegistersItsClassesSoScriptsCanCreateThemByName) {
    start();
    ASSERT_TRUE(wait([&] { return manager->serviceRepository() != nullptr; }));
    for (const char* name :
         {"mx.rpc::Responder", "mx.rpc::AsyncResponder", "mx.messaging.messages::AsyncMessage",
          "com.kalvo.core.rpc::ContextAwareResponder", "com.kalvo.core.rpc::ContextAwareAsyncResponder",
          "com.kalvo.domain::PublicChatEmoteMessage", "com.kalvo.domain::PublicChatMessage",
          "com.kalvo.domain::PublicChatObjectMessage", "com.kalvo.domain::PetSoundMessage"}) {
        Value made = factory().createInstance(Text(name));
        ASSERT_TRUE(made.isObject()) << name;
        // Comparing the class's own name catches a name that is registered but leads to another
        // class.
        EXPECT_EQ(made.asObject()->classInfo().qualifiedName(), name);
    }

    // Made with their constructor arguments, the callbacks are the functions given.
    create("mx.rpc::Responder", {recorder("result"), recorder("fault")})->fault(Value("f"));
    // The asynchronous kinds hand their token on as a second argument, hence "result r t1" here,
    // against "result r" from the plain kind.
    create("mx.rpc::AsyncResponder", {recorder("result"), recorder("fault"), Value("t1")})->result(Value("r"));
    create("com.kalvo.core.rpc::ContextAwareResponder", {caller(), recorder("result"), recorder("fault")})
        ->result(Value("r"));
    create("com.kalvo.core.rpc::ContextAwareAsyncResponder",
           {caller(), recorder("result"), recorder("fault"), Value("t2")})
        ->fault(Value("f"));
    // Each responder was answered once, so four lines also prove that the opposite callback stayed
    // silent.
    EXPECT_EQ(heard, (std::vector<std::string>{"fault f", "result r t1", "result r", "fault f t2"}));

    // The registrations are made once: a second manager's would fail.
    EXPECT_THROW(factory().registerPrototype(std::make_shared<ClassObject>(ContextAwareResponder::classInfoStatic())),
                 Error);
}

TEST_F(RemotingClassesByNameTest, TheAnswerToACallWhoseContextWasDeletedMeanwhileIsDropped) {
    // Both answers are held under one label, which lets the test delete the context after the
    // calls went out and before any reply comes back.
    world.script("ProfileService", "get", 0, WorldReply::ok(Value("late")).held("answer"));
    world.script("ProfileService", "fail", 0, WorldReply::failure("Server.Processing", "no").held("answer"));
    start();
    auto bound = std::make_shared<ContextAwareResponder>(
        Contexts::get(kCaller), [this](const Value&) { heard.push_back("bound result"); },
        [this](const Value&) { heard.push_back("bound fault"); });
    auto boundAsync = std::make_shared<ContextAwareAsyncResponder>(
        Contexts::get(kCaller), [this](const Value&, const Value&) { heard.push_back("async result"); },
        [this](const Value&, const Value&) { heard.push_back("async fault"); }, Value("token"));
    // The control case: bound to no context, it must still hear its answer after the deletion. Its
    // fault callback may be null because "get" is answered with a result.
    auto free = std::make_shared<ContextAwareResponder>(
        nullptr, [this](const Value&) { heard.push_back("free result"); }, nullptr);
    proxy().callRemoteMethodUninterceptable(Text("ProfileService"), Text("get"), bound, {});
    proxy().callRemoteMethodUninterceptable(Text("ProfileService"), Text("fail"), boundAsync, {});
    proxy().callRemoteMethodUninterceptable(Text("ProfileService"), Text("get"), free, {});
    ASSERT_TRUE(wait([&] { return world.waitingCount("answer") == 1; }));
    // Checked before the deletion as well, so that the false values afterwards can only come from
    // deleteContext.
    EXPECT_TRUE(bound->contextAlive() && boundAsync->contextAlive());

    facade->deleteContext(Text(kCaller));
    EXPECT_FALSE(bound->contextAlive());
    EXPECT_FALSE(boundAsync->contextAlive());
    // Each answer tells the network watch once, whoever hears it.
    const int before = NetworkAvailability::getInstance().reports();
    world.release("answer");
    // Three calls are answered, two "get" and one "fail", so the count rises by 3. Waiting for all
    // of them matters: only then does the silence of the bound responders mean that their answers
    // were dropped and not merely late.
    ASSERT_TRUE(wait([&] { return NetworkAvailability::getInstance().reports() == before + 3; }));
    EXPECT_EQ(heard, std::vector<std::string>{"free result"}) << "the deleted context's responders hear nothing";
}

TEST_F(RemotingClassesByNameTest, BoundRespondersAnswerWhileTheirContextLives) {
    struct Case {
        const char* name;
        ValueList args;
        std::vector<std::string> expected;
    };
    // The cases can be built before start(), because caller() needs only the context made in the
    // fixture's constructor.
    std::vector<Case> cases;
    cases.push_back({"com.kalvo.core.rpc::ContextAwareResponder",
                     {caller(), recorder("result"), recorder("fault")},
                     {"result 1", "fault 2"}});
    // The token comes after the value in both callbacks: result(1) with token 7 is recorded as
    // "result 1 7".
    cases.push_back({"com.kalvo.core.rpc::ContextAwareAsyncResponder",
                     {caller(), recorder("result"), recorder("fault"), Value(7)},
                     {"result 1 7", "fault 2 7"}});
    // A callback missing (or not a function) is left out; the other still runs.
    cases.push_back({"com.kalvo.core.rpc::ContextAwareResponder", {caller(), Value("no function")}, {}});
    start();
    ASSERT_TRUE(wait([&] { return manager->serviceRepository() != nullptr; }));
    for (auto& c : cases) {
        // The recorders of every case write to the same list, so it is emptied before each one.
        heard.clear();
        auto responder = create(c.name, c.args);
        ASSERT_TRUE(responder);
        responder->result(Value(1));
        responder->fault(Value(2));
        EXPECT_EQ(heard, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace kalvo

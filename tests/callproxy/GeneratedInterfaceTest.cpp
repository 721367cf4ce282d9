/*
 * Checks generated interface code at three levels: descriptors and registry lookups, the invokers
 * and accessors reached through descriptors, and typed stubs that go through a CallProxy.
 * AllMember stores the arguments of defaults and log in its received list, which the next such
 * call overwrites, so a check has to follow its call directly. One list of expected defaults
 * serves the invoker, the abstract class and the stub, which forces all three to agree. The stub
 * fixture extends the plain one by registering the same member with a proxy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/AllInterfaces.gen.h"
#include "callproxy/CallProxy.h"
#include "callproxy/fixtures/Fixture.gen.h"
#include "callproxy/fixtures/FixtureInterfaces.gen.h"
#include "callproxy/fixtures/FixtureRecord.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

using fixture::FixtureRecord;

// Answers IFixtureAll except `right`, `peer` and `secret`, which stay with the Unbuilt mixin.
class AllMember : public Object, public IFixtureAll::Unbuilt {
public:
    Text ping() override { return Text("pong"); }
    std::shared_ptr<FixtureRecord> record(std::shared_ptr<FixtureRecord> item) override {
        // A given record comes back as the same object, so callers can compare identity. A null
        // one is replaced by a record with id -1, which makes a left-out argument visible in the
        // result.
        return item ? item : std::make_shared<FixtureRecord>(-1);
    }
    double total() override { return 2.5; }
    int32_t left(int32_t level) override { return level; }
    Text label() override { return label_; }
    void setLabel(Text value) override { label_ = std::move(value); }
    Text defaults(Text name, Text none, Text empty, Text word, int32_t count, int32_t mask, uint32_t big, double ratio,
                  double whole, double missing, bool yes, bool no, Value anything, Value anyNumber, Value anyText,
                  std::shared_ptr<Array> items, int32_t level, Text caption) override {
        // The values are stored in parameter order because the checks compare them with
        // declaredDefaults index by index. A missing list is stored as an explicit null value, so
        // that it matches the null expected at its position.
        received = {Value(name),
                    Value(none),
                    Value(empty),
                    Value(word),
                    Value(count),
                    Value(mask),
                    Value::fromUint(big),
                    Value(ratio),
                    Value(whole),
                    Value(missing),
                    Value(yes),
                    Value(no),
                    anything,
                    anyNumber,
                    anyText,
                    items ? Value(items) : Value::null(),
                    Value(level),
                    Value(caption)};
        return name;
    }
    uint32_t log(Text message, Args rest) override {
        // Copies the rest arguments out of the view, then puts the message in front. For a message
        // and two more arguments received holds three entries, while the returned count is 2
        // because it leaves out the message.
        received.assign(rest.begin(), rest.end());
        received.insert(received.begin(), Value(message));
        return static_cast<uint32_t>(rest.size());
    }
    void clear() override { received.clear(); }

    // Arguments of the latest recorded call only; clear() empties it.
    ValueList received;

private:
    Text label_ = Text("initial");
};

// Answers only the left side of the diamond.
class LeftMember : public Object, public IFixtureLeft::Unbuilt {
public:
    // Adding one sets this answer apart from AllMember, which returns the level unchanged: 1
    // becomes 2 here.
    int32_t left(int32_t level) override { return level + 1; }
};

// What `defaults` receives when only the name is given: the interface's defaults.
ValueList declaredDefaults() {
    // Entry 0 is the name that the tests pass themselves, not a default; the 17 entries after it
    // are the defaults. A new parameter of defaults needs an entry here and one in
    // AllMember::defaults, at the same position. The value 4000000000 is above the int32_t maximum
    // of 2147483647, so it goes through fromUint.
    return {Value(Text("n")),
            Value::null(),
            Value(Text("")),
            Value(Text("a \"quoted\"\tword")),
            Value(-1),
            Value(16),
            Value::fromUint(4000000000u),
            Value(2.5),
            Value(3.0),
            Value(std::nan("")),
            Value(true),
            Value(false),
            Value::null(),
            Value(7),
            Value(Text("")),
            Value::null(),
            Value(100),
            Value(Text("fatal"))};
}

bool sameValue(const Value& a, const Value& b) {
    // NaN never equals itself, and one of the defaults is NaN, so two NaN values have to be
    // matched before the ordinary comparison.
    if (a.isNumber() && b.isNumber() && std::isnan(a.asNumber()) && std::isnan(b.asNumber())) return true;
    return a.kind() == b.kind() && strictEquals(a, b);
}

void expectDefaultsReceived(const ValueList& received) {
    const ValueList expected = declaredDefaults();
    // Guards the indexing below. A failed ASSERT returns from this helper only, so the calling
    // test carries on after it.
    ASSERT_EQ(received.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& param = IFixtureAll::desc.findOp("defaults")->params[i];
        EXPECT_TRUE(sameValue(received[i], expected[i]))
            << "parameter " << param.name << ": got " << toDisplayText(received[i]).str();
    }
}

std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.message().str();
    }
    // A call that does not throw yields this text, so a missing error shows up as a plain mismatch
    // in the comparison. Exceptions of other types pass through.
    return "(no error)";
}

std::vector<std::string_view> opNames(const InterfaceDesc& d) {
    std::vector<std::string_view> names;
    // The views copy no characters, so they are valid only as long as the descriptor's names; the
    // tests pass static descriptors.
    for (const auto& op : d.ops) names.push_back(op.name);
    return names;
}

class GeneratedInterfaceTest : public ::testing::Test {
protected:
    // The receiver is passed as a plain Object, so the invoker itself has to find out at run time
    // whether it implements the interface. That allows the tests to hand it receivers that do not.
    Value invoke(Object& receiver, const InterfaceDesc& d, std::string_view op, const ValueList& args) {
        const OpDesc* found = d.findOp(op);
        EXPECT_NE(found, nullptr) << op;
        return found->invoke(receiver, Args(args));
    }

    // Declared before member, so it is constructed first and destroyed after this fixture's
    // reference to the member is released.
    Runtime runtime;
    std::shared_ptr<AllMember> member = std::make_shared<AllMember>();
};

TEST_F(GeneratedInterfaceTest, DescriptorsListBasesOperationsAndPropertiesInDeclarationOrder) {
    EXPECT_EQ(IFixtureRoot::desc.qualifiedName, "com.kalvo.fixture::IFixtureRoot");  // declared package
    EXPECT_EQ(IFixtureAll::desc.qualifiedName, "kalvo::IFixtureAll");
    ASSERT_EQ(IFixtureAll::desc.bases.size(), 2u);
    EXPECT_EQ(IFixtureAll::desc.bases[0], &IFixtureLeft::desc);
    EXPECT_EQ(IFixtureAll::desc.bases[1], &IFixtureRight::desc);
    // IFixtureRoot is not among the two direct bases, so extends has to follow the chain upwards.
    // The two sides of the diamond do not extend each other.
    EXPECT_TRUE(IFixtureAll::desc.extends(IFixtureRoot::desc));
    EXPECT_FALSE(IFixtureLeft::desc.extends(IFixtureRight::desc));
    // A descriptor lists only the operations its own interface declares: ping and record appear
    // under IFixtureRoot and are not repeated here.
    EXPECT_EQ(opNames(IFixtureAll::desc), (std::vector<std::string_view>{"defaults", "log", "peer", "clear"}));
    EXPECT_EQ(opNames(IFixtureRoot::desc), (std::vector<std::string_view>{"ping", "record"}));

    const OpDesc& log = *IFixtureAll::desc.findOp("log");
    EXPECT_EQ(log.result, "uint");
    ASSERT_EQ(log.params.size(), 2u);
    EXPECT_EQ(log.params[0].type, "text");
    // A required parameter has no default function at all. That differs from an optional one whose
    // function returns null, as createInstance's list parameter does.
    EXPECT_EQ(log.params[0].defaultValue, nullptr);
    EXPECT_TRUE(log.params[1].rest);
    EXPECT_EQ(IFixtureAll::desc.findOp("clear")->result, "-");
    EXPECT_EQ(IFixtureAll::desc.findOp("peer")->params[0].type, "IFixtureLeft");

    struct PropCase {
        const InterfaceDesc* desc;
        std::string_view name, type;
        Access access;
    };
    EXPECT_TRUE(IFixtureRoot::desc.props.empty());
    for (const auto& c : {PropCase{&IFixtureLeft::desc, "label", "text", Access::ReadWrite},
                          PropCase{&IFixtureRight::desc, "secret", "any", Access::WriteOnly},
                          PropCase{&IFixtureAll::desc, "total", "real", Access::ReadOnly}}) {
        ASSERT_EQ(c.desc->props.size(), 1u) << c.name;
        const PropDesc& p = c.desc->props[0];
        EXPECT_EQ(p.name, c.name);
        EXPECT_EQ(p.type, c.type);
        EXPECT_EQ(p.access, c.access) << c.name;
        // An accessor pointer is set exactly when the access kind allows its use. For the
        // write-only secret, get must be null and set must not be, so readers of a descriptor have
        // to look at the access before calling either.
        EXPECT_EQ(p.get != nullptr, c.access != Access::WriteOnly) << c.name;
        EXPECT_EQ(p.set != nullptr, c.access != Access::ReadOnly) << c.name;
    }
}

TEST_F(GeneratedInterfaceTest, RegistriesFindInterfacesBySimpleAndQualifiedName) {
    EXPECT_EQ(fixture::findInterface("IFixtureAll"), &IFixtureAll::desc);
    EXPECT_EQ(fixture::findInterface("com.kalvo.fixture::IFixtureRoot"), &IFixtureRoot::desc);
    // A mere prefix of a registered name finds nothing; lookup needs the whole simple or qualified
    // name.
    EXPECT_EQ(fixture::findInterface("IFixture"), nullptr);
    EXPECT_EQ(fixture::findInterface("IGenericFactory"), nullptr);  // another run's registry

    EXPECT_EQ(findInterface("IGenericFactory"), &IGenericFactory::desc);
    EXPECT_EQ(findInterface("kalvo::IExceptionLogger"), &IExceptionLogger::desc);
    EXPECT_EQ(findInterface("IContextDestroyer"), &IContextDestroyer::desc);
    // Looking each descriptor up by its own qualified name must lead back to the same object,
    // which would also fail if two interfaces shared a name.
    for (const InterfaceDesc* d : allInterfaces()) EXPECT_EQ(findInterface(d->qualifiedName), d);

    EXPECT_EQ(opNames(IGenericFactory::desc), (std::vector<std::string_view>{"registerPrototype", "createInstance"}));
    const OpDesc& create = *IGenericFactory::desc.findOp("createInstance");
    ASSERT_EQ(create.params.size(), 2u);
    EXPECT_EQ(create.params[1].type, "list");
    ASSERT_NE(create.params[1].defaultValue, nullptr);
    EXPECT_TRUE(create.params[1].defaultValue().isNull());
}

TEST_F(GeneratedInterfaceTest, InvokerFillsMissingOptionalArgumentsWithTheDeclaredDefaults) {
    EXPECT_EQ(invoke(*member, IFixtureAll::desc, "defaults", {Value("n")}).asText(), "n");
    expectDefaultsReceived(member->received);

    // The descriptor hands out the same defaults to any other reader.
    const ValueList expected = declaredDefaults();
    const auto params = IFixtureAll::desc.findOp("defaults")->params;
    // Starts at 1 because the name parameter is required and has no default to call.
    for (std::size_t i = 1; i < params.size(); ++i) {
        ASSERT_NE(params[i].defaultValue, nullptr) << params[i].name;
        EXPECT_TRUE(sameValue(params[i].defaultValue(), expected[i])) << params[i].name;
    }

    // Given arguments win over defaults and are converted to the declared types.
    invoke(*member, IFixtureAll::desc, "defaults", {Value("n"), Value("x"), Value::null(), Value(5), Value(7.9)});
    EXPECT_TRUE(member->received[2].isNull());  // an explicit null text stays null
    EXPECT_EQ(member->received[3].asText(), "5");
    EXPECT_EQ(member->received[4].asInt(), 7);
    EXPECT_EQ(member->received[5].asInt(), 16);  // the rest still defaults
}

TEST_F(GeneratedInterfaceTest, InvokerConvertsResultsAndPassesTheRestList) {
    // "m" fills the message parameter and the other two values form the rest list, so the result
    // is 2 and "two" ends up at index 2 of received.
    EXPECT_EQ(invoke(*member, IFixtureAll::desc, "log", {Value("m"), Value(1), Value("two")}).asNumber(), 2);
    ASSERT_EQ(member->received.size(), 3u);
    EXPECT_EQ(member->received[2].asText(), "two");
    EXPECT_EQ(invoke(*member, IFixtureAll::desc, "log", {Value("m")}).asNumber(), 0);

    EXPECT_TRUE(invoke(*member, IFixtureAll::desc, "clear", {}).isUndefined());   // no result
    EXPECT_EQ(invoke(*member, IFixtureLeft::desc, "left", {}).asInt(), 100);      // a constant as default
    EXPECT_EQ(invoke(*member, IFixtureRoot::desc, "ping", {}).asText(), "pong");  // through the virtual base

    auto item = std::make_shared<FixtureRecord>(4);
    EXPECT_EQ(invoke(*member, IFixtureRoot::desc, "record", {Value(item)}).identity(), item.get());
    // The left-out record reaches the member as null, which it answers with a record of id -1.
    EXPECT_EQ(invoke(*member, IFixtureRoot::desc, "record", {}).as<FixtureRecord>()->id, -1);
    // A plain object is not a FixtureRecord and must be refused before the member sees it.
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the message begins with this text.
    EXPECT_EQ(errorOf([&] {
                  invoke(*member, IFixtureRoot::desc, "record", {Value(makeObject())});
              }).rfind("Type Coercion failed", 0),
              0u);
}

TEST_F(GeneratedInterfaceTest, InvokerRejectsWrongArgumentCountsAndReceivers) {
    auto left = std::make_shared<LeftMember>();
    auto plain = makeObject();
    struct Case {
        // A raw pointer, so left and plain above have to stay alive until the loop is done.
        Object* receiver;
        const InterfaceDesc* desc;
        std::string_view op;
        ValueList args;
        std::string error;
    };
    // Too few arguments are reported with the required count, too many with the upper limit. log
    // has a rest list and therefore only a lower bound. A receiver that lacks the interface gets
    // the same message as one that leaves the operation unanswered.
    const std::vector<Case> cases = {
        {member.get(), &IFixtureAll::desc, "defaults", {}, "Argument count mismatch on defaults. Expected 1, got 0."},
        {member.get(),
         &IFixtureRoot::desc,
         "ping",
         {Value(1)},
         "Argument count mismatch on ping. Expected no more than 0, got 1."},
        {member.get(),
         &IFixtureLeft::desc,
         "left",
         {Value(1), Value(2)},
         "Argument count mismatch on left. Expected no more than 1, got 2."},
        {member.get(), &IFixtureAll::desc, "log", {}, "Argument count mismatch on log. Expected 1, got 0."},
        {plain.get(), &IFixtureRoot::desc, "ping", {}, "accessing abstract method ping"},
        {left.get(), &IFixtureRight::desc, "right", {}, "accessing abstract method right"},
        {left.get(), &IFixtureAll::desc, "clear", {}, "accessing abstract method clear"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { invoke(*c.receiver, *c.desc, c.op, c.args); }), c.error) << c.op;
    }
    // The same receiver does answer the interface it implements: 1 + 1 = 2.
    EXPECT_EQ(invoke(*left, IFixtureLeft::desc, "left", {Value(1)}).asInt(), 2);
}

TEST_F(GeneratedInterfaceTest, PropertyAccessorsReachTheReceiver) {
    const PropDesc& label = IFixtureLeft::desc.props[0];
    EXPECT_EQ(label.get(*member).asText(), "initial");
    label.set(*member, Value("changed"));
    EXPECT_EQ(member->label(), "changed");
    EXPECT_EQ(IFixtureAll::desc.props[0].get(*member).asNumber(), 2.5);
    // Here the member implements the interface but leaves secret to the mixin, while the plain
    // object below does not implement its interface at all. Both end in the same kind of message.
    EXPECT_EQ(errorOf([&] { IFixtureRight::desc.props[0].set(*member, Value(1)); }),
              "accessing abstract method secret");
    EXPECT_EQ(errorOf([&] { label.get(*makeObject()); }), "accessing abstract method label");
}

TEST_F(GeneratedInterfaceTest, AbstractClassCarriesTheInterfaceDefaults) {
    // C++ takes default arguments from the static type of the expression. AllMember's overrides
    // declare none, so the calls have to go through interface references to leave arguments out.
    IFixtureAll& all = *member;
    all.defaults(Text("n"));
    expectDefaultsReceived(member->received);
    IFixtureLeft& left = *member;
    EXPECT_EQ(left.left(), 100);
}

TEST_F(GeneratedInterfaceTest, UnbuiltAnswersWithAccessingAbstractMethod) {
    IFixtureAll& all = *member;
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { all.right(); }, "accessing abstract method right"},
        {[&] { LeftMember().label(); }, "accessing abstract method label"},
        {[&] { all.setSecret(Value(1)); }, "accessing abstract method secret"},
        {[&] { all.peer(); }, "accessing abstract method peer"},
    };
    // The lambdas run only here, inside errorOf, so each call's error is caught and compared
    // separately.
    for (const auto& [call, error] : cases) EXPECT_EQ(errorOf(call), error);

    // The core interfaces' mixins say the same.
    struct Factory : Object, IGenericFactory::Unbuilt {};
    Factory factory;
    // createInstance is called with the name alone, so the list comes from the default that the
    // interface declares.
    IGenericFactory& asInterface = factory;
    EXPECT_EQ(errorOf([&] { asInterface.createInstance(Text("Object")); }), "accessing abstract method createInstance");
}

class GeneratedStubTest : public GeneratedInterfaceTest {
protected:
    // Registers the member straight with the proxy, without creating a context. The proxy's
    // initializer has run before this body, although the field is declared below it, and the
    // member already exists from the base fixture.
    GeneratedStubTest() { CallProxy::kalvo_internal::addInterface(*proxy, member, IFixtureAll::desc); }

    std::shared_ptr<CallProxy> proxy = std::make_shared<CallProxy>(nullptr);
};

TEST_F(GeneratedStubTest, StubPassesEveryDeclaredArgumentWithItsDefaults) {
    auto all = proxy->as<IFixtureAll>();
    EXPECT_EQ(all.defaults(Text("n")), "n");
    expectDefaultsReceived(member->received);
    // The stub refers back to the proxy it was made from and does not hold a copy.
    EXPECT_EQ(&all.proxy(), proxy.get());

    const Value rest[] = {Value(1), Value(2), Value(3), Value(4), Value(5), Value(6), Value(7), Value(8), Value(9)};
    EXPECT_EQ(all.log(Text("m"), Args(rest)), 9u);  // more than fit on the stack
    // The message sits at index 0 and the nine rest values follow it, so the last one, 9, is at
    // index 9.
    ASSERT_EQ(member->received.size(), 10u);
    EXPECT_EQ(member->received[9].asInt(), 9);
    // The stub has to pass on the length of the view it is given: two of the nine values arrive,
    // and in the call after it none.
    EXPECT_EQ(all.log(Text("m"), Args(rest).first(2)), 2u);
    EXPECT_EQ(all.log(Text("m")), 0u);
    EXPECT_EQ(member->received.size(), 1u);
}

TEST_F(GeneratedStubTest, StubReachesBaseOperationsAndProperties) {
    auto all = proxy->as<IFixtureAll>();
    EXPECT_EQ(all.ping(), "pong");
    EXPECT_EQ(all.left(), 100);
    EXPECT_EQ(all.total(), 2.5);
    all.setLabel(Text("via stub"));
    EXPECT_EQ(all.label(), "via stub");
    auto item = std::make_shared<FixtureRecord>(9);
    EXPECT_EQ(all.record(item), item);
    // A base's stub dispatches by name too, so it reaches the member registered for IFixtureAll.
    EXPECT_EQ(proxy->as<IFixtureRoot>().ping(), "pong");
    // An error raised by the member comes back through the stub with its message unchanged.
    EXPECT_EQ(errorOf([&] { all.setSecret(Value(1)); }), "accessing abstract method secret");
}

TEST_F(GeneratedStubTest, StubOfAnUnansweredOperationGivesTheEmptyResult) {
    auto empty = std::make_shared<CallProxy>(nullptr);
    auto factory = empty->as<IGenericFactory>();
    // With nobody registered the stub still has to return something of the declared type:
    // undefined for a general value, and a null text for ping.
    EXPECT_TRUE(factory.createInstance(Text("Object")).isUndefined());
    EXPECT_TRUE(empty->as<IFixtureRoot>().ping().isNull());
}

// A factory member answering through the generated stub of a core interface.
class FactoryMember : public Object, public IGenericFactory::Unbuilt {
public:
    Value createInstance(Text name, std::shared_ptr<Array> args) override {
        lastName = name;
        lastArgs = args;
        return Value(Text("made " + name.str()));
    }
    Text lastName;
    // Starts as a real array on purpose: finding nullptr later proves that the call stored the
    // null default, rather than that the field was never touched.
    std::shared_ptr<Array> lastArgs = makeArray();
};

TEST_F(GeneratedStubTest, CoreInterfaceStubForwardsToItsMember) {
    auto factory = std::make_shared<FactoryMember>();
    auto context = std::make_shared<CallProxy>(nullptr);
    CallProxy::kalvo_internal::addInterface(*context, factory, IGenericFactory::desc);
    EXPECT_EQ(context->as<IGenericFactory>().createInstance(Text("Object")).asText(), "made Object");
    EXPECT_EQ(factory->lastName, "Object");
    EXPECT_EQ(factory->lastArgs, nullptr);
    auto args = makeArray({Value(1)});
    context->as<IGenericFactory>().createInstance(Text("P2D"), args);
    // Compares pointers, so the array given to the stub has to reach the member as the same
    // object.
    EXPECT_EQ(factory->lastArgs, args);
}

}  // namespace
}  // namespace kalvo

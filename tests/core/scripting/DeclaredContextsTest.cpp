#include <gtest/gtest.h>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/scripting/ScriptHost.h"
#include "domain/room/RoomContextNames.h"
#include "platform/amf/Zlib.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/context/ContextDeclarationFile.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingNeighbours.h"

namespace kalvo {
namespace {

using testing::CoreTest;

// A member that declaration scripts create by its class name.
class ScriptedMember : public ControllerMediator {
public:
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info(
            {.qualifiedName = "test::ScriptedMember", .base = &Object::classInfoStatic(), .factory = [] {
                 return std::static_pointer_cast<Object>(std::make_shared<ScriptedMember>());
             }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text("Scripted"); }
    void initialize() override {}
    void dispose() override {}
};

class PlainThing : public Object {
public:
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info(
            {.qualifiedName = "test::PlainThing", .base = &Object::classInfoStatic(), .factory = [] {
                 return std::static_pointer_cast<Object>(std::make_shared<PlainThing>());
             }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

std::shared_ptr<ContextDeclaration> declaration(const char* name, const char* base = "") {
    auto d = std::make_shared<ContextDeclaration>();
    d->name = Text(name);
    d->extendedName = Text(base);
    return d;
}

ContextStateRecord& state(ContextDeclaration& d, const char* name) {
    d.states.push_back({Text(name), {}});
    return d.states.back().second;
}

class DeclaredContextsTest : public CoreTest {
protected:
    DeclaredContextsTest() {
        runtime.classes().registerClass(ScriptedMember::classInfoStatic());
        runtime.classes().registerClass(PlainThing::classInfoStatic());
        installScriptHost(manager());
    }
    void attach(const DeclarationFile& file, bool withVersion = true) {
        manager().attachContextDeclarationCache(writeDeclarationFile(file, registered(), withVersion));
    }
    ClassRegistry& registered() {
        registerDeclarationClasses(runtime.classes());
        return runtime.classes();
    }
    static Value script(const char* text) { return Script::parse(text)->tree(); }
};

TEST_F(DeclaredContextsTest, TheFirstDeclarationOfANameWinsAndTheVersionIsRead) {
    DeclarationFile file;
    auto first = declaration("t::A");
    state(*first, "initialized").handlers.push_back({Text("contextComplete"), script("(set \"which\" 1)")});
    auto second = declaration("t::A");
    state(*second, "initialized").handlers.push_back({Text("contextComplete"), script("(set \"which\" 2)")});
    file.declarations = {first, second};
    file.scriptsVersion = Text("-1");
    attach(file);
    EXPECT_EQ(manager().scriptsVersion(), "-1");
    ASSERT_TRUE(Contexts::load("t::A"));
    EXPECT_EQ(Contexts::get("t::A")->facade()->getValue("which").asInt(), 1);
}

TEST_F(DeclaredContextsTest, AQualifiedRoomObjectTypeNamesAContextOfTheFile) {
    DeclarationFile file;
    file.declarations = {declaration("com.kalvo.games::Chess")};
    attach(file);
    manager().createContext(Text("t::ByCode"), Text(), {}, {});
    const std::pair<const char*, const char*> cases[] = {
        {" com.kalvo.games::Chess ", "com.kalvo.games::Chess"},
        {"ChairObject", "com.kalvo.world2::ChairObject"},
        {"com.kalvo.games::Draughts", nullptr},  // declared nowhere
        {"t::ByCode", nullptr},                  // made by code, not declared by the file
        {"::", nullptr},
    };
    for (const auto& [type, expected] : cases) {
        const Text declared = RoomContextNames::objectDeclaration(type);
        if (expected) {
            EXPECT_EQ(declared, expected) << type;
        } else {
            EXPECT_TRUE(declared.isNull()) << type;
        }
    }
}

TEST_F(DeclaredContextsTest, AFileWithoutTheTrailingVersionLeavesItUnknown) {
    DeclarationFile file;
    file.declarations = {declaration("t::A")};
    attach(file, false);
    EXPECT_EQ(manager().scriptsVersion(), "unknown");
}

TEST_F(DeclaredContextsTest, ADamagedFileIsAnError) {
    const std::vector<uint8_t> notZlib{1, 2, 3, 4, 5};
    EXPECT_THROW(manager().attachContextDeclarationCache(notZlib), Error);

    // Values that contain themselves are refused, and freed (the leak check sees the rest).
    std::vector<uint8_t> recordInItself{0x09, 0x03, 0x01, 0x0A, 0x0B, 0x53};
    for (char c : std::string_view("com.kalvo.core.context.ContextDeclaration")) recordInItself.push_back(c);
    recordInItself.push_back(0x0D);
    for (char c : std::string_view("states")) recordInItself.push_back(c);
    recordInItself.insert(recordInItself.end(), {0x0A, 0x02, 0x01});  // states: the record itself
    const std::vector<uint8_t> cyclic[] = {
        {0x09, 0x03, 0x01, 0x09, 0x00},  // a list holding itself
        recordInItself,
    };
    for (const auto& amf : cyclic) {
        try {
            manager().attachContextDeclarationCache(zlibDeflate(amf));
            ADD_FAILURE() << "a value that contains itself was read";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "declaration file holds a value that contains itself");
        }
    }
}

TEST_F(DeclaredContextsTest, ScriptsAddMembersAndRunOwnBeforeBase) {
    DeclarationFile file;
    auto base = declaration("t::Base");
    state(*base, "initialized")
        .handlers.push_back(
            {Text("contextComplete"), script("(set \"order\" (replace (get \"order\") \"own\" \"own,base\"))")});
    auto child = declaration("t::Child", "t::Base");
    state(*child, "initialized")
        .handlers.push_back(
            {Text("contextComplete"), script("(seq (add \"test::ScriptedMember\") (set \"order\" \"own\"))")});
    file.declarations = {base, child};
    attach(file);
    ASSERT_TRUE(Contexts::load("t::Child"));
    auto facade = Contexts::get("t::Child")->facade();
    EXPECT_NE(facade->retrieveMediator(Text("Scripted")), nullptr);
    EXPECT_EQ(facade->getValue("order").asText(), "own,base");
}

TEST_F(DeclaredContextsTest, ADerivedDependencyOverridesTheBaseUnderTheSameKey) {
    facade->createContext(Text("t::DepBase"));
    facade->createContext(Text("t::DepChild"));
    DeclarationFile file;
    auto base = declaration("t::Base");
    state(*base, "initialized").dependencies.push_back({Text("dep"), Text("t::DepBase")});
    auto child = declaration("t::Child", "t::Base");
    state(*child, "initialized").dependencies.push_back({Text("dep"), Text("t::DepChild")});
    file.declarations = {base, child};
    attach(file);
    ASSERT_TRUE(Contexts::load("t::Child"));
    EXPECT_EQ(Contexts::get("t::Child")->facade()->getValue("dep").as<CallProxy>(), Contexts::get("t::DepChild"));
}

// A property manager whose bundle is still loading until the test answers its readers.
class LoadingBundles : public ControllerMediator, public IPropertyManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("PropertyManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IPropertyManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    void ensureBundle(Text) override {
        if (!loaded) throw ItemPendingError(state);
    }
    void arrive() {
        loaded = true;
        auto responders = state->responders;
        for (auto& r : responders) r->result(Value());
    }
    std::shared_ptr<PendingState> state = std::make_shared<PendingState>();
    bool loaded = false;
};

TEST_F(DeclaredContextsTest, AContextWaitsForItsPropertyBundles) {
    auto bundles = std::make_shared<LoadingBundles>();
    facade->createContext(contexts::PropertyManager, Text(), {}, {bundles});
    DeclarationFile file;
    auto d = declaration("t::NeedsBundle");
    state(*d, "initialized").propBundles.push_back(Text("shop"));
    file.declarations = {d};
    attach(file);
    EXPECT_FALSE(Contexts::load("t::NeedsBundle"));
    EXPECT_FALSE(Contexts::has("t::NeedsBundle"));
    bundles->arrive();
    EXPECT_TRUE(Contexts::has("t::NeedsBundle"));
}

// The locale bundles of a state are asked for, along the declarations' chain, as the context
// comes up; it does not wait for them.
TEST_F(DeclaredContextsTest, AContextAsksForItsLocaleBundlesWithoutWaiting) {
    std::vector<std::string> asked;
    manager().setBundleLoader([&](const Text& bundle) { asked.push_back(bundle.str()); });
    DeclarationFile file;
    auto base = declaration("t::Base");
    state(*base, "initialized").bundles.push_back(Text("toolbar"));
    auto chat = declaration("t::Chat", "t::Base");
    state(*chat, "initialized").bundles = {Text("cht"), Text("world")};
    state(*chat, "later").bundles.push_back(Text("shop"));  // another state's: not now
    file.declarations = {base, chat};
    attach(file);
    EXPECT_TRUE(Contexts::load("t::Chat"));
    EXPECT_TRUE(Contexts::has("t::Chat"));
    EXPECT_EQ(asked, (std::vector<std::string>{"toolbar", "cht", "world"}));
    manager().setBundleLoader({});
}

class ScriptHostTest : public DeclaredContextsTest {
protected:
    ScriptHostTest() {
        facade->createContext(Text("t::Scope"));
        scope = Contexts::get("t::Scope")->facade();
    }
    std::shared_ptr<IContextFacade> scope;
};

struct ErrorRecorder : LogTarget {
    std::vector<std::string> lines;
    void logEvent(const platform::LogEntry& e) override {
        lines.push_back(std::string(e.category) + "|" + e.message.str());
    }
};

TEST_F(ScriptHostTest, AFailingChainIsReportedOnceAndRunsNothingFurther) {
    auto errors = std::make_shared<ErrorRecorder>();
    errors->setLevel(LogEventLevel::ERROR);
    Log::instance().addTarget(errors);
    ScriptChain chain{Script::parse("(set \"a\" 1)"), Script::parse("(noSuchCommand 1)"),
                      Script::parse("(set \"b\" 2)")};
    const auto depth = ScriptHost::getInstance().scopeDepth();
    EXPECT_TRUE(ScriptHost::getInstance().interpret(scope, chain).isUndefined());
    EXPECT_EQ(ScriptHost::getInstance().scopeDepth(), depth);
    EXPECT_EQ(scope->getValue("a").asInt(), 1);
    EXPECT_TRUE(scope->getValue("b").isUndefined());
    ASSERT_EQ(errors->lines.size(), 1u);
    EXPECT_EQ(
        errors->lines[0].rfind("com.kalvo.core.scripting.ScriptHost|Error: unknown script command noSuchCommand", 0),
        0u);
}

TEST_F(ScriptHostTest, CommandsRegisterOnceAndReturnValuesToScripts) {
    try {
        ScriptHost::getInstance().registerCommand(
            Text("loadContext"), std::make_shared<FunctionCommand>([](const auto&, Args) { return Value(); }));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "command loadContext already registered in ScriptHost");
    }
    ScriptHost::getInstance().registerCommand(
        Text("twice"), std::make_shared<FunctionCommand>([](const auto&, Args a) { return Value(toInt32(a[0]) * 2); }));
    Value v = ScriptHost::getInstance().interpret(scope, {Script::parse("(twice (twice 3))")});
    EXPECT_EQ(v.asInt(), 12);
    EXPECT_EQ(ScriptHost::getInstance().interpret(scope, {Script::parse("(loadContext \"t::Scope\")")}).asBool(), true);
}

TEST_F(ScriptHostTest, CallRunsAnOperationOfTheScopesOwnContextWithItsArguments) {
    std::vector<std::string> calls;
    scope->registerCommand(Text("addEntry"), std::make_shared<usertest::FnFactory>([&](Args a) {
                               calls.push_back(a.empty() ? "none" : platform::toDisplayText(a[0]).str());
                               return Value(static_cast<int32_t>(a.size()));
                           }));
    Value v = ScriptHost::getInstance().interpret(scope,
                                                  {Script::parse("(seq (call \"addEntry\") (call \"addEntry\" 7 8))")});
    EXPECT_EQ(calls, (std::vector<std::string>{"none", "7"}));
    EXPECT_EQ(v.asInt(), 2);
}

TEST_F(ScriptHostTest, FeatureCommandsSwitchFeatures) {
    auto run = [&](const char* text) { return ScriptHost::getInstance().interpret(scope, {Script::parse(text)}); };
    EXPECT_TRUE(run("(hasFeature \"chat\")").asBool());
    run("(disableFeature \"chat\")");
    EXPECT_FALSE(run("(hasFeature \"chat\")").asBool());
    run("(enableFeature \"chat\")");
    EXPECT_TRUE(run("(if (hasFeature \"chat\") \"on\" \"off\")").asText() == "on");
}

TEST_F(ScriptHostTest, AddComponentRegistersOnlyMembers) {
    Value plain = ScriptHost::getInstance().interpret(scope, {Script::parse("(add \"test::PlainThing\")")});
    EXPECT_TRUE(plain.as<PlainThing>());
    Value member = ScriptHost::getInstance().interpret(scope, {Script::parse("(add \"test::ScriptedMember\")")});
    EXPECT_EQ(scope->retrieveMediator(Text("Scripted")), member.as<IControllerMediator>());
    // Only registered classes can be made from a script.
    EXPECT_TRUE(ScriptHost::getInstance().interpret(scope, {Script::parse("(add \"std::system\")")}).isUndefined());
}

TEST_F(ScriptHostTest, AVerifyErrorIsLoggedTwiceFirstWithItsFaultCode) {
    auto errors = std::make_shared<ErrorRecorder>();
    errors->setLevel(LogEventLevel::ERROR);
    Log::instance().addTarget(errors);
    ScriptHost::getInstance().interpret(scope, {Script::parse("(error \"VerifyError: #1014\")")});
    ASSERT_EQ(errors->lines.size(), 2u);
    EXPECT_NE(errors->lines[0].find("${\"faultCode\":\"client.verify.error\"}"), std::string::npos);
    EXPECT_EQ(errors->lines[1].find("faultCode"), std::string::npos);
}

TEST_F(ScriptHostTest, GetLoggerWritesThroughTheScopesContextLogger) {
    struct Recorder : LogTarget {
        std::vector<std::string> lines;
        void logEvent(const platform::LogEntry& e) override {
            lines.push_back(std::string(e.category) + "|" + e.message.str());
        }
    };
    auto records = std::make_shared<Recorder>();
    records->setLevel(LogEventLevel::DEBUG);
    Log::instance().addTarget(records);
    auto run = [&](const char* text) { return ScriptHost::getInstance().interpret(scope, {Script::parse(text)}); };
    auto logger = run("(getLogger)").as<ScriptLogger>();
    ASSERT_TRUE(logger);
    EXPECT_EQ(logger->logger().category(), "ctx.t--Scope");
    records->lines.clear();
    EXPECT_TRUE(run("(getLogger \"info\" \"door opened\")").as<ScriptLogger>());
    EXPECT_EQ(records->lines, std::vector<std::string>{"ctx.t--Scope|door opened"});
    // An unknown level is the script's error, reported by the host.
    EXPECT_TRUE(run("(getLogger \"loud\" \"x\")").isUndefined());
    Log::instance().removeTarget(*records);
}

TEST_F(ScriptHostTest, ResReadsTheLocaleTextOfTheClientsBundles) {
    auto texts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("doors"));
    texts->set(Text("enter"), Value(Text("Come in")));
    ResourceManager::getInstance().addResourceBundle(texts);
    auto run = [&](const char* text) { return ScriptHost::getInstance().interpret(scope, {Script::parse(text)}); };
    EXPECT_EQ(run("(res \"doors\" \"enter\")").asText(), "Come in");
    EXPECT_TRUE(run("(res \"doors\" \"leave\")").isUndefined());
}

TEST(ScriptTest, TextFormRoundTrips) {
    Runtime rt;
    auto s = Script::parse("(seq (if (not false) \"yes\" 2.5) ; a comment\n (quote (1 null)))");
    auto again = Script::parse(s->toString().view());
    EXPECT_EQ(again->toString(), s->toString());
    EXPECT_THROW(Script::parse("(seq"), Error);
    EXPECT_THROW(Script::parse("(a))"), Error);
    std::string deep(100, '(');
    EXPECT_THROW(Script::parse(deep), Error);
}

}  // namespace
}  // namespace kalvo

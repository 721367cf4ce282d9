/*
 * Follows a module from the request to the contexts that wait for it. loadModule() only queues
 * work, and the event loop later asks ModuleCatalog for the module by file name, so the tests
 * check the state before and after running the loop. Contexts name their modules in a declaration
 * file and come up once these are loaded. The other cases cover a module that cannot be had and a
 * manager destroyed while a load is still queued.
 */
#include <gtest/gtest.h>

#include "core/module/KalvoModuleManager.h"
#include "core/scripting/ScriptHost.h"
#include "platform/loop/EventLoop.h"
#include "runtime/context/ContextDeclarationFile.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

class ModuleMember : public ControllerMediator {
public:
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info(
            {.qualifiedName = "test.chat::ChatMediator", .base = &Object::classInfoStatic(), .factory = [] {
                 return std::static_pointer_cast<Object>(std::make_shared<ModuleMember>());
             }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // This is the name under which the facade's retrieveMediator() finds the object, once a
    // context script has added it by its class name.
    Text getMediatorName() const override { return Text("Chat"); }
    void initialize() override {}
    void dispose() override {}
};

class ModuleManagerTest : public testing::CoreTest {
protected:
    // The script host is needed for the contexts' "(add ...)" handlers, and attaching connects
    // module loading to the context manager. The catalog entry counts its runs in made, which
    // shows how often a module was really built.
    ModuleManagerTest() {
        installScriptHost(manager());
        modules().attachTo(manager());
        ModuleCatalog::instance().add(Text("chat.swf"), [this] {
            ++made;
            return std::make_shared<ClassListModule>(std::vector<const ClassInfo*>{&ModuleMember::classInfoStatic()});
        });
    }
    KalvoModuleManager& modules() { return KalvoModuleManager::getInstance(); }
    // The condition is never true, so the loop runs until the limit of 50 is used up. It serves
    // cases that end in a failure or in nothing at all, where there is no success to wait for.
    void drain() {
        loop().runUntil([] { return false; }, 50);
    }
    platform::EventLoop& loop() { return platform::EventLoop::of(runtime); }
    int made = 0;
};

TEST_F(ModuleManagerTest, ContextsThatNeedOneModuleShareOneLoad) {
    DeclarationFile file;
    for (const char* name : {"t::ChatA", "t::ChatB"}) {
        auto d = std::make_shared<ContextDeclaration>();
        d->name = Text(name);
        // A context gives the module name without its ending; "chat" is served by the catalog
        // entry "chat.swf".
        d->modules = {Text("chat")};
        d->states.push_back({Text("initialized"), {}});
        // The script names a class that only the module brings, so the context can complete only
        // after the module has loaded.
        d->states.back().second.handlers.push_back(
            {Text("contextComplete"), Script::parse("(add \"test.chat::ChatMediator\")")->tree()});
        file.declarations.push_back(d);
    }
    registerDeclarationClasses(runtime.classes());
    manager().attachContextDeclarationCache(writeDeclarationFile(file, runtime.classes()));
    // load() returns false because the context is not up yet; the request itself stays active and
    // is finished by the loop below.
    EXPECT_FALSE(Contexts::load("t::ChatA"));
    EXPECT_FALSE(Contexts::load("t::ChatB"));
    EXPECT_FALSE(modules().getModuleStatus("chat.swf"));
    loop().runUntil([] { return Contexts::has("t::ChatA") && Contexts::has("t::ChatB"); }, 2000);
    // Both contexts were waiting for chat.swf, yet its factory ran once.
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(modules().getModuleStatus("chat.swf"));
    EXPECT_NE(Contexts::get("t::ChatB")->facade()->retrieveMediator(Text("Chat")), nullptr);
}

TEST_F(ModuleManagerTest, StatusCallbacksAndRevisions) {
    EXPECT_FALSE(modules().getModuleStatus("never.swf"));
    modules().addBuiltinModule(Text("builtin"), std::make_shared<ClassListModule>(std::vector<const ClassInfo*>{}));
    EXPECT_TRUE(modules().getModuleStatus("builtin"));
    int first = 0, second = 0;
    modules().loadModule(Text("chat.swf"), [&] { ++first; });
    modules().loadModule(Text("chat.swf"), [&] { ++second; });
    // "Known" does not mean loaded: the first request has only been queued, so its own callback is
    // still at 0 while the second has already run.
    EXPECT_EQ(second, 1);  // a known module calls back at once
    EXPECT_EQ(first, 0);
    loop().runUntil([&] { return first == 1; }, 2000);
    EXPECT_EQ(first, 1);
    modules().loadModule(Text("other.swf"));
    const auto revisions = modules().getModuleRevisionCollection();
    // The four entries are builtin, chat.swf (asked for twice, listed once), other.swf and the
    // closing kalvovm-lib. Asking for the status of never.swf did not register it.
    ASSERT_EQ(revisions.size(), 4u);
    EXPECT_EQ(revisions[0], "builtin : 0");
    EXPECT_EQ(revisions[3], "kalvovm-lib : 0");
}

TEST_F(ModuleManagerTest, ModulesAreFetchedFromTheirLocation) {
    modules().setLocator([](const Text& name) { return Text("https://cdn.example/client/1234/" + name.str()); });
    modules().loadModule(Text("chat.swf"));
    // The locator is applied as soon as the load is requested, so the address can be read without
    // running the loop.
    EXPECT_EQ(modules().module("chat.swf")->url(), "https://cdn.example/client/1234/chat.swf");
}

// A module that cannot be had fails its waits, and the contexts that need it fail to whoever
// resolves them; the module is forgotten, so a later need asks for it once more and may get it.
TEST_F(ModuleManagerTest, AModuleThisClientDoesNotCarryFailsItsContextsAndIsAskedForAgain) {
    // loadModule() returns a function that takes a callback; the callback gets true or false when
    // the load is settled.
    auto wait = modules().loadModule(Text("missing.swf"));
    std::vector<bool> reported;
    wait([&](bool loaded) { reported.push_back(loaded); });
    drain();
    // One report of false, not silence and not a repeat.
    EXPECT_EQ(reported, std::vector<bool>{false});
    EXPECT_FALSE(modules().getModuleStatus("missing.swf"));
    EXPECT_EQ(modules().module("missing.swf"), nullptr);

    DeclarationFile file;
    auto d = std::make_shared<ContextDeclaration>();
    d->name = Text("t::Late");
    d->modules = {Text("late")};
    d->states.push_back({Text("initialized"), {}});
    d->states.back().second.handlers.push_back(
        {Text("contextComplete"), Script::parse("(add \"test.chat::ChatMediator\")")->tree()});
    file.declarations.push_back(d);
    registerDeclarationClasses(runtime.classes());
    manager().attachContextDeclarationCache(writeDeclarationFile(file, runtime.classes()));
    std::vector<std::string> heard;
    auto resolve = [&] {
        Contexts::resolve(
            {Text("t::Late")}, [&](const std::vector<Value>&) { heard.push_back("resolved"); },
            [&](const std::vector<Text>& failed) {
                // Failed contexts come back by name in one list, so each name gets its own entry
                // here.
                for (const auto& name : failed) heard.push_back("failed " + name.str());
            });
    };
    resolve();
    resolve();  // a second caller while the first waits
    drain();
    // Each of the two callers gets its own failure, although both waited for the same context.
    EXPECT_EQ(heard, (std::vector<std::string>{"failed t::Late", "failed t::Late"}));
    EXPECT_FALSE(Contexts::has("t::Late"));

    // Once the module can be had, the next attempt brings the context up.
    ModuleCatalog::instance().add(Text("late.swf"), [] {
        return std::make_shared<ClassListModule>(std::vector<const ClassInfo*>{&ModuleMember::classInfoStatic()});
    });
    // Must be emptied first, or the loop condition below would be true at once because of the two
    // old failures.
    heard.clear();
    resolve();
    loop().runUntil([&] { return !heard.empty(); }, 2000);
    EXPECT_EQ(heard, std::vector<std::string>{"resolved"});
    EXPECT_TRUE(Contexts::has("t::Late"));
}

// The module manager made by the test, so that it can go before the context manager.
class ModuleOwnerTest : public testing::CoreTest {};

TEST_F(ModuleOwnerTest, CallbacksAfterTheModuleManagerIsGoneDoNothing) {
    int made = 0;
    ModuleCatalog::instance().add(Text("chat.swf"), [&] {
        ++made;
        return std::make_shared<ClassListModule>(std::vector<const ClassInfo*>{});
    });
    // Made directly and not through getInstance(), so the test holds the owning pointer and
    // reset() can destroy the manager.
    auto modules = std::make_shared<KalvoModuleManager>();
    modules->attachTo(manager());
    auto wait = modules->loadModule(Text("chat.swf"));  // its turn comes on a later turn of the loop
    // Holding the queue keeps the queued load alive after the manager is gone. That is the hard
    // case: the job can still get its turn and must notice that its manager no longer exists.
    const auto queue = modules->queue();                // someone else still holds the queue
    modules.reset();
    bool done = false;
    wait([&](bool) { done = true; });
    // The context manager still has the loader that attachTo() gave it. With the module manager
    // gone, it answers "not ready" and its load() never calls back.
    EXPECT_FALSE(manager().moduleLoader().ready(Text("chat.swf")));
    manager().moduleLoader().load(Text("chat.swf"))([&](bool) { done = true; });
    // Gives the queued job time to run; without this, the two checks below would pass without
    // testing anything.
    platform::EventLoop::of(runtime).runUntil([] { return false; }, 50);
    EXPECT_FALSE(done);
    EXPECT_EQ(made, 0);
}

}  // namespace
}  // namespace kalvo

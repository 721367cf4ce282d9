#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/loader/LoaderSettings.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/DomainTypeBridges.h"
#include "domain/WorldServices.gen.h"
#include "domain/content/IllegalOperationError.h"
#include "domain/room/Geometry.gen.h"
#include "module/world2/objects/PartDisplays.h"
#include "module/world2/objects/World2ObjectImpl.h"
#include "module/world2/objects/World2PartImpl.h"
#include "module/world2/objects/controller/World2ObjectMediator.h"
#include "module/world2/objects/resources/WorldGameObjectResourceResolverMediator.h"
#include "module/world2/objects/view/World2PartSprite.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/net/HttpClient.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Coerce.h"
#include "platform/value/XmlDocument.h"
#include "runtime/context/Context.h"
#include "runtime/context/ContextDeclaration.h"
#include "runtime/context/ContextLoader.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/proxy/ObjectPoolManager.h"
#include "support/client/CoreTest.h"
#include "support/world/GameFiles.h"
#include "support/world/TestWorld.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo {
namespace {

using testing::GameFiles;
using testing::RepositoryService;
using testing::TestWorld;

constexpr const char* kHost = "s1.kalvo.test";
constexpr const char* kCache = contexts::ManageabaleResourceCache.data();
constexpr const char* kCacheReady = "com.kalvo.test::CacheReady";

// The manageable-resource cache: answers at once what it holds, else throws its pending-data
// error until the test delivers or fails the resource.
class CacheStandIn : public testing::LambdaMediator, public IManageableResourceCacheManager::Unbuilt {
public:
    CacheStandIn() : LambdaMediator(Text("Cache"), {&IManageableResourceCacheManager::desc}) {}
    std::shared_ptr<IClientManageableResource> getResource(std::shared_ptr<IClientManageableResource> resource,
                                                           std::shared_ptr<ClassObject> cls,
                                                           std::shared_ptr<PrimeType> prime) override {
        // Logged before the outcome is known, so requests that end in a pending error count too. A
        // resource of another type would be logged as null, and the tests read these entries
        // without a null check.
        asked.push_back(std::dynamic_pointer_cast<GenericManageableResource>(resource));
        classes.emplace_back(cls->describedClass().qualifiedName());
        primes.push_back(prime->val().str());
        if (held) return held;
        // One state serves all requests made until the next answer, so callers that ask meanwhile
        // end up on the same responder list.
        if (!pending) pending = std::make_shared<PendingState>();
        throw ItemPendingError(pending);
    }
    void deliver(std::shared_ptr<GameObjectResource> resource) {
        // Set before the responders run, so one that asks again from inside its callback is
        // answered at once instead of being put on a new wait.
        held = resource;
        answer([&](IResponder& r) {
            r.result(Value(std::make_shared<platform::ResultEvent>(Value(held), nullptr, nullptr)));
        });
    }
    // Leaves held as it is: with nothing held, the next getResource starts a fresh wait rather
    // than repeating this fault.
    void fail() {
        answer([](IResponder& r) {
            r.fault(Value(std::make_shared<FaultEvent>(std::make_shared<Fault>(Text("resource.loadError"), Text("x")),
                                                       nullptr, nullptr)));
        });
    }
    // These three lists grow in step, one entry per request, so the same index in each describes
    // the same call. They outlive a deleted context, which is why a second resolver's request is
    // found at index 1.
    std::vector<std::shared_ptr<GenericManageableResource>> asked;
    std::vector<std::string> classes;
    std::vector<std::string> primes;
    std::shared_ptr<GameObjectResource> held;

private:
    void answer(const std::function<void(IResponder&)>& fn) {
        // Taking the state out first leaves pending null, so a request made by a responder gets a
        // new state and not the one being answered. With nobody waiting, the answer does nothing.
        auto state = std::move(pending);
        if (state)
            for (const auto& r : std::vector(state->responders)) fn(*r);
    }
    std::shared_ptr<PendingState> pending;
};

// Notes showing and hiding of the loading indicator in a single list, so a test can check their
// order and that each comes once, for example "show world game object config" followed by the
// matching hide.
class GuiStandIn : public testing::LambdaMediator, public IGuiManager::Unbuilt {
public:
    GuiStandIn() : LambdaMediator(Text("Gui"), {&IGuiManager::desc}) {}
    void showModuleLoader(Text reason) override { calls.push_back("show " + reason.str()); }
    void hideModuleLoader(Text reason) override { calls.push_back("hide " + reason.str()); }
    std::vector<std::string> calls;
};

// What the responders of pending-data errors received, in order: "name: value" for a result
// (the value's text form) and "name: code text" for a fault.
struct Answers {
    std::vector<std::string> got;
    // The callbacks keep a pointer to this object, so it must stay alive and in place for as long
    // as an error may still answer them.
    std::shared_ptr<IResponder> responder(const std::string& name) {
        return makeResponder(
            [this, name](const Value& v) {
                // A value that is not the expected event is noted as "?" instead of being
                // dereferenced, so a wrong payload fails the comparison and not the whole run.
                auto event = v.as<platform::ResultEvent>();
                got.push_back(name + ": " + (event ? describe(event->result) : std::string("?")));
            },
            [this, name](const Value& v) {
                auto event = v.as<FaultEvent>();
                got.push_back(
                    name + ": " +
                    (event ? event->fault->faultCode.str() + " " + event->fault->faultString.str() : std::string("?")));
            });
    }
    static std::string describe(const Value& v) {
        // Tested before the general object cases, so that a class is described by its qualified
        // name and not as "object".
        if (auto cls = v.as<ClassObject>()) return std::string(cls->describedClass().qualifiedName());
        // The game's attributes are recognised by their title: the ones built by the fixture come
        // out as "Four in a row". Objects without a title become plain "object", which the
        // configuration test has to look into further.
        if (auto object = v.asObject(); object && object->has("title"))
            return toDisplayText(object->get("title")).str();
        if (v.isObject()) return "object";
        return toDisplayText(v).str();
    }
};

// Two client classes that a game's library may name.
const ClassInfo& boardClass() {
    // A function-local static gives one descriptor for the whole run, so the class can be
    // registered again by each test's fixture and identified by its address.
    static const ClassInfo info({.qualifiedName = GameFiles::board, .base = &Object::classInfoStatic()});
    return info;
}
const ClassInfo& stoneClass() {
    static const ClassInfo info({.qualifiedName = GameFiles::stone, .base = &Object::classInfoStatic()});
    return info;
}
// Registered with the client but absent from the library's list. It proves that being known to the
// client is not enough; GameFiles::unbuilt is the opposite case, listed but not registered.
const ClassInfo& unlistedClass() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.games.fourwins::Cheat", .base = &Object::classInfoStatic()});
    return info;
}

// A base class and not a fixture member, because bases are built in the order listed and destroyed
// in reverse. Named ahead of CoreTest, it exists before the client's runtime and goes after it; a
// member would be destroyed too early.
struct WorldFirst {
    TestWorld world;  // outlives the client's runtime
};

// A game object in its context, whose one part adopts its loaded picture, and a resolver that
// the test adds; the game's files are in the test world's repository.
class ResourceResolversTest : public WorldFirst, public testing::CoreTest {
protected:
    // The comma expression adds the listener for the host first and then yields the world itself,
    // so the listener is there before the repository is built on it.
    ResourceResolversTest() : repository((world.addListener(kHost), world), kHost) {
        EventLoop::install(runtime, loop);
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        world.connect(HttpClient::of(runtime));
        World2PartSprite::registerMakers(PartDisplays::getInstance());
        LoaderSettings::get().contentDomain = std::make_shared<ApplicationDomain>();
        GameFiles::put(repository);
        repository.putPicture("resource:/Games/fourwins/board.png", 4, 4, 0x3366CC);
        // GameFiles::unbuilt is left out on purpose of this list, so a library can name a class
        // that the client lacks.
        for (const ClassInfo* cls : {&boardClass(), &stoneClass(), &unlistedClass()})
            Runtime::current().classes().registerClass(*cls);
        // The indicator's context is made for each test, while the cache's is left to withCache,
        // since one test needs it not to be running yet.
        facade->createContext(contexts::GuiManager, Text(), {}, {gui});

        object = std::make_shared<World2ObjectImpl>();
        object->setUid(Text("O1"));
        object->setPosition(at(0, 0));
        auto properties = makeObject();
        // This id, not the uid "O1", is what the resolvers ask the cache for and put into their
        // messages. It also differs in spelling from the "fourwins" identifier of the resource
        // that comes back.
        properties->set(Text("id"), Value(Text("FourWins")));
        object->setProperties(properties);
        part = std::make_shared<World2PartImpl>();
        part->setOffset(at(0, 0));
        // Loading a library depends on this flag: with it cleared, asking for a class fails for
        // want of an application domain.
        part->setAdoptIntoObjectContext(true);
        part->setResource(stored("resource:/Games/fourwins/board.png"));
        object->setChildren(
            std::make_shared<ArrayCollection>(ValueList{Value(std::static_pointer_cast<Object>(part))}));
    }
    ~ResourceResolversTest() override {
        // The condition never holds, so the loop runs up to its limit and lets leftover work
        // finish while the fixture's members still exist. Responders hold a pointer to answers,
        // which would be gone once this body has ended.
        loop->runUntil([] { return false; }, 50);
    }

    static std::shared_ptr<P2D> at(double x, double y) {
        auto p = std::make_shared<P2D>();
        p->setX(x);
        p->setY(y);
        return p;
    }
    std::shared_ptr<ResourceRefImpl> stored(const std::string& uri) {
        auto ref = std::make_shared<ResourceRefImpl>(Text(uri));
        ref->setPublicUrl(Text(repository.publicUrlOf(uri)));
        ref->setHasContent(true);
        return ref;
    }
    // The resource the server primes for the game.
    std::shared_ptr<GameObjectResource> game(const std::string& config,
                                             const std::string& library = GameFiles::classLibrary) {
        auto resource = std::make_shared<GameObjectResource>();
        resource->setIdentifier(Text("fourwins"));
        auto attributes = makeObject();
        attributes->set(Text("title"), Value(Text("Four in a row")));
        resource->setAttributes(attributes);
        // An empty name leaves the reference unset, which stands for a game without a
        // configuration; the library below is treated alike.
        if (!config.empty()) resource->setConfig(stored(config));
        if (!library.empty()) resource->setClassLibrary(stored(library));
        return resource;
    }
    void withCache() { facade->createContext(Text(kCache), Text(), {}, {cache}); }
    // The object context with its view and the resolver; the part's picture is loaded.
    template <class Resolver = WorldGameObjectResourceResolverMediator>
    std::shared_ptr<Resolver> open() {
        auto resolver = std::make_shared<Resolver>();
        context = facade->createContext(Text("com.kalvo.world.room1-3100::C1_O1"), Text(),
                                        {std::dynamic_pointer_cast<IProxy>(object)},
                                        {std::make_shared<World2ObjectMediator>(), resolver});
        auto display = std::dynamic_pointer_cast<World2PartSprite>(part->viewComponent());
        // Waits for the part's picture, so later steps do not run against a half-loaded view. If
        // the sprite or its loader is missing, the wait runs out and the test is marked failed. An
        // EXPECT is used because an ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(wait([&] { return display && display->loader() && display->loader()->content(); }));
        return resolver;
    }
    // Localized first, as every game does.
    std::shared_ptr<WorldGameObjectResourceResolverMediator> localized(const std::string& config) {
        withCache();
        // Must come before getResources below: with nothing held, that call would throw a pending
        // error out of this helper.
        cache->held = game(config);
        auto resolver = open();
        // The result is dropped, as the call matters for its effect: the resolver now has the
        // resource that getConfig and getDefinitionByName insist on.
        resolver->getResources();
        return resolver;
    }
    // Calls fn, which must throw a pending-data error, and adds a responder named name to it.
    template <class Fn>
    ItemPendingError pendingOf(Fn fn, const std::string& name) {
        try {
            fn();
        } catch (const ItemPendingError& pending) {
            // The caught error is const, so a second handle on the same state takes the responder.
            // The answer therefore reaches it whichever handle is used.
            ItemPendingError(pending.state()).addResponder(answers.responder(name));
            return pending;
        }
        ADD_FAILURE() << name << " did not wait";
        // Reached only after the failure above is recorded; the function still has to return some
        // error, and takes one from the pool.
        return ObjectPoolManager::getItemPendingError();
    }
    template <class Fn>
    static std::string failureOf(Fn fn) {
        // Adds no responder, so using it on a call that is still pending leaves the noted answers
        // untouched. The two specific errors are caught ahead of std::exception, so each keeps its
        // own form of text.
        try {
            fn();
        } catch (const ItemPendingError&) {
            return "pending";
        } catch (const IllegalOperationError& e) {
            return std::string("illegal operation: ") + e.what();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no failure";
    }
    // Returns whether the condition came true within the limit, so callers assert on it before
    // reading what they waited for.
    bool wait(const std::function<bool()>& until) { return loop->runUntil(until, 10000); }
    // The game's files asked of the repository (the part's picture left out).
    std::vector<std::string> gameRequests() const {
        // The picture is fetched whenever a context opens, so counting it would hide whether a
        // configuration or library was requested.
        std::vector<std::string> names;
        for (const auto& name : repository.fileRequests())
            if (name.find(".png") == std::string::npos) names.push_back(name);
        return names;
    }

    // Runs on a manual clock, so the limits given to runUntil are not tied to real time.
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 11);
    RepositoryService repository;
    std::shared_ptr<CacheStandIn> cache = std::make_shared<CacheStandIn>();
    std::shared_ptr<GuiStandIn> gui = std::make_shared<GuiStandIn>();
    std::shared_ptr<World2ObjectImpl> object;
    std::shared_ptr<World2PartImpl> part;
    std::shared_ptr<IContextFacade> context;
    Answers answers;
};

TEST_F(ResourceResolversTest, TheResourceIsAskedForByTheObjectsIdWithTheLocalesGiven) {
    withCache();
    cache->held = game(GameFiles::jsonConfig);
    auto generic = open<WorldGenericResourceResolveMediator>();
    // Called without locales, which the cache should see as an empty attribute object and not as
    // null.
    auto attributes = generic->getResources();
    ASSERT_EQ(cache->asked.size(), 1u);
    EXPECT_EQ(cache->asked[0]->identifier(), "FourWins");
    ASSERT_TRUE(cache->asked[0]->attributes());
    EXPECT_TRUE(cache->asked[0]->attributes()->members().empty()) << "no map: an empty one";
    EXPECT_EQ(cache->classes[0], "com.kalvo.domain::GenericManageableResource");
    EXPECT_EQ(cache->primes[0], "LOCALIZED");
    EXPECT_EQ(Answers::describe(Value(attributes)), "Four in a row");
    EXPECT_TRUE(generic->resources().as<GameObjectResource>());
    // Frees the context name, which the second open uses again for the other kind of resolver.
    facade->deleteContext(context->getContext());

    auto resolver = open();
    auto locales = makeObject();
    locales->set(Text("locale"), Value(Text("de_DE")));
    resolver->getResources(locales);
    // Compares addresses: the caller's own object must reach the cache, not a copy with equal
    // content.
    EXPECT_EQ(cache->asked[1]->attributes().get(), locales.get());
    EXPECT_EQ(cache->classes[1], "com.kalvo.domain::GameObjectResource");
    EXPECT_EQ(cache->primes[1], "LOCALIZED_AND_RESOLVED");
}

TEST_F(ResourceResolversTest, CallersWaitingForTheCacheContextAreAnsweredInOrderWithTheLastRequest) {
    // The cache context is declared but starts only once its dependency is there.
    auto declaration = std::make_shared<ContextDeclaration>();
    declaration->name = Text(kCache);
    // The "initialized" state waits for the context named by kCacheReady, so the cache context
    // stays unstarted until that one is defined further down.
    declaration->states.push_back({Text("initialized"), ContextStateRecord{{{Text("ready"), Text(kCacheReady)}}}});
    facade->getContextManager().addContextDefinition(std::make_shared<Context>(Text(kCache), Text(), declaration));
    // The dependency's definition comes later, as a loaded module's does: its loader waits for it.
    facade->getContextManager().setDefinitionSource([](ContextLoader&) {});
    auto resolver = open<WorldGenericResourceResolveMediator>();
    ASSERT_FALSE(Contexts::has(kCache));
    Contexts::get(kCache)->facade()->registerMediator(cache);

    auto first = pendingOf([&] { resolver->getResources(); }, "first");
    EXPECT_EQ(first.message(), "locale resources for FourWins are pending.");
    auto locales = makeObject();
    locales->set(Text("locale"), Value(Text("fr_FR")));
    auto second = pendingOf([&] { resolver->getResources(locales); }, "second");
    EXPECT_TRUE(first.sameAs(second)) << "one error for every waiting caller";
    // Both calls stopped at the missing context, so the cache has seen neither.
    EXPECT_TRUE(cache->asked.empty());

    // Held before the dependency arrives, so the repeated request is answered directly and does
    // not turn into a second wait.
    cache->held = game(GameFiles::jsonConfig);
    facade->getContextManager().addContextDefinition(std::make_shared<Context>(Text(kCacheReady), Text(), nullptr));
    ASSERT_TRUE(wait([&] { return !answers.got.empty(); }));
    ASSERT_EQ(cache->asked.size(), 1u);
    // Two callers led to one request, and it carries the fr_FR object of the second; the first
    // caller's lack of locales is dropped, though both get the answer.
    EXPECT_EQ(cache->asked[0]->attributes().get(), locales.get()) << "the last request is repeated";
    EXPECT_EQ(answers.got, (std::vector<std::string>{"first: Four in a row", "second: Four in a row"}));
    // The handle still refers to the shared state, so it shows the reset: no responders and the
    // default message. A handle kept past its answer no longer describes the original wait.
    EXPECT_TRUE(first.responders().empty()) << "back in the pool";
    EXPECT_EQ(first.message(), "data pending");
}

TEST_F(ResourceResolversTest, WhileTheCachePrimesCallersShareOneErrorAndGetItsResultOrFaultZero) {
    withCache();
    auto resolver = open<WorldGenericResourceResolveMediator>();
    auto first = pendingOf([&] { resolver->getResources(); }, "first");
    auto second = pendingOf([&] { resolver->getResources(); }, "second");
    EXPECT_TRUE(first.sameAs(second));
    // Answers within the call, so no loop run is needed before the notes are compared.
    cache->deliver(game(GameFiles::jsonConfig));
    EXPECT_EQ(answers.got, (std::vector<std::string>{"first: Four in a row", "second: Four in a row"}));
    // The delivered resource goes to the waiting callers but is not kept by the resolver; the
    // getResources call on the next line fetches it from the cache, which now holds it.
    EXPECT_FALSE(resolver->resources().isObject()) << "the callers retry";
    EXPECT_EQ(Answers::describe(Value(resolver->getResources())), "Four in a row");

    answers.got.clear();
    cache->held.reset();
    object->properties()->set(Text("id"), Value(Text("Lost")));
    facade->deleteContext(context->getContext());
    resolver = open<WorldGenericResourceResolveMediator>();
    pendingOf([&] { resolver->getResources(); }, "third");
    cache->fail();
    // The cache's own code and text, "resource.loadError" and "x", do not get through: the
    // resolver replaces them with code 0 and a message naming the object's id.
    EXPECT_EQ(answers.got,
              std::vector<std::string>{"third: 0 manage able resource manager could not prime resource for: Lost"});
}

TEST_F(ResourceResolversTest, LibraryAndConfigurationNeedTheLocalizedResourceFirst) {
    withCache();
    // getResources is deliberately not called, so both requests below must be refused at once,
    // without a wait or a file request.
    auto resolver = open();
    const std::string refused = "illegal operation: load locales before trying to get class definitions";
    EXPECT_EQ(failureOf([&] { resolver->getDefinitionByName(Text(GameFiles::board)); }), refused);
    EXPECT_EQ(failureOf([&] { resolver->getConfig(); }), refused);
    EXPECT_TRUE(gameRequests().empty());
}

TEST_F(ResourceResolversTest, ConfigurationsAreXmlByTheirFirstCharacterAndJsonOtherwise) {
    // In the three error rows the waiting caller gets a fault, yet later calls return an empty
    // object and do not throw. A file that cannot be loaded behaves differently: there, later
    // calls fail with "config missing".
    struct Row {
        const char* config;
        const char* answer;  // what the waiting caller gets
        const char* later;   // what getConfig gives afterwards
    } rows[] = {
        {GameFiles::xmlConfig, "game: xml", "xml"},
        {GameFiles::jsonConfig, "game: json 7 red", "json 7 red"},
        {GameFiles::blankXmlConfig, "game: config.error config for item FourWins error", "object"},
        {GameFiles::malformedJsonConfig, "game: config.error config for item FourWins error", "object"},
        {GameFiles::malformedXmlConfig, "game: config.error config for item FourWins error", "object"},
    };
    // Reduces a configuration to a short text: columns 7 with a first colour of red gives "json 7
    // red", and "object" here means one with no members. Anything unexpected becomes "?" or "other
    // xml", which matches no row.
    auto describe = [](const Value& config) -> std::string {
        if (auto xml = config.as<XmlDocument>()) return xml->text().str() == GameFiles::xmlText() ? "xml" : "other xml";
        auto object = config.asObject();
        if (object && object->has("columns"))
            return "json " + toDisplayText(object->get("columns")).str() + " " +
                   toDisplayText(object->get("colours").as<Array>()->items().at(0)).str();
        return object && object->members().empty() ? "object" : "?";
    };
    for (const auto& row : rows) {
        answers.got.clear();
        cache = std::make_shared<CacheStandIn>();
        auto resolver = localized(row.config);
        auto pending = pendingOf([&] { resolver->getConfig(); }, "game");
        EXPECT_EQ(pending.message(), "game config is pending") << row.config;
        // A second request during the load waits as well. It adds no responder, so a single answer
        // is expected.
        EXPECT_EQ(failureOf([&] { resolver->getConfig(); }), "pending") << row.config;
        ASSERT_TRUE(wait([&] { return !answers.got.empty(); })) << row.config;
        std::string got = answers.got[0];
        // The noted text says only "object" for a configuration, so it is replaced by a closer
        // look at the loaded one. Faults begin with "game: config.error" and pass through
        // unchanged.
        if (got.rfind("game: object", 0) == 0 || got.rfind("game: ?", 0) == 0)
            got = "game: " + describe(resolver->getConfig());
        EXPECT_EQ(got, row.answer) << row.config;
        EXPECT_EQ(describe(resolver->getConfig()), row.later) << row.config;
        facade->deleteContext(context->getContext());
        facade->deleteContext(Text(kCache));
    }
    // Five rows give five requests, though getConfig runs three or four times in each, so neither
    // a finished nor an unreadable configuration is fetched again.
    EXPECT_EQ(gameRequests().size(), std::size(rows)) << "each configuration loaded once";
}

TEST_F(ResourceResolversTest, AConfigurationLoadsOnceWithTheIndicatorAndAFailureIsFinal) {
    auto resolver = localized(GameFiles::jsonConfig);
    pendingOf([&] { resolver->getConfig(); }, "game");
    EXPECT_EQ(gui->calls, std::vector<std::string>{"show world game object config"});
    ASSERT_TRUE(wait([&] { return !answers.got.empty(); }));
    EXPECT_EQ(gui->calls, (std::vector<std::string>{"show world game object config", "hide world game object config"}));
    facade->deleteContext(context->getContext());
    facade->deleteContext(Text(kCache));

    answers.got.clear();
    repository.putFailing("resource:/Games/fourwins/missing.json");
    cache = std::make_shared<CacheStandIn>();
    resolver = localized("resource:/Games/fourwins/missing.json");
    pendingOf([&] { resolver->getConfig(); }, "game");
    ASSERT_TRUE(wait([&] { return !answers.got.empty(); }));
    EXPECT_EQ(answers.got, std::vector<std::string>{"game: config.error config for item FourWins error"});
    // The second call fails at once instead of waiting, so the failed load is remembered. The
    // library behaves otherwise and loads again.
    EXPECT_EQ(failureOf([&] { resolver->getConfig(); }), "config missing");

    facade->deleteContext(context->getContext());
    facade->deleteContext(Text(kCache));
    cache = std::make_shared<CacheStandIn>();
    // No configuration reference at all ends in the same message as a failed load, but on the
    // first call.
    resolver = localized("");
    EXPECT_EQ(failureOf([&] { resolver->getConfig(); }), "config missing");
}

TEST_F(ResourceResolversTest, APreventedStartKeepsTheIndicatorAwayAndCountsNothingDown) {
    auto resolver = localized(GameFiles::xmlConfig);
    std::vector<std::string> heard;
    auto own = context->addEventListener(Text("startLoading_config"), [&](Event& e) {
        // The handler cancels the start event, which is how other code can take over the display
        // of loading.
        heard.push_back("start");
        e.preventDefault();
    });
    auto end = context->addEventListener(Text("stopLoading_config"), [&](Event&) { heard.push_back("stop"); });
    pendingOf([&] { resolver->getConfig(); }, "game");
    ASSERT_TRUE(wait([&] { return !answers.got.empty(); }));
    // The stop event still comes after a cancelled start, so listeners can rely on the pair; only
    // the indicator is left out, for hiding as well as showing.
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "stop"}));
    EXPECT_TRUE(gui->calls.empty());
}

TEST_F(ResourceResolversTest, NamesAskedForDuringOneLibraryLoadShareItAndAreAnsweredInOrder) {
    // Keeps the library's reply back until release, so that all four requests below fall within
    // one load.
    repository.hold(GameFiles::classLibrary);
    GameFiles::put(repository);
    auto resolver = localized(GameFiles::jsonConfig);
    auto ask = [&](const char* name, const std::string& who) {
        return pendingOf([&] { resolver->getDefinitionByName(Text(name)); }, who);
    };
    auto first = ask(GameFiles::board, "first");
    auto second = ask(GameFiles::board, "second");
    auto third = ask(GameFiles::stone, "third");
    auto fourth = ask(GameFiles::unbuilt, "fourth");
    // Waiting is kept per name: the two requests for the board share an error, while the stone has
    // its own, although one file serves them all.
    EXPECT_TRUE(first.sameAs(second));
    EXPECT_FALSE(first.sameAs(third));
    EXPECT_EQ(third.message().str(), std::string("definiton: ") + GameFiles::stone + " is pending.");
    EXPECT_EQ(gui->calls, std::vector<std::string>{"show world game object classLibrary"});
    // Makes sure the request has reached the repository before it is released.
    ASSERT_TRUE(wait([&] { return gameRequests().size() == 1; }));
    repository.release(GameFiles::classLibrary);

    ASSERT_TRUE(wait([&] { return answers.got.size() == 4; }));
    // One finished load settles each name separately: three callers get classes, and the fourth
    // gets a fault because its class is listed but the client has none by that name.
    EXPECT_EQ(answers.got,
              (std::vector<std::string>{
                  std::string("first: ") + GameFiles::board,
                  std::string("second: ") + GameFiles::board,
                  std::string("third: ") + GameFiles::stone,
                  std::string("fourth: definition.error definiton ") + GameFiles::unbuilt + " missing in class library",
              }));
    EXPECT_EQ(gameRequests(), std::vector<std::string>{GameFiles::classLibrary});
    EXPECT_EQ(gui->calls.back(), "hide world game object classLibrary");

    // Loaded: answered at once, and only for classes it lists that the client has.
    EXPECT_EQ(&resolver->getDefinitionByName(Text(GameFiles::stone)).as<ClassObject>()->describedClass(),
              &stoneClass());
    EXPECT_EQ(failureOf([&] { resolver->getDefinitionByName(Text("com.kalvo.games.fourwins::Cheat")); }),
              "definiton com.kalvo.games.fourwins::Cheat missing in class library");
}

TEST_F(ResourceResolversTest, AFailedLibraryLoadFaultsItsCallersAndTheNextCallLoadsAgain) {
    repository.putFailing("resource:/Games/fourwins/gone.txt");
    withCache();
    cache->held = game(GameFiles::jsonConfig, "resource:/Games/fourwins/gone.txt");
    auto resolver = open();
    resolver->getResources();
    pendingOf([&] { resolver->getDefinitionByName(Text(GameFiles::board)); }, "first");
    ASSERT_TRUE(wait([&] { return !answers.got.empty(); }));
    EXPECT_EQ(answers.got, std::vector<std::string>{std::string("first: definition.error error accessing definition ") +
                                                    GameFiles::board});
    // pendingOf requires a new wait here, so the failed load was not remembered; the two requests
    // counted below confirm that the file was fetched again.
    pendingOf([&] { resolver->getDefinitionByName(Text(GameFiles::board)); }, "again");
    ASSERT_TRUE(wait([&] { return answers.got.size() == 2; }));
    EXPECT_EQ(gameRequests().size(), 2u);
}

TEST_F(ResourceResolversTest, WithoutAnAdoptedClipOrALibraryNothingIsLoaded) {
    auto resolver = localized(GameFiles::jsonConfig);
    // Cleared after the picture has loaded and still respected, so the flag is looked at when the
    // class is asked for. The failure comes at once, not as a pending error.
    part->setAdoptIntoObjectContext(false);
    EXPECT_EQ(failureOf([&] { resolver->getDefinitionByName(Text(GameFiles::board)); }),
              "missing application domain for class library");
    part->setAdoptIntoObjectContext(true);
    // Changes the resource object after it was handed out, and the next request sees the change
    // without another getResources.
    cache->held->setClassLibrary(nullptr);
    EXPECT_EQ(failureOf([&] { resolver->getDefinitionByName(Text(GameFiles::board)); }), "class library missing.");
    EXPECT_TRUE(gameRequests().empty());
    // Both refusals happen before the indicator is shown, so no hide is owed either.
    EXPECT_TRUE(gui->calls.empty());
}

// Needs no fixture, since the parser is static and works on plain text. It returns a set, so the
// order of lines and repeated names make no difference.
TEST(ClassLibraryFile, ListsOneNameALinePassingOverBlanksAndComments) {
    EXPECT_EQ(WorldGameObjectResourceResolverMediator::libraryNames(GameFiles::libraryText()),
              (std::set<std::string>{GameFiles::board, GameFiles::stone, GameFiles::unbuilt}));
    // A line of nothing but spaces counts as blank, so this text yields no names rather than an
    // empty one.
    EXPECT_TRUE(WorldGameObjectResourceResolverMediator::libraryNames("\n# nothing\n   \n").empty());
}

}  // namespace
}  // namespace kalvo

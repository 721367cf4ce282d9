/*
 * Loads property bundles by name and domain, looks up their entries and fills %{bundle.key}
 * placeholders, all against a repository served by the test world. A test first stores bundle
 * contents there, then ensures the bundle; that call throws a pending error, and the answer
 * reaches the attached responder only while frames are being run. Lookups and replacements go
 * through the context's stub and see whatever has settled by then. The repository keeps a record
 * of the calls it got, which is how the tests tell one load from two.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "core/cache/InstanceCache.h"
#include "core/or/ObjectByUriLoader.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ReferenceResolver.h"
#include "domain/services/AccountingServices.gen.h"
#include "module/properties/PropertyManager.h"
#include "platform/value/Coerce.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo::rpctest {
namespace {

using kalvo::testing::RepositoryService;

// Bundles are mostly stored under this domain, because calls that name no domain are expected to
// answer for it.
constexpr int32_t kUserDomain = 3;

class DomainUser : public FakeUserData {
public:
    DomainUser() : FakeUserData(7, Text("anna")) {}
    int32_t currentDomain() override { return kUserDomain; }
};

// The property manager in its context, signed on in domain 3, loading its bundles from the test
// world's repository through the client's own references and object cache.
class PropertyManagerTest : public RPCManagerTest {
protected:
    // The fixture installs the client's shared pieces before the manager enters its context, so
    // that the first ensure already finds a resolver, a cache and a signed-on user.
    PropertyManagerTest() : repository(world, "s1.kalvo.test") {
        runtime.classes().registerAlias(ObjectRef::ALIAS, ObjectRefImpl::classInfoStatic());
        start();
        // The service is looked up inside the lambda each time the resolver wants it, not captured
        // once here.
        resolver = std::make_shared<ReferenceResolver>(*loop, [this] {
            return std::dynamic_pointer_cast<ObjectRepository>(manager->getRemoteService(Text("ObjectRepository")));
        });
        // These setters are static, so what they install is shared by the process; each test's
        // constructor replaces what the test before it left behind.
        InstanceCache::setResolver(resolver);
        ObjectByUriLoader::setResolver(resolver);
        ObjectRefImpl::setInstanceCache(std::make_shared<InstanceCache>(manager));
        client.user(std::make_shared<DomainUser>());
        client.context(contexts::PropertyManager, properties);
    }
    // Calls take the route through the context, while the properties member gives direct access to
    // the same manager.
    IPropertyManager::Stub bundles() { return Contexts::get(contexts::PropertyManager)->as<IPropertyManager>(); }
    // The resolver sends at frame ticks, which a manual clock only gives when moved.
    bool waitFrames(const std::function<bool()>& until) {
        // Each pass moves the clock by one frame so the resolver can send, then lets the loop run
        // for the answer with a limit of 25. A condition that never holds therefore ends after 400
        // passes instead of hanging the test.
        for (int i = 0; i < 400 && !until(); ++i) {
            loop->runFrames(1);
            loop->runUntil(until, 25);
        }
        // When the passes run out, i < 400 fails before until() is evaluated, so the outcome of
        // the last pass is read here.
        return until();
    }
    // Ensures the bundle and expects it to be loading; the returned record hears its answer.
    struct Wait {
        // Stays null when the ensure call did not throw, so a test that compares two states has to
        // check them for null first.
        std::shared_ptr<PendingState> state;
        int results = 0, faults = 0;
        // Recorded inside the result responder, not afterwards, so it shows what a listener sees
        // at the moment it is told.
        bool loadedOnResult = false;
    };
    // The pending state can only be reached through the thrown error. If nothing is thrown, a
    // failure is noted and the record still comes back, with a null state and counters that stay
    // at zero, so a later wait on it runs out.
    std::shared_ptr<Wait> ensureLoading(const char* name, int32_t domain = kUserDomain) {
        auto wait = std::make_shared<Wait>();
        try {
            bundles().ensureBundleDomain(Text(name), domain);
            ADD_FAILURE() << name << " is not loading";
        } catch (const ItemPendingError& pending) {
            wait->state = pending.state();
            // The record holds the state, and the state holds the responders. A strong capture
            // would close that circle and keep all of them alive; with a weak one, an answer that
            // comes after the record is gone is simply ignored.
            std::weak_ptr<Wait> weak = wait;
            pending.state()->responders.push_back(makeResponder(
                [this, weak, name](const Value&) {
                    if (auto w = weak.lock()) {
                        ++w->results;
                        // Asked without a domain, so this tells of the current domain even when
                        // the wait was for another one.
                        w->loadedOnResult = properties->hasBundle(Text(name));
                    }
                },
                [weak](const Value&) {
                    if (auto w = weak.lock()) ++w->faults;
                }));
        }
        return wait;
    }
    // For a bundle that is not loaded yet, since ensureLoading expects the throw. A fault also
    // ends the wait, so a failed load shows up at once as zero results. The ASSERT macros only
    // leave this helper; the calling test goes on.
    void load(const char* name) {
        auto wait = ensureLoading(name);
        ASSERT_TRUE(waitFrames([&] { return wait->results + wait->faults > 0; })) << name;
        ASSERT_EQ(wait->results, 1) << name;
    }
    // One getRefs call can ask for several addresses, so the count runs over every address in
    // every call and adds 1 for each match.
    int fetches(const std::string& name, int domain) {
        const std::string uri = RepositoryService::propertyBundleUri(name, domain);
        int n = 0;
        for (const auto& call : repository.getRefsCalls())
            for (const auto& asked : call) n += asked == uri;
        return n;
    }

    RepositoryService repository;
    std::shared_ptr<ReferenceResolver> resolver;
    // Built by its initializer, so it already exists when the constructor body hands it to the
    // context.
    std::shared_ptr<PropertyManager> properties = std::make_shared<PropertyManager>();
};

TEST_F(PropertyManagerTest, PlaceholdersTakeTheValuesOfLoadedBundles) {
    // The odd values each serve a row below: a blank and an empty one, one with carriage returns,
    // one that is itself placeholder text, and a key made of a lone underscore.
    repository.putPropertyBundle("rooms", kUserDomain,
                                 {{"lobby", "1-0-7"},
                                  {"blank", " "},
                                  {"empty", ""},
                                  {"lines", "a\r\nb\r"},
                                  {"loop", "%{rooms.lobby}"},
                                  {"_", "u"}});
    load("rooms");
    // A null in either result column means that the text must come back unchanged.
    struct Row {
        const char* text;
        const char* kept;     // unresolved placeholders stay
        const char* removed;  // unresolved placeholders go
    };
    // Blank and empty values count as unresolved, just like a missing key or bundle. In
    // "%%{rooms.lobby}}" only the inner part is a placeholder, so the first percent sign and the
    // last brace survive around 1-0-7.
    const Row rows[] = {
        {"go to %{rooms.lobby} now", "go to 1-0-7 now", "go to 1-0-7 now"},
        {"%{rooms.lobby}|%{rooms.lobby}", "1-0-7|1-0-7", "1-0-7|1-0-7"},
        {"[%{rooms.nokey}] [%{shop.lobby}] %{rooms.lobby}", "[%{rooms.nokey}] [%{shop.lobby}] 1-0-7", "[] [] 1-0-7"},
        {"%{rooms.blank}%{rooms.empty}", "%{rooms.blank}%{rooms.empty}", ""},
        {"%{.}%{rooms.}%{._}", "%{.}%{rooms.}%{._}", ""},
        {"%{rooms._}", "u", "u"},
        // Carriage returns leave the inserted values only.
        {"x\r%{rooms.lines}\r", "x\ra\nb\r", "x\ra\nb\r"},
        // An inserted value is not read for placeholders again.
        {"%{rooms.loop} %{rooms.lobby}", "%{rooms.lobby} 1-0-7", "%{rooms.lobby} 1-0-7"},
        // Not placeholders: left as they are.
        {"%{rooms.lobby %{rooms-x.lobby} {rooms.lobby} %{ rooms.lobby}", nullptr, nullptr},
        {"%%{rooms.lobby}}", "%1-0-7}", "%1-0-7}"},
        {"", "", ""},
    };
    for (const auto& row : rows) {
        const char* kept = row.kept ? row.kept : row.text;
        const char* removed = row.removed ? row.removed : row.text;
        EXPECT_EQ(bundles().replace(Text(row.text)).str(), kept) << row.text;
        EXPECT_EQ(bundles().replace(Text(row.text), true).str(), removed) << row.text;
    }
    // A null text comes back as null and is not turned into an empty one.
    EXPECT_TRUE(bundles().replace(Text()).isNull());
}

TEST_F(PropertyManagerTest, LookupsSkipAbsentValuesAndReadTheDomainAsked) {
    repository.putPropertyBundle("links", kUserDomain, {{"home", "https://a.test/"}, {"blank", " "}, {"empty", ""}});
    repository.putPropertyBundle("links", 1, {{"home", "https://b.test/"}, {"blank", "set"}});
    load("links");
    EXPECT_TRUE(bundles().hasBundle(Text("links")));
    EXPECT_EQ(bundles().getBundleProp(Text("links"), Text("home")).str(), "https://a.test/");
    for (const char* absent : {"blank", "empty", "missing"})
        EXPECT_TRUE(bundles().getBundleProp(Text("links"), Text(absent)).isNull()) << absent;
    // Of the three stored entries the blank and the empty one do not count, which leaves only
    // "home".
    EXPECT_EQ(bundles().getBundleEntriesAmount(Text("links")), 1);
    auto entries = bundles().getBundleEntries(Text("links"));
    ASSERT_EQ(entries->length(), 1u);
    EXPECT_EQ(entries->items()[0].asText().str(), "https://a.test/");

    // Another domain: nothing there until it is loaded, then its own values count.
    EXPECT_TRUE(bundles().getBundleProp(Text("links"), Text("home"), 1).isNull());
    // The same name in domain 1 is a load of its own, although "links" is already there for domain
    // 3.
    auto other = ensureLoading("links", 1);
    ASSERT_TRUE(waitFrames([&] { return other->results == 1; }));
    EXPECT_EQ(bundles().getBundleProp(Text("links"), Text("blank"), 1).str(), "set");
    // "blank" is set in domain 1 only; the lookup without a domain must still read domain 3 and
    // find nothing.
    EXPECT_TRUE(bundles().getBundleProp(Text("links"), Text("blank")).isNull());
    // Nothing loaded: empty answers, never a throw.
    EXPECT_FALSE(bundles().hasBundle(Text("shop")));
    EXPECT_EQ(bundles().getBundleEntriesAmount(Text("shop")), 0);
    EXPECT_EQ(bundles().getBundleEntries(Text("shop"))->length(), 0u);
    EXPECT_TRUE(bundles().getBundleProp(Text("nope"), Text("home"), 99).isNull());
}

TEST_F(PropertyManagerTest, ALoadingBundleIsAskedForOnceAndKeepsItsPlaceholders) {
    repository.putPropertyBundle("rooms", kUserDomain, {{"lobby", "1-0-7"}});
    // Holding the answer keeps the bundle in its loading state until the release below, so the
    // checks in between do not depend on timing.
    repository.hold(RepositoryService::propertyBundleUri("rooms", kUserDomain));
    auto first = ensureLoading("rooms");
    auto second = ensureLoading("rooms");
    ASSERT_TRUE(first->state && second->state);
    EXPECT_EQ(first->state, second->state);  // the same pending-data error
    // Waits until the file request has arrived, so that the next checks are made during the load
    // and not before it was sent.
    ASSERT_TRUE(waitFrames([&] { return !repository.fileRequests().empty(); }));
    EXPECT_FALSE(bundles().hasBundle(Text("rooms")));
    EXPECT_EQ(bundles().replace(Text("to %{rooms.lobby}")).str(), "to %{rooms.lobby}");
    EXPECT_EQ(bundles().replace(Text("to %{rooms.lobby}"), true).str(), "to ");

    repository.release(RepositoryService::propertyBundleUri("rooms", kUserDomain));
    // Both records hang on the one pending state, so a single answer has to raise both counters.
    ASSERT_TRUE(waitFrames([&] { return first->results == 1 && second->results == 1; }));
    EXPECT_TRUE(first->loadedOnResult);  // settled before the readers hear of it
    EXPECT_EQ(bundles().replace(Text("to %{rooms.lobby}")).str(), "to 1-0-7");
    bundles().ensureBundle(Text("rooms"));  // loaded: returns at once
    // Three ensures led to one reference lookup and one file request.
    EXPECT_EQ(fetches("rooms", kUserDomain), 1);
    EXPECT_EQ(repository.fileRequests().size(), 1u);
}

TEST_F(PropertyManagerTest, AFailedLoadIsTriedAgainByTheNextEnsure) {
    repository.putFailing(RepositoryService::propertyBundleUri("shop", kUserDomain));
    auto failing = ensureLoading("shop");
    ASSERT_TRUE(waitFrames([&] { return failing->faults == 1; }));
    EXPECT_EQ(failing->results, 0);
    EXPECT_FALSE(bundles().hasBundle(Text("shop")));

    repository.putPropertyBundle("shop", kUserDomain, {{"sale", "yes"}});
    // load() expects a pending error, so this also shows that the failure left nothing behind that
    // would stop a second try.
    load("shop");
    EXPECT_EQ(bundles().getBundleProp(Text("shop"), Text("sale")).str(), "yes");
    // One request for the failed load and one for the good one, both to the same address.
    EXPECT_EQ(repository.fileRequests(),
              std::vector<std::string>(2, RepositoryService::propertyBundleUri("shop", kUserDomain)));
}

TEST_F(PropertyManagerTest, UpdateDomainLoadsTheKnownBundlesThere) {
    repository.putPropertyBundle("rooms", kUserDomain, {{"lobby", "1-0-7"}});
    repository.putPropertyBundle("links", kUserDomain, {{"home", "a"}});
    repository.putPropertyBundle("rooms", 5, {{"lobby", "1-0-9"}});
    repository.putPropertyBundle("links", 5, {{"home", "b"}});
    // Keeps "links" loading in domain 3, so the change of domain meets one bundle that is loaded
    // and one that is not; both names must be carried over.
    repository.hold(RepositoryService::propertyBundleUri("links", kUserDomain));
    load("rooms");
    auto links = ensureLoading("links");  // still loading when the domain changes

    bundles().updateDomain(5);  // never throws for the loads it starts
    EXPECT_EQ(properties->currentDomain(), 5);
    // Without a domain argument hasBundle reads the current domain, which is 5 by now.
    ASSERT_TRUE(waitFrames([&] { return bundles().hasBundle(Text("rooms")) && bundles().hasBundle(Text("links")); }));
    EXPECT_EQ(bundles().replace(Text("%{rooms.lobby} %{links.home}")).str(), "1-0-9 b");
    EXPECT_EQ(fetches("rooms", 5), 1);
    EXPECT_EQ(fetches("links", 5), 1);

    bundles().updateDomain(5);         // the same domain: nothing more is loaded
    bundles().setDomain(kUserDomain);  // current again, without a load
    // The copy loaded for domain 3 at the start is still kept, so its value is back without any
    // waiting.
    EXPECT_EQ(bundles().getBundleProp(Text("rooms"), Text("lobby")).str(), "1-0-7");
    // The load begun before the domain changed is still alive, and its late answer lands in domain
    // 3, where it was asked for.
    repository.release(RepositoryService::propertyBundleUri("links", kUserDomain));
    ASSERT_TRUE(waitFrames([&] { return links->results == 1; }));
    EXPECT_EQ(bundles().getBundleProp(Text("links"), Text("home")).str(), "a");
}

TEST_F(PropertyManagerTest, ANameThatIsNotAllWordCharactersNeverReachesTheRepository) {
    // The name becomes part of the object address, where slashes, dots or a question mark would
    // point somewhere else.
    for (const char* name : {"../Users", "a/b", "", "rooms?x", "shop 1"}) {
        EXPECT_NO_THROW(bundles().ensureBundle(Text(name))) << name;
        EXPECT_FALSE(bundles().hasBundle(Text(name))) << name;
    }
    // Requests leave only at frame ticks, so some frames must pass before an empty call list
    // proves anything.
    loop->runFrames(3);
    EXPECT_TRUE(repository.getRefsCalls().empty());
    EXPECT_EQ(PropertyManager::addressOf("rooms_2", 12), "object:/Properties/rooms_2/12");
}

}  // namespace
}  // namespace kalvo::rpctest

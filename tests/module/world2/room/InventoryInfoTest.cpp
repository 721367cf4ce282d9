/*
 * Checks how InventoryInfoImpl obtains the object behind an inventory item, first against a
 * scripted cache and then through the real cache and resolver with a shop and a repository
 * service. Reading data() either returns the object or throws an ItemPendingError; the reader adds
 * a responder to that error and is told later through its result or its fault. The cache is
 * installed statically in ObjectRefImpl, so the fixtures do that before an item is read. An item
 * whose parent has a facing first asks for its uri with the facing appended and falls back to the
 * plain uri, where a component holds the implementations by facing. An item with just a SKU asks
 * the shop for the uri first.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/cache/InstanceCache.h"
#include "core/or/ObjectByUriLoader.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ReferenceResolver.h"
#include "domain/DomainTypeBridges.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/room/Geometry.gen.h"
#include "domain/services/AccountingServices.gen.h"
#include "module/world2/objects/World2ObjectComponentImpl.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/World2TileImpl.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "runtime/proxy/ObjectPoolManager.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/RoomBuilder.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/ShopService.h"

namespace kalvo {
namespace {

using testing::RoomBuilder;

// The repository-object cache as the inventory information sees it: every lookup is recorded
// with its priority and waits until the test answers or fails that uri.
class ScriptedCache : public IInstanceCache {
public:
    // The defaulted comparison lets a test check the whole list of lookups at once, with uris,
    // priorities and order.
    struct Ask {
        std::string uri;
        int32_t priority;
        bool operator==(const Ask&) const = default;
    };
    Value getObject(const Text& url, int32_t priority) override { return lookup(url.str(), priority); }
    Value getObjectByRef(const std::shared_ptr<ObjectRef>& ref, int32_t priority) override {
        return lookup(ref->uri().str(), priority);
    }
    void invalidate(const std::shared_ptr<ObjectRef>&) override {}
    int32_t httpStatus() const override { return 0; }

    // The object is wrapped in a ResultEvent because the responders look for it in the event's
    // result.
    void answer(const std::string& uri, const Value& object) {
        for (const auto& r : take(uri)) r->result(Value(std::make_shared<ResultEvent>(object, nullptr, nullptr)));
    }
    void fail(const std::string& uri) {
        for (const auto& r : take(uri)) r->fault(Value(Text("not found")));
    }

    // Also holds the lookups answered at once from ready, so its size counts requests and not just
    // misses.
    std::vector<Ask> asks;
    std::map<std::string, Value> ready;  // answered at once

private:
    // Either returns a ready object or throws. The request is recorded before that choice, so both
    // outcomes leave a trace in asks.
    Value lookup(const std::string& uri, int32_t priority) {
        asks.push_back({uri, priority});
        if (auto it = ready.find(uri); it != ready.end()) return it->second;
        // try_emplace keeps an error already waiting for this uri, so repeated lookups join the
        // same wait. The throw hands out a copy; take() finds the responders added to it only
        // because copies share one list.
        auto [it, added] = waiting_.try_emplace(uri, ObjectPoolManager::getItemPendingError());
        throw it->second;
    }
    // The entry is erased before the responders are told, since a responder may start another
    // lookup from inside its callback, as the fallback to the plain uri does. A uri nobody waits
    // for gives an empty list, and answering it does nothing.
    std::vector<std::shared_ptr<IResponder>> take(const std::string& uri) {
        auto it = waiting_.find(uri);
        if (it == waiting_.end()) return {};
        auto responders = it->second.responders();
        waiting_.erase(it);
        return responders;
    }
    std::map<std::string, ItemPendingError> waiting_;
};

// Stands in for the developer exception log.
class ExceptionLog : public testing::LambdaMediator, public IExceptionLogger {
public:
    ExceptionLog() : LambdaMediator(Text("Log"), {&IExceptionLogger::desc}) {}
    // Joins message and error text with "|" so that one string comparison covers both; a null
    // error leaves the part after the bar empty.
    void logException(Text message, std::shared_ptr<ErrorObject> error) override {
        texts.push_back(message.str() + "|" + (error ? error->message().str() : std::string()));
    }
    std::vector<std::string> texts;
};

// The uid makes a container recognizable by content, which is needed because an item may hand out
// a copy and not the same pointer.
std::shared_ptr<World2ObjectContainerImpl> containerWithUid(const char* uid) {
    auto c = std::make_shared<World2ObjectContainerImpl>();
    c->setUid(Text(uid));
    return c;
}

// What each waiter was told, in the order they were told.
struct Told {
    std::vector<std::string> events;
    // The callbacks keep a pointer to this object, so it has to outlive the loads it waits on. An
    // answer that is not a ResultEvent with a container is noted as "?", which keeps a wrong
    // answer apart from a fault.
    std::shared_ptr<IResponder> responder(const std::string& name) {
        return makeResponder(
            [this, name](const Value& answer) {
                auto event = answer.as<ResultEvent>();
                auto container = event ? event->result.as<World2ObjectContainer>() : nullptr;
                events.push_back(name + ":" + (container ? container->uid().str() : std::string("?")));
            },
            [this, name](const Value&) { events.push_back(name + ":fault"); });
    }
};

class InventoryInfoTest : public ::testing::Test {
protected:
    // Each test gets a new cache, so asks starts empty and no uri is left waiting from an earlier
    // test.
    InventoryInfoTest() {
        auto& classes = client.runtime().classes();
        classes.registerAlias(ObjectRef::ALIAS, ObjectRefImpl::classInfoStatic());
        classes.registerAlias(World2ObjectContainer::ALIAS, World2ObjectContainerImpl::classInfoStatic());
        cache = std::make_shared<ScriptedCache>();
        ObjectRefImpl::setInstanceCache(cache);
    }
    // The parent is also held in the fixture's cfg, so it stays alive as long as the test,
    // whatever the item itself keeps.
    std::shared_ptr<InventoryInfoImpl> inFacing(const char* uri, const char* facing) {
        cfg = std::make_shared<World2ObjectContainerCfg>();
        cfg->setAttitude(Text(facing));
        auto info = std::make_shared<InventoryInfoImpl>();
        info->setUri(Text(uri));
        info->setParent(cfg);
        return info;
    }
    // Reads data, expecting the shared pending error, and adds the responder.
    static ItemPendingError waitOn(InventoryInfoImpl& info, std::shared_ptr<IResponder> responder) {
        // Caught by reference, so the responder goes to the thrown error itself. If data() returns
        // instead, the test is marked as failed and an unrelated error is returned to satisfy the
        // signature.
        try {
            info.data();
        } catch (ItemPendingError& e) {
            e.addResponder(std::move(responder));
            return e;
        }
        ADD_FAILURE() << "data was not pending";
        return ObjectPoolManager::getItemPendingError();
    }

    testing::ClientUnderTest client;
    std::shared_ptr<ScriptedCache> cache;
    std::shared_ptr<World2ObjectContainerCfg> cfg;
};

TEST_F(InventoryInfoTest, AFacingItemFallsBackToThePlainUriAndTakesTheFacingsImplementation) {
    auto info = inFacing("object:/Catalog/Chair", "SE");
    Told told;
    waitOn(*info, told.responder("a"));
    waitOn(*info, told.responder("b"));
    // Two reads but one lookup: the second reader joined the load that was already running.
    EXPECT_EQ(cache->asks, (std::vector<ScriptedCache::Ask>{{"object:/Catalog/Chair/SE", 50}}));

    cache->fail("object:/Catalog/Chair/SE");
    // The failure of the facing's uri starts the fallback, this time at priority 0. The waiters
    // hear nothing yet, since the load as a whole has not failed.
    EXPECT_EQ(cache->asks.back(), (ScriptedCache::Ask{"object:/Catalog/Chair", 0}));
    EXPECT_TRUE(told.events.empty());

    auto component = std::make_shared<World2ObjectComponentImpl>();
    // Two facings are offered, so the uid SEONE in the answer proves that the item's own facing
    // was chosen and not simply the first or the last entry.
    auto impls = makeObject();
    auto se = containerWithUid("SEONE");
    impls->set(Text("SE"), Value(se));
    impls->set(Text("SW"), Value(containerWithUid("SWONE")));
    component->setAttitudeImplementations(impls);
    cache->answer("object:/Catalog/Chair", Value(component));

    EXPECT_EQ(told.events, (std::vector<std::string>{"a:SEONE", "b:SEONE"}));
    // The item keeps a copy of its own: the component's container stays untouched.
    auto held = info->data().as<World2ObjectContainer>();
    ASSERT_TRUE(held);
    EXPECT_NE(held.get(), se.get());
    // One lookup for the facing and one for the plain uri; the read just above was served from
    // what the item holds.
    EXPECT_EQ(cache->asks.size(), 2u);
}

TEST_F(InventoryInfoTest, LookupsAskAtThePriorityOfWhatTheItemIs) {
    struct Row {
        const char* what;
        std::shared_ptr<Object> parent;
        ScriptedCache::Ask expected;
    };
    auto facing = std::make_shared<World2ObjectContainerCfg>();
    facing->setAttitude(Text("NW"));
    // A tile and an item without a parent ask for the uri as it stands at priority 100. A
    // container with a facing asks at 50 and appends it: "object:/Tiles/A" becomes
    // "object:/Tiles/A/NW".
    const Row rows[] = {
        {"tile", std::make_shared<World2TileCfg>(), {"object:/Tiles/A", 100}},
        {"room", nullptr, {"object:/Tiles/A", 100}},
        {"container", facing, {"object:/Tiles/A/NW", 50}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The rows share the fixture's cache, so its record is emptied to leave one lookup per
        // row.
        cache->asks.clear();
        auto info = std::make_shared<InventoryInfoImpl>();
        info->setUri(Text("object:/Tiles/A"));
        info->setParent(row.parent);
        EXPECT_THROW(info->data(), ItemPendingError);
        EXPECT_EQ(cache->asks, std::vector<ScriptedCache::Ask>{row.expected});
        info->resetData();
    }
}

TEST_F(InventoryInfoTest, AFailedTileFaultsEveryWaiterWithoutFallbackAndTheNextReadLoadsAgain) {
    auto info = std::make_shared<InventoryInfoImpl>();
    info->setUri(Text("object:/Tiles/Gone"));
    Told told;
    waitOn(*info, told.responder("a"));
    // Without a facing there is no second uri to try, so the fault goes straight to the waiter and
    // the count of lookups stays at one.
    cache->fail("object:/Tiles/Gone");
    EXPECT_EQ(told.events, std::vector<std::string>{"a:fault"});
    EXPECT_EQ(cache->asks.size(), 1u);
    // The item must not stay in the loading state after a failure, or the next read would wait for
    // an answer that never comes.
    EXPECT_FALSE(info->isLoading());

    // From now on the cache answers at once, so data() returns the object and does not throw.
    cache->ready["object:/Tiles/Gone"] = Value(containerWithUid("BACK"));
    EXPECT_EQ(info->data().as<World2ObjectContainer>()->uid().str(), "BACK");
    // Loaded: further reads do not ask again, until the data is reset.
    info->data();
    // One lookup that failed and one that succeeded; the reset below leads to the third.
    EXPECT_EQ(cache->asks.size(), 2u);
    info->resetData();
    info->data();
    EXPECT_EQ(cache->asks.size(), 3u);
}

TEST_F(InventoryInfoTest, AComponentWithoutTheFacingIsReportedAndItsWaitersFail) {
    auto log = std::make_shared<ExceptionLog>();
    // Registered before the load starts, so the report made while the answer is handled finds this
    // logger.
    client.context(contexts::DeveloperLogger, log);
    auto info = inFacing("object:/Catalog/Lamp", "NE");
    info->setSku(Text("LAMP_1"));
    Told told;
    waitOn(*info, told.responder("a"));
    cache->fail("object:/Catalog/Lamp/NE");
    auto component = std::make_shared<World2ObjectComponentImpl>();
    // The component itself loads, but its map of facings is empty, so the NE lookup inside it
    // finds nothing.
    component->setAttitudeImplementations(makeObject());
    cache->answer("object:/Catalog/Lamp", Value(component));

    EXPECT_EQ(told.events, std::vector<std::string>{"a:fault"});
    // The report names the plain uri, without "/NE", and gives the facing on a line of its own.
    EXPECT_EQ(log->texts, std::vector<std::string>{"object is missing attitude|sku LAMP_1\nuri object:/Catalog/Lamp\n"
                                                   "missing attitude: NE\nplease open bug for content production"});
    EXPECT_FALSE(info->isLoading());
}

TEST_F(InventoryInfoTest, AnItemWithoutUriOrSkuHasNoData) {
    auto info = std::make_shared<InventoryInfoImpl>();
    // With nothing to look up, the read returns an empty value and does not throw, so callers get
    // no error to wait on.
    EXPECT_TRUE(info->data().isNullish());
    EXPECT_TRUE(cache->asks.empty());
}

TEST_F(InventoryInfoTest, SkusLoseEverySpaceAndTheTextFormNamesUriAndSku) {
    // Spaces inside the text go as well as those at its ends, and underscores stay. A text of
    // spaces becomes empty.
    const std::pair<const char*, const char*> rows[] = {
        {"UR INT Bistro", "URINTBistro"}, {" UR_INT ", "UR_INT"}, {"   ", ""}, {"plain", "plain"}};
    for (const auto& [given, stored] : rows) {
        InventoryInfoImpl info;
        info.setSku(Text(given));
        EXPECT_EQ(info.sku().str(), stored) << given;
    }
    InventoryInfoImpl absent;
    // A null SKU stays null and does not turn into an empty text.
    absent.setSku(Text());
    EXPECT_TRUE(absent.sku().isNull());

    InventoryInfoImpl info;
    info.setUri(Text("object:/A"));
    info.setSku(Text("S 1"));
    EXPECT_EQ(info.toString().str(), "InventoryInfo(uri:object:/A, sku:S1)");
    // No line item is kept.
    info.setLineItem(std::make_shared<LineItem>());
    EXPECT_FALSE(info.lineItem());
}

TEST_F(InventoryInfoTest, ImplDataNeedsAProductOrAUri) {
    InventoryInfoImpl neither;
    // Passing true turns the missing product into a plain false; the call without an argument
    // throws for the same item.
    EXPECT_FALSE(neither.hasImplData(true));
    try {
        neither.hasImplData();
        // Reached only if the call above did not throw.
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "product missing");
    }

    InventoryInfoImpl byUri;
    byUri.setUri(Text("object:/Catalog/Sofa"));
    // The uri alone is enough to avoid the error. The item then has a product of its own with a
    // fixed SKU, whose productImpl reference carries the uri, but the object is not loaded yet.
    EXPECT_FALSE(byUri.hasImplData());
    auto product = std::dynamic_pointer_cast<ProductImpl>(byUri.product());
    ASSERT_TRUE(product);
    EXPECT_EQ(product->sku().str(), "OBJECTFROMREPOSITORY");
    EXPECT_EQ(product->productImpl()->uri().str(), "object:/Catalog/Sofa");
    // The product's reference holds its object once loaded.
    cache->ready["object:/Catalog/Sofa"] = Value(containerWithUid("SOFA"));
    // Loads the object through the reference, not the item. The cache has it ready, so nothing is
    // thrown, and hasImplData then sees it by way of the product.
    std::dynamic_pointer_cast<ObjectRefImpl>(product->productImpl())->getData();
    EXPECT_TRUE(byUri.hasImplData());
}

// --- against the test world: the shop finds the SKU's uri, the repository serves the object.

class InventoryInfoEndToEndTest : public rpctest::RPCManagerTest {
protected:
    // The class aliases are registered before start(), so they are in place when the first reply
    // has to be decoded into these types.
    InventoryInfoEndToEndTest() : repository(world, "s1.kalvo.test"), shop(world) {
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        auto& classes = runtime.classes();
        classes.registerAlias(ObjectRef::ALIAS, ObjectRefImpl::classInfoStatic());
        classes.registerAlias(Product::ALIAS, ProductImpl::classInfoStatic());
        classes.registerAlias(World2Tile::ALIAS, World2TileImpl::classInfoStatic());
        classes.registerAlias(P2D::ALIAS, P2D::classInfoStatic());
        classes.registerAlias(World2ObjectContainer::ALIAS, World2ObjectContainerImpl::classInfoStatic());
        classes.registerAlias(World2ObjectComponent::ALIAS, World2ObjectComponentImpl::classInfoStatic());
        start();
        // The repository service is looked up through this function when the resolver calls it,
        // not while the fixture is being built.
        resolver = std::make_shared<ReferenceResolver>(*loop, [this] {
            return std::dynamic_pointer_cast<ObjectRepository>(manager->getRemoteService(Text("ObjectRepository")));
        });
        InstanceCache::setResolver(resolver);
        ObjectByUriLoader::setResolver(resolver);
        cache = std::make_shared<InstanceCache>(manager);
        ObjectRefImpl::setInstanceCache(cache);
    }
    // A test that stops at a failed ASSERT may not get to its own release, which would leave the
    // shop's reply held.
    ~InventoryInfoEndToEndTest() override { world.release("shop"); }
    // The resolver sends at frame ticks, which a manual clock only gives when moved.
    bool waitFrames(const std::function<bool()>& until) {
        // Each round gives one frame, on which the resolver can send, and then lets the loop work
        // until the condition holds or its limit is reached. After 400 rounds it gives up, and the
        // last check tells the caller whether it succeeded.
        for (int i = 0; i < 400 && !until(); ++i) {
            loop->runFrames(1);
            loop->runUntil(until, 25);
        }
        return until();
    }

    testing::RepositoryService repository;
    testing::ShopService shop;
    std::shared_ptr<ReferenceResolver> resolver;
    std::shared_ptr<InstanceCache> cache;
};

TEST_F(InventoryInfoEndToEndTest, ASkuOnlyTileMakesOneShopCallAndServesItsReadersInOrder) {
    const std::string uri = "object:/Catalog/World/Tiles/100_ur_intern/Bistro/001";
    repository.put(uri, RoomBuilder::bytes(RoomBuilder::tile(4, 8), runtime.classes()));
    shop.addProduct({.sku = "UR_INT_Bistro", .uri = uri});
    // The shop's first reply is held back, so the three reads below happen while the one call is
    // still open.
    world.script(testing::ShopService::destination, "getProductsBySku", 0, testing::WorldReply::asUsual().held("shop"));
    auto info = std::make_shared<InventoryInfoImpl>();
    info->setSku(Text("UR_INT_Bistro"));
    info->setParent(std::make_shared<World2TileCfg>());

    std::vector<std::string> order;
    std::vector<ItemPendingError> errors;
    for (const char* name : {"first", "second", "third"}) {
        try {
            info->data();
            ADD_FAILURE() << "not pending";
        } catch (ItemPendingError& e) {
            errors.push_back(e);
            // The name is captured by value because the loop variable changes; order is captured
            // by reference and outlives the waits below.
            e.addResponder(makeResponder(
                [&order, name](const Value& answer) {
                    auto event = answer.as<ResultEvent>();
                    order.push_back(std::string(name) + (event && event->result.as<World2TileImpl>() ? ":tile" : ":?"));
                },
                [&order, name](const Value&) { order.push_back(std::string(name) + ":fault"); }));
        }
    }
    ASSERT_EQ(errors.size(), 3u);
    // The three readers got the same pending error, so one answer can serve them in the order they
    // joined.
    EXPECT_TRUE(errors[0].sameAs(errors[1]) && errors[1].sameAs(errors[2]));
    EXPECT_STREQ(errors[0].what(), "data unavailable");
    // Waits until the request has reached the shop, and only then lets the reply go.
    ASSERT_TRUE(wait([&] { return !shop.productRequests().empty(); }));
    world.release("shop");
    // Needs frames as well: once the shop has given the uri, the resolver still has to fetch the
    // object from the repository.
    ASSERT_TRUE(waitFrames([&] { return order.size() == 3; }));

    EXPECT_EQ(order, (std::vector<std::string>{"first:tile", "second:tile", "third:tile"}));
    // One request with one SKU, although data() was read three times.
    EXPECT_EQ(shop.productRequests(), std::vector<std::vector<std::string>>{{"UR_INT_Bistro"}});
    // The uri found by the shop is stored on the item, which started with a SKU alone.
    EXPECT_EQ(info->uri().str(), uri);
    auto tile = info->data().as<World2TileImpl>();
    ASSERT_TRUE(tile);
    ASSERT_TRUE(tile->position());
    // The 4 comes from tile(4, 8), so the stored bytes were decoded into a real position.
    EXPECT_EQ(tile->position()->x(), 4);
}

TEST_F(InventoryInfoEndToEndTest, ASkuTheShopDoesNotKnowFaultsItsWaitersAndIsAskedAgainOnTheNextRead) {
    auto info = std::make_shared<InventoryInfoImpl>();
    info->setSku(Text("NO_SUCH_SKU"));
    int faults = 0;
    try {
        info->data();
    } catch (ItemPendingError& e) {
        e.addResponder(makeResponder([](const Value&) {}, [&](const Value&) { ++faults; }));
    }
    // No uri is found, so the resolver has nothing to send and a wait without frames is enough.
    ASSERT_TRUE(wait([&] { return faults == 1; }));
    // The failure is not remembered: this read is pending again and sends a second request.
    EXPECT_THROW(info->data(), ItemPendingError);
    // Also waits for the second load to end, so that no request is still open when the fixture is
    // taken down.
    ASSERT_TRUE(wait([&] { return shop.productRequests().size() == 2 && !info->isLoading(); }));
}

TEST_F(InventoryInfoEndToEndTest, AContainerMissingInItsFacingComesFromTheComponentAtThePlainUri) {
    const std::string uri = "object:/Catalog/Furniture/Chair";
    // The facing's own uri fails in the repository, which forces the way through the component at
    // the plain uri.
    repository.putFailing(uri + "/SE");
    repository.put(uri, RoomBuilder::bytes(RoomBuilder::component({{"SE", RoomBuilder::container("CHAIRSE", "SE")},
                                                                   {"SW", RoomBuilder::container("CHAIRSW", "SW")}}),
                                           runtime.classes()));
    auto cfg = std::make_shared<World2ObjectContainerCfg>();
    cfg->setAttitude(Text("SE"));
    auto info = std::make_shared<InventoryInfoImpl>();
    info->setUri(Text(uri));
    info->setParent(cfg);
    // Undefined means that no answer has come. A fault stores a text here, so the wait ends in
    // both cases and the failure message can show what arrived.
    Value arrived;
    try {
        info->data();
    } catch (ItemPendingError& e) {
        e.addResponder(makeResponder([&](const Value& answer) { arrived = answer.as<ResultEvent>()->result; },
                                     [&](const Value&) { arrived = Value(Text("fault")); }));
    }
    ASSERT_TRUE(waitFrames([&] { return !arrived.isUndefined(); }));
    auto container = arrived.as<World2ObjectContainerImpl>();
    ASSERT_TRUE(container) << toDisplayText(arrived).str();
    EXPECT_EQ(container->uid().str(), "CHAIRSE");
    const auto files = repository.fileRequests();
    // The order of the file requests shows that the facing was tried first and the plain uri only
    // after it failed.
    EXPECT_EQ(files, (std::vector<std::string>{uri + "/SE", uri}));
}

}  // namespace
}  // namespace kalvo

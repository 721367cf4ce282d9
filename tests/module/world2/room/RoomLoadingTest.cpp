/*
 * Loads World2RoomImpl models from hand-made configurations and checks what they announce, hold
 * and send to the services. The repository serves tiles and containers as encoded bytes, the shop
 * and room management services answer calls, and recording mediators stand in for the
 * interactive-object manager and the tracker. A test usually builds a room with makeRoom(), puts
 * it into its context with join() and starts loading with ensurePreInitialization(); some swap the
 * last two on purpose. Answers arrive only while the loop runs, so tests wait with waitFrames() or
 * wait(), and settle() lets late answers come in before the fixture goes away.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/cache/InstanceCache.h"
#include "core/or/ObjectByUriLoader.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ReferenceResolver.h"
#include "core/persistence/PersistenceUtil.h"
#include "domain/DomainTypeBridges.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "domain/services/AccountingServices.gen.h"
#include "module/world2/objects/World2ObjectComponentImpl.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/persistence/strategies/HLO.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/World2TileImpl.h"
#include "module/world2/room/controller/World2RoomControllerBase.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/RoomBuilder.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/ShopService.h"

namespace kalvo {
namespace {

using testing::RoomBuilder;
using testing::typedObject;

constexpr const char* kIsrn = "0-42-1";
constexpr const char* kTileUri = "object:/Catalog/World/Tiles/100_ur_intern/Bistro/001";
constexpr const char* kChairUri = "object:/Catalog/Furniture/Chair";
// The chair is a functional item, which needs its product's sku to stay in the room.
constexpr const char* kChairSku = "FI_CHAIR";
constexpr const char* kLampUri = "object:/Catalog/Furniture/Lamp";

// The interactive-object manager as the room model calls it: each call and its room id and the
// uids of the objects it was given.
class RecordingHloManager : public testing::LambdaMediator, public Recording<IHLOManager> {
public:
    RecordingHloManager() : LambdaMediator(Text("HLOManager"), {&IHLOManager::desc}) {}
    void roomCompleteSyncHLOStates(Text roomId, std::shared_ptr<VectorObject> objects) override {
        record("sync", roomId, objects);
    }
    void roomCompleteLoadHLObjectDescriptors(Text roomId, std::shared_ptr<VectorObject> objects) override {
        record("descriptors", roomId, objects);
    }
    void checkSuggestedHloHelp(Text roomId, std::shared_ptr<VectorObject> objects) override {
        record("checkHelp", roomId, objects);
    }
    void clearSuggestedHloHelp(Text roomId) override { calls.push_back("clearHelp " + roomId.str()); }
    void roomDestroySyncedHLOStates(Text roomId) override { calls.push_back("destroy " + roomId.str()); }
    std::vector<std::string> calls;

private:
    // Writes one line per call, for example "sync 0-42-1 SEAT": the call, the room id, then the
    // uid of each object in the order given. A null collection counts as an empty one and leaves
    // the line at the room id.
    void record(const char* what, const Text& roomId, const std::shared_ptr<VectorObject>& objects) {
        std::string line = std::string(what) + " " + roomId.str();
        for (const auto& o : objects ? objects->items() : ValueList{})
            line += " " + o.as<World2PersistableObject>()->uid().str();
        calls.push_back(line);
    }
};

// Keeps the names of the tracked functions in order and drops their arguments.
class RecordingTracker : public testing::LambdaMediator, public IFenloTracker {
public:
    RecordingTracker() : LambdaMediator(Text("FenloTracker"), {&IFenloTracker::desc}) {}
    void track(Text functionName, Args) override { tracked.push_back(functionName.str()); }
    std::vector<std::string> tracked;
};

// The product cache: the products it holds, and a pending lookup for every other SKU.
class ProductCache : public testing::LambdaMediator, public Recording<IProductCacheController> {
public:
    ProductCache() : LambdaMediator(Text("HLOFIProductCache"), {&IProductCacheController::desc}) {}
    std::shared_ptr<IProduct> getProductBySku(Text sku) override {
        // Noted before the search, so repeated questions and misses are counted as well.
        asked.push_back(sku.str());
        for (const auto& p : products)
            if (p->sku() == sku) return p;
        // Nothing here keeps the pending state, so this lookup is never answered. A product the
        // cache lacks can reach the room only by another way, such as the shop.
        throw ItemPendingError(std::make_shared<PendingState>());
    }
    std::vector<std::shared_ptr<ProductImpl>> products;
    std::vector<std::string> asked;
};

// A persistable functional item as the repository stores it inside a container: its status is
// server-fed state, so it arrives without one.
Value functionalItem(const char* uid) {
    return typedObject(World2PersistableObject::ALIAS, {{"uid", Value(Text(uid))}, {"ptype", Value(Text("HLO"))}});
}

// A container as the repository serves it. Its uid is not the one the room ends up using: the
// tests find the loaded container under the uid from the configuration.
Value containerWith(const char* uid, ValueList objects) {
    return typedObject(World2ObjectContainer::ALIAS, {{"uid", Value(Text(uid))},
                                                      {"attitude", Value(Text("SE"))},
                                                      {"objects", RoomBuilder::list(std::move(objects))}});
}

// Without a sku argument the sku is left unset, and the line item id is 0 unless given. The lamp
// uses this, as it is meant to fail before its product matters.
std::shared_ptr<InventoryInfoImpl> info(const char* uri, int32_t lineItem = 0, const char* sku = nullptr) {
    auto i = std::make_shared<InventoryInfoImpl>();
    i->setUri(Text(uri));
    i->setLineItemId(lineItem);
    if (sku) i->setSku(Text(sku));
    return i;
}

std::shared_ptr<World2TileCfg> tileCfg(const char* uri) {
    auto cfg = std::make_shared<World2TileCfg>();
    cfg->setInventoryInfo(info(uri));
    auto at = std::make_shared<P2D>();
    cfg->setPosition(at);
    return cfg;
}

// The configuration's side of a container. Its attitude SE goes with the "/SE" at the end of the
// addresses the tests serve. The room keeps the uid in capitals and at most eight characters long,
// so chair0001 becomes CHAIR000, while abc becomes ABC.
std::shared_ptr<World2ObjectContainerCfg> containerCfg(const char* uid, std::shared_ptr<InventoryInfoImpl> i) {
    auto cfg = std::make_shared<World2ObjectContainerCfg>();
    cfg->setUid(Text(uid));
    cfg->setAttitude(Text("SE"));
    cfg->setInventoryInfo(std::move(i));
    cfg->setObjects(std::make_shared<ArrayCollection>());
    return cfg;
}

// Tiles go into the backgrounds and containers into the objects. No walkable area is set, which is
// why a room built from this has no placeable area either.
std::shared_ptr<World2RoomCfg> roomCfg(std::vector<Value> tiles, std::vector<Value> containers) {
    auto cfg = std::make_shared<World2RoomCfg>();
    cfg->setBackgrounds(std::make_shared<ArrayCollection>(ValueList(tiles.begin(), tiles.end())));
    cfg->setObjects(std::make_shared<ArrayCollection>(ValueList(containers.begin(), containers.end())));
    return cfg;
}

// What the room model announced, in order.
struct Heard {
    std::vector<std::string> events;
    std::vector<Value> incomplete;
    std::vector<Subscription> subs;
    void listen(World2RoomImpl& room) {
        for (const char* type : {"complete", "roomIncomplete", "objectDataAvailable"}) {
            // The listener holds a pointer to this Heard, so it must not be moved or destroyed
            // while a room can still send events. Capturing type by value is fine, as it points to
            // a string literal.
            subs.push_back(room.addEventListener(Text(type), [this, type](Event& e) {
                std::string line = type;
                if (auto* data = dynamic_cast<KalvoVMDataEvent*>(&e)) {
                    // The raw data is kept for this event because it may be null or an inventory
                    // info, neither of which shows up in the text line. Text data is added to the
                    // line, as in "objectDataAvailable CHAIR000".
                    if (line == "roomIncomplete") incomplete.push_back(data->data);
                    if (data->data.isText()) line += " " + data->data.asText().str();
                }
                events.push_back(line);
            }));
        }
    }
};

// Room models loading against the test world: the repository serves tiles and containers, the
// shop and the room management service answer the model's calls.
class RoomLoadingTest : public rpctest::RPCManagerTest {
protected:
    RoomLoadingTest() : repository(world, "s1.kalvo.test"), shop(world), rooms(world) {
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        auto& classes = runtime.classes();
        classes.registerAlias(ObjectRef::ALIAS, ObjectRefImpl::classInfoStatic());
        classes.registerAlias(Product::ALIAS, ProductImpl::classInfoStatic());
        classes.registerAlias(World2Tile::ALIAS, World2TileImpl::classInfoStatic());
        classes.registerAlias(P2D::ALIAS, P2D::classInfoStatic());
        classes.registerAlias(World2ObjectContainer::ALIAS, World2ObjectContainerImpl::classInfoStatic());
        classes.registerAlias(World2ObjectComponent::ALIAS, World2ObjectComponentImpl::classInfoStatic());
        classes.registerAlias(World2PersistableObject::ALIAS, World2PersistableObjectImpl::classInfoStatic());
        PersistenceUtil::registerPersistenceStrategy(std::make_shared<HLO>());
        start();
        resolver = std::make_shared<ReferenceResolver>(*loop, [this] {
            return std::dynamic_pointer_cast<ObjectRepository>(manager->getRemoteService(Text("ObjectRepository")));
        });
        // One resolver serves both the instance cache and the loader by address. These setters
        // belong to the classes and not to an instance, so each fixture installs its own objects
        // anew.
        InstanceCache::setResolver(resolver);
        ObjectByUriLoader::setResolver(resolver);
        cache = std::make_shared<InstanceCache>(manager);
        ObjectRefImpl::setInstanceCache(cache);
        hlo = std::make_shared<RecordingHloManager>();
        client.context(contexts::HLOManager, hlo);
        tracker = std::make_shared<RecordingTracker>();
        client.context(contexts::FenloTracker, tracker);
        repository.put(kTileUri, RoomBuilder::bytes(RoomBuilder::tile(0, 0), classes));
        shop.addProduct({.id = 2, .sku = kChairSku});
        // The chair is stored under its address plus the attitude, with a single functional item,
        // SEAT, inside. Many expectations below name that SEAT.
        repository.put(std::string(kChairUri) + "/SE",
                       RoomBuilder::bytes(containerWith("CHAIR", {functionalItem("SEAT")}), classes));
    }
    // The resolver sends at frame ticks, which a manual clock only gives when moved.
    bool waitFrames(const std::function<bool()>& until) {
        for (int i = 0; i < 400 && !until(); ++i) {
            loop->runFrames(1);
            loop->runUntil(until, 25);
        }
        return until();
    }
    // Lets a call whose answer nobody waits for come back, so nothing is left in flight.
    void settle() {
        ASSERT_TRUE(wait([&] { return HttpClient::of(runtime).activeTransfers() == 0; }));
        // The answer is handed on in a later turn of the loop.
        loop->runUntil([] { return false; }, 50);
    }
    // Listening starts after the configuration is set and before any loading, so heard has the
    // announcements of the load from its first one. All rooms of a test write into the same heard.
    std::shared_ptr<World2RoomImpl> makeRoom(std::shared_ptr<World2RoomCfg> cfg, bool owner = true) {
        auto room = std::make_shared<World2RoomImpl>();
        room->setIsrn(Text(kIsrn));
        room->setUserIsOwner(owner);
        room->setConfig(std::move(cfg));
        heard.listen(*room);
        return room;
    }
    // The room's own id ends the context name. Tests that leave the room have to delete the
    // context by exactly the same name.
    std::shared_ptr<IContextFacade> join(const std::shared_ptr<World2RoomImpl>& room) {
        return facade->createContext(Text(std::string(contexts::WorldRoom) + kIsrn), Text(), {room});
    }

    testing::RepositoryService repository;
    testing::ShopService shop;
    testing::RoomManagementService rooms;
    std::shared_ptr<ReferenceResolver> resolver;
    std::shared_ptr<InstanceCache> cache;
    std::shared_ptr<RecordingHloManager> hlo;
    std::shared_ptr<RecordingTracker> tracker;
    Heard heard;
};

// Of four items, the tile and the chair arrive while the lamp and the foreign entry fail. Failed
// items stay in the pending count, so it stops at 2 and the room can never become complete,
// however often it is prepared again.
TEST_F(RoomLoadingTest, AFailedItemKeepsTheRoomIncompleteAndEachLaterPreparationAnnouncesItAgain) {
    // Both the address with the attitude and the bare one fail, so the lamp cannot be had from
    // either.
    repository.putFailing(std::string(kLampUri) + "/SE");
    repository.putFailing(kLampUri);
    auto lamp = info(kLampUri, 3);
    auto room = makeRoom(
        roomCfg({Value(tileCfg(kTileUri))},
                {Value(containerCfg("chair0001", info(kChairUri, 2, kChairSku))), Value(containerCfg("L", lamp)),
                 // Room files are outside bytes: an entry of another kind fails as one item.
                 Value(std::make_shared<P2D>())}));
    room->ensurePreInitialization();
    EXPECT_EQ(room->pendingObjectDataCount(), 4);
    ASSERT_TRUE(waitFrames([&] { return room->pendingObjectFaults() == 2 && room->pendingObjectDataCount() == 2; }));

    // The foreign entry is announced first and with null, having no inventory info to name. The
    // lamp follows with the very info object from its configuration, which tells a listener which
    // item is missing.
    ASSERT_EQ(heard.incomplete.size(), 2u);
    EXPECT_TRUE(heard.incomplete[0].isNull());
    EXPECT_EQ(heard.incomplete[1].asObject().get(), lamp.get());
    EXPECT_EQ(room->backgrounds()->length(), 1u);
    ASSERT_EQ(room->objects()->length(), 1u);
    EXPECT_EQ(room->objects()->getItemAt(0).as<World2ObjectContainer>()->uid().str(), "CHAIR000");
    EXPECT_FALSE(room->roomComplete());

    heard.events.clear();
    room->ensurePreInitialization();
    room->ensurePreInitialization();
    // The repeated announcement is delayed by 50 on the manual clock: nothing at 49, both at 50.
    // Two preparations give two announcements, so they are not merged into one.
    loop->advance(49);
    EXPECT_TRUE(heard.events.empty());
    loop->advance(1);
    EXPECT_EQ(heard.events, (std::vector<std::string>(2, "roomIncomplete no metadata this is a retry")));
    EXPECT_FALSE(room->roomComplete());
}

// Completion and joining can happen in either order. The first room is complete before it has a
// context, so its calls must wait for the join; the second joins first and makes them on
// completion.
TEST_F(RoomLoadingTest, ARoomCompleteBeforeItsContextMakesItsHloCallsAndTheRunsOneTrackingCallOnJoining) {
    auto room = makeRoom(
        roomCfg({Value(tileCfg(kTileUri))}, {Value(containerCfg("chair0001", info(kChairUri, 2, kChairSku)))}));
    room->ensurePreInitialization();
    ASSERT_TRUE(waitFrames([&] { return room->roomComplete(); }));
    EXPECT_EQ(heard.events, (std::vector<std::string>{"objectDataAvailable CHAIR000", "complete"}));
    EXPECT_TRUE(hlo->calls.empty());
    EXPECT_TRUE(tracker->tracked.empty());

    auto context = join(room);
    // The owner's room syncs the states, loads the descriptors and clears the suggested help, all
    // during the join. The visitor's room further down makes no sync call and has its help checked
    // instead of cleared.
    EXPECT_EQ(hlo->calls,
              (std::vector<std::string>{"sync 0-42-1 SEAT", "descriptors 0-42-1 SEAT", "clearHelp 0-42-1"}));
    EXPECT_EQ(tracker->tracked, std::vector<std::string>{"onLoadingComplete"});
    EXPECT_TRUE(room->persistenceUtil());
    EXPECT_EQ(room->placeableArea(), nullptr);  // no walkable area to copy

    // A visitor's room completing in its context later in the run: help is checked, no tracking.
    hlo->calls.clear();
    facade->deleteContext(Text(std::string(contexts::WorldRoom) + kIsrn));
    auto visited = makeRoom(roomCfg({}, {Value(containerCfg("chair0002", info(kChairUri, 2, kChairSku)))}), false);
    join(visited);
    visited->ensurePreInitialization();
    ASSERT_TRUE(waitFrames([&] { return visited->roomComplete(); }));
    EXPECT_EQ(hlo->calls,
              (std::vector<std::string>{"destroy 0-42-1", "descriptors 0-42-1 SEAT", "checkHelp 0-42-1 SEAT"}));
    // Still the one call from the owner's room: the second completion adds none.
    EXPECT_EQ(tracker->tracked.size(), 1u);
    EXPECT_FALSE(visited->persistenceUtil());
}

// Line item 77 was in the room as ABC and is taken out. When a new configuration brings it back as
// NEWUID12, it must get its former uid again, while line item 78, which the room has not seen,
// keeps OTHER001.
TEST_F(RoomLoadingTest, ALineItemTakenOutComesBackWithItsUid) {
    auto room = makeRoom(roomCfg({}, {Value(containerCfg("abc", info(kChairUri, 77, kChairSku)))}));
    join(room);
    room->ensurePreInitialization();
    ASSERT_TRUE(waitFrames([&] { return room->roomComplete(); }));
    room->objects()->removeItemAt(0);
    EXPECT_EQ(room->objects()->length(), 0u);

    room->applyConfig(roomCfg({}, {Value(containerCfg("NEWUID12", info(kChairUri, 77, kChairSku))),
                                   Value(containerCfg("OTHER001", info(kChairUri, 78, kChairSku)))}));
    ASSERT_TRUE(waitFrames([&] { return room->objects()->length() == 2; }));
    std::vector<std::string> uids;
    for (const auto& item : room->objects()->items()) uids.push_back(item.as<World2ObjectContainer>()->uid().str());
    // The containers may arrive in any order, so the uids are sorted before they are compared.
    std::sort(uids.begin(), uids.end());
    EXPECT_EQ(uids, (std::vector<std::string>{"ABC", "OTHER001"}));
    // The lookup by uid has to know the restored uid as well, not just the container itself.
    EXPECT_TRUE(room->children()->members().find("ABC"));
}

// Three containers share one served file whose functional item has no status, so all three lack
// state. The shop's tag decides which is repaired: line item 5 carries r0-42-1, 6 carries the
// capital form and 7 has no tag, so only 5 is fixed.
TEST_F(RoomLoadingTest, MissingStateIsRepairedOnlyForLineItemsTheShopPlacesInThisRoom) {
    repository.put("object:/Catalog/Hlo/SE",
                   RoomBuilder::bytes(containerWith("HLOS", {functionalItem("A")}), runtime.classes()));
    shop.setLineItemTag(5, "r0-42-1");
    shop.setLineItemTag(6, "R0-42-1");  // the tag asked with does not place it in the room
    // A visitor's client also checks the room it loaded.
    auto room = makeRoom(roomCfg({}, {Value(containerCfg("H5", info("object:/Catalog/Hlo", 5, "FI_WELL"))),
                                      Value(containerCfg("H6", info("object:/Catalog/Hlo", 6, "FI_WELL"))),
                                      Value(containerCfg("H7", info("object:/Catalog/Hlo", 7, "FI_WELL")))}),
                         false);
    join(room);
    room->ensurePreInitialization();
    ASSERT_TRUE(waitFrames([&] { return !rooms.fixes().empty(); }));
    // Runs on after the first fix, so that a second request would show up in the count below.
    settle();

    using Asked = testing::ShopService::AskedLineItem;
    // All three line items are asked for in a single request, each with the capital form of the
    // tag, although the match that counts is the small one.
    EXPECT_EQ(shop.lineItemIdRequests(),
              (std::vector<std::vector<Asked>>{{{"R0-42-1", 5}, {"R0-42-1", 6}, {"R0-42-1", 7}}}));
    const auto fixes = rooms.fixes();
    ASSERT_EQ(fixes.size(), 1u);
    EXPECT_EQ(fixes[0].roomId, kIsrn);
    // The path leads from the container to its item A and the status missing there; the number
    // beside it is the line item whose container is meant.
    EXPECT_EQ(fixes[0].add, (std::vector<std::pair<std::string, int32_t>>{{"children.A.transients.status", 5}}));
    EXPECT_TRUE(fixes[0].update.empty());
    EXPECT_TRUE(fixes[0].remove.empty());
    EXPECT_TRUE(room->integrityCheckRan());
}

// Deleting the context is what disposes of the room. The test's own pointer keeps the model alive,
// so its flags can still be read afterwards.
TEST_F(RoomLoadingTest, LeavingWithoutSavingDiscardsTheEditsWhenTheRoomIsDisposed) {
    auto room = makeRoom(roomCfg({}, {}));
    auto context = join(room);
    room->ensurePreInitialization();
    room->setHasChanges(true);
    room->setDiscardOnDispose(true);
    facade->deleteContext(Text(std::string(contexts::WorldRoom) + kIsrn));
    // Checked without turning the loop: the flag is cleared during the deletion itself. The shop
    // hears of it by a call, which has to be waited for.
    EXPECT_FALSE(room->hasChanges());
    ASSERT_TRUE(wait([&] { return shop.clearEditTagsCount() == 1; }));
    settle();
}

TEST_F(RoomLoadingTest, CompactionFillsTheUrisOfSkuOnlyItemsAndDropsItemsWithoutProduct) {
    shop.addProduct({7, "UR_SOFA", "object:/Catalog/Furniture/Sofa"});
    auto room = makeRoom(roomCfg({}, {}));
    room->ensurePreInitialization();
    // Puts a container straight into the loaded room, with a sku but no address. The info is
    // returned so that the test can see whether compaction filled in the address on that same
    // object.
    const auto place = [&](const char* uid, const char* sku) {
        auto c = std::make_shared<World2ObjectContainerImpl>();
        c->setUid(Text(uid));
        auto i = std::make_shared<InventoryInfoImpl>();
        i->setSku(Text(sku));
        c->setInventoryInfo(i);
        c->setObjects(std::make_shared<ArrayCollection>());
        room->objects()->addItem(Value(c));
        return i;
    };
    auto sofa = place("SOFA0001", "UR_SOFA");
    auto secondSofa = place("SOFA0002", "UR_SOFA");
    place("GONE0001", "UR_GONE");

    std::vector<std::string> told;
    try {
        // The first pass cannot store the room while addresses are missing, so it throws a pending
        // error instead of returning. Getting past this line would mean that nothing had been
        // looked up.
        room->compact();
        ADD_FAILURE() << "nothing awaited";
    } catch (ItemPendingError& pending) {
        EXPECT_STREQ(pending.what(), "uris pending");
        // Two callers wait on the same error. Both must be told, in the order they were added, and
        // with a result: a fault would leave "a!" or "b!" in the list.
        for (const char* name : {"a", "b"})
            pending.addResponder(
                makeResponder([&told, name](const Value&) { told.push_back(name); },
                              [&told, name](const Value&) { told.push_back(std::string(name) + "!"); }));
    }
    ASSERT_TRUE(wait([&] { return told.size() == 2; }));
    EXPECT_EQ(told, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(sofa->uri().str(), "object:/Catalog/Furniture/Sofa");
    EXPECT_EQ(secondSofa->uri().str(), "object:/Catalog/Furniture/Sofa");
    // Three containers were placed. The shop knows no UR_GONE, so that one is dropped from the
    // objects and from the lookup by uid, and both sofas remain.
    ASSERT_EQ(room->objects()->length(), 2u);
    EXPECT_FALSE(room->children()->members().find("GONE0001"));
    // One request covers all items, even though two of them share a sku.
    EXPECT_EQ(world.callCount("ShopService", "getProductsBySku"), 1);
    // The waiting caller's second pass finds nothing to look up and stores the room as it stands.
    room->compact();
    EXPECT_EQ(room->config()->objects()->length(), 2u);
}

// One product comes from the cache and the other from the shop, and both must end up as properties
// of the functional items. A client. prefix is taken off the name, a plain name is kept, and
// server.cost does not appear as cost.
TEST_F(RoomLoadingTest, CompletionGivesObjectsTheAttributesOfTheirProductFromTheCacheOrTheShop) {
    // In this test the name means the product cache and hides the fixture's instance cache.
    auto cache = std::make_shared<ProductCache>();
    auto cached = std::make_shared<ProductImpl>();
    cached->setSku(Text("FI_WELL"));
    auto attributes = makeObject();
    attributes->set(Text("client.textCeiling"), Value(Text("Full")));
    cached->setAttributes(attributes);
    cache->products.push_back(cached);
    client.context(contexts::HLOFIProductCache, cache);
    shop.addProduct({.id = 8, .sku = "FI_OVEN", .attributes = {{"title", "Oven"}, {"server.cost", "9"}}});
    repository.put("object:/Catalog/Hlo/SE",
                   RoomBuilder::bytes(containerWith("HLOS", {functionalItem("A")}), runtime.classes()));

    auto room = makeRoom(roomCfg({}, {Value(containerCfg("WELL", info("object:/Catalog/Hlo", 5, "FI_WELL"))),
                                      Value(containerCfg("OVEN1", info("object:/Catalog/Hlo", 6, "FI_OVEN"))),
                                      Value(containerCfg("OVEN2", info("object:/Catalog/Hlo", 7, "FI_OVEN")))}));
    join(room);
    room->ensurePreInitialization();
    // Reads a property of the first object in a container. The texts "no container" and "none"
    // tell a container that has not arrived from a property that is not set, so the function can
    // be polled while the room is still loading.
    const auto property = [&](const char* uid, const char* name) {
        auto container = room->children()->members().find(uid);
        if (!container) return std::string("no container");
        auto object = container->as<World2ObjectContainer>()->objects()->getItemAt(0).as<World2PersistableObject>();
        const Value* value = object->properties() ? object->properties()->members().find(name) : nullptr;
        return value ? coerceText(*value).str() : std::string("none");
    };
    ASSERT_TRUE(waitFrames([&] { return property("OVEN2", "title") == "Oven"; }));
    // The integrity check's line item lookup of these functional items is answered too.
    ASSERT_TRUE(wait([&] { return shop.lineItemIdRequests().size() == 1; }));
    settle();
    EXPECT_EQ(property("WELL", "textCeiling"), "Full");
    EXPECT_EQ(property("OVEN1", "title"), "Oven");
    EXPECT_EQ(property("OVEN1", "cost"), "none");
    // One shop request for the SKUs the cache lacks, each SKU once.
    EXPECT_EQ(world.callCount("ShopService", "getProductsBySku"), 1);
    // The cache is asked once per object, so FI_OVEN appears twice. The request to the shop is
    // what gets merged.
    EXPECT_EQ(cache->asked, (std::vector<std::string>{"FI_WELL", "FI_OVEN", "FI_OVEN"}));
}

TEST_F(RoomLoadingTest, APropertyStateForAContainerStillLoadingIsAppliedWhenItArrives) {
    auto room = makeRoom(
        roomCfg({Value(tileCfg(kTileUri))}, {Value(containerCfg("chair0001", info(kChairUri, 2, kChairSku)))}));
    // The rule hands a state back to the same function that first received it. By the time the
    // room uses the rule, the container is there and the state finds its target.
    room->setPropertyStateRule([](World2RoomImpl& r, const std::shared_ptr<PropertyState>& state) {
        World2RoomControllerBase::setPropertyState(r.shared_from_this(), state);
    });
    auto state = std::make_shared<PropertyState>();
    // The path has to use the uid the room gives the container, CHAIR000, not the chair0001
    // written in the configuration. Below that it names the item SEAT and the transient property
    // to set.
    state->setKey(Text("children.CHAIR000.children.SEAT.transients.flag"));
    state->setValue(Value(Text("on")));
    // Set before loading has begun, so the container cannot exist yet and the state has to be kept
    // until it arrives.
    World2RoomControllerBase::setPropertyState(room, state);
    room->ensurePreInitialization();
    ASSERT_TRUE(waitFrames([&] { return room->pendingObjectDataCount() == 0; }));
    auto chair = room->children()->get("CHAIR000").as<World2ObjectContainer>();
    ASSERT_TRUE(chair);
    auto seat = chair->children()->get("SEAT").as<World2PersistableObject>();
    ASSERT_TRUE(seat);
    ASSERT_TRUE(seat->transients());
    EXPECT_EQ(seat->transients()->get("flag").asText(), "on");
}

// A room left while its tile is still on its way is freed with its configuration: the pending
// item's responder does not keep the configuration alive.
TEST_F(RoomLoadingTest, ARoomDroppedWhileATileLoadsLetsItsConfigurationGo) {
    // The tile's answer is held back, which keeps the item pending for as long as the test needs.
    repository.hold(kTileUri);
    auto cfg = tileCfg(kTileUri);
    std::weak_ptr<World2TileCfg> weakCfg = cfg;
    auto room = makeRoom(roomCfg({Value(cfg)}, {}));
    std::weak_ptr<World2RoomImpl> weakRoom = room;
    room->ensurePreInitialization();
    ASSERT_EQ(room->pendingObjectDataCount(), 1);
    // Gives up the test's own references. The configuration is then held through the room alone,
    // so both weak pointers expire unless the load in progress keeps one of them alive.
    cfg.reset();
    room.reset();
    EXPECT_TRUE(weakRoom.expired());
    EXPECT_TRUE(weakCfg.expired());
    // The answer is let through after the room is gone, so the late arrival is handled with no
    // model left to receive it.
    repository.release(kTileUri);
    settle();
}

}  // namespace
}  // namespace kalvo

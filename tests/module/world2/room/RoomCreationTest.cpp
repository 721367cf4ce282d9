/*
 * Drives the creation of user rooms from end to end through fake remote services and checks what
 * the services recorded, what the caller was answered and what was logged. The fixture stores
 * serialised templates and furniture in a fake repository and installs the static resolvers and
 * cache that object references load through, so it has to be complete before a creation starts. A
 * creation answers through a responder that appends to a shared list, and the tests turn the event
 * loop frame by frame until that list has grown. Purchases, commits and log records pile up within
 * a test, so table rows compare against a count, a mark or the last entry. The creation lock is
 * static, and the tests that end a creation check that it has been released.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/cache/InstanceCache.h"
#include "core/mapping/Mapping.h"
#include "core/or/ObjectByUriLoader.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ReferenceResolver.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/DomainTypeBridges.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/content/References.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "domain/services/AccountingServices.gen.h"
#include "module/inventory/Inventory.h"
#include "module/world2/avatar/AvatarClientClasses.gen.h"
#include "module/world2/objects/ObjectsClientClasses.gen.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/room/RoomClientClasses.gen.h"
#include "module/world2/room/RoomTemplatePicture.h"
#include "module/world2/room/World2RoomCreation.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/display/BitmapData.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/ServerLog.h"
#include "support/PictureBytes.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/RoomBuilder.h"
#include "support/world/WorldValues.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/ShopService.h"
#include "uikit/ClientTypeBridges.h"

namespace kalvo {
namespace {

using testing::RoomBuilder;
using testing::typedObject;
using testing::WorldReply;
using Creation = testing::RoomManagementService::UserRoomCreation;

// The expectations spell this number out: it is the middle part of "0-1234567-0" and
// "0-1234567-4", it stands in the logged "profileId: 1234567", and its remainders by 5 and 3 pick
// the template in the split test. Changing it means changing those literals too.
constexpr int32_t kOwnId = 1234567;
constexpr const char* kTemplateSku = "UR_TEMPLATE";
// Used as it stands by most tests, and as a prefix where one test needs several templates, for
// example "Beton0" or "Beton/T2".
constexpr const char* kTemplateUri = "object:/RoomTemplates/Beton";
constexpr const char* kSofaUri = "object:/Catalog/Furniture/Sofa";
constexpr const char* kLampUri = "object:/Catalog/Furniture/Lamp";
constexpr const char* kFloorUri = "object:/Catalog/World/Tiles/Beton";

// The name "Mira" is what a room is called when its template has no usable title. The profile is
// handed out as an interface, while profile_ stays public so that tests can set and read the same
// object directly.
class OwnUser : public Recording<IUserData> {
public:
    int32_t profileId() override { return kOwnId; }
    Text name() override { return Text("Mira"); }
    std::shared_ptr<IMyProfileInfo> profile() override { return profile_; }
    std::shared_ptr<MyProfileInfo> profile_ = std::make_shared<MyProfileInfo>();
};

// What a creation answered: "result" or "fault", with the event's content.
struct Answer {
    std::string kind;
    Value result;                            // of a result event
    std::shared_ptr<platform::Fault> fault;  // of a fault event
    // A result is recorded with false as well, even when it came in an event, so the flag tells
    // something only when kind is "fault".
    bool faultEvent = false;                 // false: answered with no event at all
};

// A furniture item as the repository holds it for the facing "SE"; with a microphone when asked.
Value furniture(const char* uid, bool microphone = false) {
    ValueList objects;
    // The position is relative to the container and its fractions are chosen for the rounding
    // check: in a container at (100, 200) it gives 110.5 and 220.4, which must arrive as 111 and
    // 220.
    if (microphone)
        objects.push_back(
            typedObject("com.kalvo.domain.World2MicrophoneObject", {{"uid", Value(Text("MIC"))},
                                                                    {"micPosition", RoomBuilder::point(10.5, 20.4)},
                                                                    {"radius", Value(50.0)},
                                                                    {"volume", Value(100.0)}}));
    return typedObject(
        "com.kalvo.domain.World2ObjectContainer",
        {{"uid", Value(Text(uid))}, {"attitude", Value(Text("SE"))}, {"objects", RoomBuilder::list(objects)}});
}

// A configured container of the template: its uid, its sku (none: "") and where its item is.
struct Placed {
    const char* uid;
    const char* sku;
    const char* uri;
};

// User rooms created against the test world: the shop, the room management, the repository
// that holds the templates and their furniture, the inventory that buys, and the user.
class RoomCreationTest : public rpctest::RPCManagerTest {
protected:
    // The order matters. The bridges and class aliases come first because the repository files
    // written at the end are serialised with runtime.classes(), and start() precedes the resolver
    // that asks the manager for its service.
    RoomCreationTest() : shop(world), rooms(world), repository(world, "s1.kalvo.test") {
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerClientTypeBridges(TypeBridges::of(runtime));
        ObjectsClientClasses::registerClientClasses(runtime.classes());
        AvatarClientClasses::registerClientClasses(runtime.classes());
        RoomClientClasses::registerClientClasses(runtime.classes());
        auto& classes = runtime.classes();
        classes.registerAlias(ObjectRef::ALIAS, ObjectRefImpl::classInfoStatic());
        classes.registerAlias(Product::ALIAS, ProductImpl::classInfoStatic());
        classes.registerAlias(P2D::ALIAS, P2D::classInfoStatic());
        classes.registerAlias(World2ObjectContainer::ALIAS, World2ObjectContainerImpl::classInfoStatic());
        texts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("world"));
        texts->set(Text("roomCreationFailed"), Value(Text("Your room could not be made.")));
        // This text names the template used for a first room when the domain is neither the
        // production nor the fixes domain.
        texts->set(Text("debugRoomCreationSku"), Value(Text(kTemplateSku)));
        platform::ResourceManager::getInstance().addResourceBundle(texts);
        start();
        // The service is looked up when the resolver asks for it, not here. The cast gives null if
        // the manager returns something that is not an ObjectRepository.
        resolver = std::make_shared<ReferenceResolver>(*loop, [this] {
            return std::dynamic_pointer_cast<ObjectRepository>(manager->getRemoteService(Text("ObjectRepository")));
        });
        // These setters are static, so their values are shared by the whole process. Each fixture
        // installs its own resolver and cache in place of the ones an earlier test left behind.
        InstanceCache::setResolver(resolver);
        ObjectByUriLoader::setResolver(resolver);
        ResourceRefImpl::setResolver(resolver);
        cache = std::make_shared<InstanceCache>(manager);
        ObjectRefImpl::setInstanceCache(cache);
        client.user(user);
        client.context(contexts::Inventory, std::make_shared<Inventory>());
        // Placeholder room id. Tests tell from it whether a creation wrote to the profile: slot 0
        // replaces it, while another slot or a refused commit leaves "none" in place.
        user->profile_->setIsrn(Text("none"));
        user->profile_->setRoomSlotCount(2);
        rooms.setCreationOwner(kOwnId);
        // Furniture is stored under its uri plus the facing, so "/SE" has to agree with the
        // attitude that addTemplate gives its containers. The floor tile below has no facing and
        // is stored under the bare uri.
        repository.put(kSofaUri + std::string("/SE"), RoomBuilder::bytes(furniture("SOFA", true), runtime.classes()));
        repository.put(kLampUri + std::string("/SE"), RoomBuilder::bytes(furniture("LAMP"), runtime.classes()));
        repository.put(kFloorUri, RoomBuilder::bytes(RoomBuilder::tile(0, 0), runtime.classes()));
    }

    // A room template product whose template has these containers, bought as line item 9001.
    void addTemplate(const std::string& sku, const std::string& uri, std::vector<Placed> placed,
                     std::map<std::string, std::string> attributes = {{"title", "Beton"}}) {
        ValueList containers;
        // Containers stand side by side at y 200, with x at 100, 200, 300 and so on. The first one
        // is therefore at (100, 200), which the microphone check relies on, and six of them still
        // fit into the 800 by 600 room.
        double x = 100;
        for (const Placed& p : placed) {
            containers.push_back(
                RoomBuilder::containerCfg(p.uid, "SE", RoomBuilder::inventoryInfo(p.sku, p.uri), x, 200));
            x += 100;
        }
        const Value floor = RoomBuilder::tileCfg(RoomBuilder::inventoryInfo("", kFloorUri), 0, 0);
        repository.put(
            uri, RoomBuilder::bytes(RoomBuilder::room({floor}, containers, RoomBuilder::rectangle(0, 0, 800, 600)),
                                    runtime.classes()));
        // The product leads from the sku to the template's uri, and the line item id is what a
        // purchase of that sku yields. Both are needed for a creation that starts from a sku,
        // while one that starts from a line item brings its own product.
        shop.addProduct({.id = 10, .sku = sku, .uri = uri, .type2 = "ROOM", .attributes = std::move(attributes)});
        shop.setPurchasedLineItem(sku, 9001);
    }
    std::shared_ptr<World2RoomCreation> creation() { return std::make_shared<World2RoomCreation>(); }
    // Appends one Answer for each call, so the size of the list shows whether a creation answered
    // once, twice or not yet. A value that is not wrapped in an event is accepted too: a bare
    // result is kept as it is, and a bare fault leaves the fault null and faultEvent false.
    std::shared_ptr<IResponder> recorder() {
        return makeResponder(
            [this](const Value& answer) {
                auto event = answer.as<platform::ResultEvent>();
                answers.push_back({"result", event ? event->result : answer, nullptr, false});
            },
            [this](const Value& info) {
                auto event = info.as<platform::FaultEvent>();
                answers.push_back({"fault", Value(), event ? event->fault : nullptr, event != nullptr});
            });
    }
    // The resolver and the loads move at frame ticks, which a manual clock only gives when moved.
    bool waitFrames(const std::function<bool()>& until) {
        // At most 400 rounds, each giving one frame and then letting the loop work until the
        // condition holds or its wait ends. The condition is evaluated many times, so it must not
        // change anything.
        for (int i = 0; i < 400 && !until(); ++i) {
            loop->runFrames(1);
            loop->runUntil(until, 25);
        }
        // Asked once more so that a condition met in the last round still counts as success.
        return until();
    }
    // Counts everything in the list, so a test with several creations either clears the answers
    // between them or asks for a higher n.
    bool answered(std::size_t n = 1) {
        return waitFrames([&] { return answers.size() >= n; });
    }
    // The mark is a position in the pending records. It stays meaningful only as long as nothing
    // removes records between taking it and calling loggedSince.
    std::size_t logMark() const { return ServerLog::instance().pending().size(); }
    std::vector<std::pair<std::string, std::string>> loggedSince(std::size_t mark) const {
        std::vector<std::pair<std::string, std::string>> out;
        const auto& records = ServerLog::instance().pending();
        for (std::size_t i = mark; i < records.size(); ++i)
            out.emplace_back(records[i].shortMessage.str(), records[i].message.str());
        return out;
    }
    // A product as a line item would carry it, already typed as a room and pointing at its
    // template. The reference holds just the uri here; the template is loaded when the data is
    // first asked for.
    std::shared_ptr<IProduct> roomProduct(const std::string& sku, const std::string& uri) {
        auto product = std::make_shared<ProductImpl>();
        product->setSku(Text(sku));
        product->setType2(std::make_shared<ProductType2>(Text("ROOM")));
        product->setProductImpl(std::make_shared<ObjectRefImpl>(Text(uri)));
        return product;
    }
    // The product may be null, which the furniture test uses to show that such an item is passed
    // over.
    std::shared_ptr<LineItem> owned(int32_t id, std::shared_ptr<IProduct> product) {
        auto item = std::make_shared<LineItem>();
        item->setProduct(std::move(product));
        item->itemId()->setTag(Text("room"));
        item->itemId()->setId(id);
        item->setInPossession(true);
        return item;
    }
    // Carries nothing but a sku, because that is what furniture is matched by.
    std::shared_ptr<IProduct> furnitureProduct(const std::string& sku) {
        auto product = std::make_shared<ProductImpl>();
        product->setSku(Text(sku));
        return product;
    }

    // The three services are built on the world inherited from the base fixture, which is
    // constructed before them. The user has a default initialiser, so it exists by the time the
    // constructor body hands it to the client.
    testing::ShopService shop;
    testing::RoomManagementService rooms;
    testing::RepositoryService repository;
    std::shared_ptr<platform::ResourceBundle> texts;
    std::shared_ptr<ReferenceResolver> resolver;
    std::shared_ptr<InstanceCache> cache;
    std::shared_ptr<OwnUser> user = std::make_shared<OwnUser>();
    std::vector<Answer> answers;
};

// --- the template flow and the first room

TEST_F(RoomCreationTest, TheFirstRoomIsBoughtFromTheConfiguredTemplateAndCommittedWithTheCreationForm) {
    // The rows differ in the template's title only: a title becomes the room's name, while an
    // empty or absent one falls back to the user's name.
    struct Row {
        const char* what;
        std::map<std::string, std::string> attributes;
        const char* name;
    };
    const Row rows[] = {
        {"titled template", {{"title", "Beton"}}, "Beton"},
        {"empty title", {{"title", ""}}, "Mira"},
        {"no title", {{"other", "x"}}, "Mira"},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row stores its template under a uri of its own, Beton0 to Beton2, so a template
        // cached for an earlier row is not reused with the old content.
        const std::string uri = std::string(kTemplateUri) + std::to_string(n++);
        addTemplate(kTemplateSku, uri, {{"SOFA", "", kSofaUri}}, row.attributes);
        answers.clear();
        // Read anew for each row because every created room raises it: the count starts at 2 and
        // ends at 5 after three rows.
        const int32_t slots = user->profile_->roomSlotCount();
        creation()->createInitialUserRoom(recorder());
        ASSERT_TRUE(answered());
        ASSERT_EQ(answers[0].kind, "result");
        auto description = answers[0].result.as<LayoutedPlainRoomDescription>();
        ASSERT_TRUE(description);
        EXPECT_EQ(description->isrn().str(), "0-1234567-0");
        // A room in slot 0 becomes the profile's own room, so its id is written there. The
        // furniture test shows the contrast: a room in slot 3 leaves the profile's id alone.
        EXPECT_EQ(user->profile_->isrn().str(), "0-1234567-0");
        EXPECT_EQ(user->profile_->roomSlotCount(), slots + 1);
        EXPECT_FALSE(World2RoomCreation::locked());

        EXPECT_EQ(shop.purchases().back(), (testing::ShopService::Purchase{"room", kTemplateSku, "USER_ROOM_INIT"}));
        const Creation c = rooms.userRoomCreations().back();
        EXPECT_EQ(c.operation, "createUserRoom");
        // The vectors are compared element by element, so this pins both the set of properties and
        // the order in which the form assigns them. One property more, one less or two swapped
        // would fail.
        EXPECT_EQ(
            c.changedProperties,
            (std::vector<std::string>{"x", "y", "sku", "active", "visible", "maxUsers", "audioRange", "chatHistorySize",
                                      "minAge", "maxAge", "isWorld2", "requiredLevel", "requiredPrivileges", "name",
                                      "worldId", "slot", "score", "propertyDeclarations"}));
        EXPECT_EQ(c.name, row.name);
        EXPECT_EQ(c.sku, kTemplateSku);
        EXPECT_EQ(c.maxUsers, 50u);
        EXPECT_EQ(c.audioRange, 200);
        EXPECT_EQ(c.chatHistorySize, 1u);
        EXPECT_TRUE(c.active && c.visible && c.isWorld2);
        EXPECT_EQ(c.slot, 0u);
        EXPECT_EQ(c.roomApi, 1);
        // The microphone at (10.5, 20.4) in the container at (100, 200), rounded half up.
        EXPECT_EQ(c.microphones, (std::vector<std::pair<double, double>>{{111, 220}}));
    }
}

// On the production and fixes domains the sku comes from a comma separated list, at the index
// profile id modulo list length: 1234567 % 5 is 2, which gives T2, and 1234567 % 3 is 1, which
// gives T1. On other domains the list is ignored and the configured sku is bought.
TEST_F(RoomCreationTest, TheSplitFirstRoomTakesTheTemplateAtTheProfileIdModuloTheListLength) {
    // The mapping is a singleton, so the domains set here are seen by the creation without being
    // passed to it. The main domain is the one that changes per row and is compared with the other
    // two.
    auto& mapping = Mapping::getInstance();
    struct Row {
        const char* what;
        const char* domain;
        const char* list;
        const char* bought;  // "": refused before buying
    };
    const Row rows[] = {
        {"production, five templates: index 2", "kalvo.com", "T0,T1,T2,T3,T4", "T2"},
        {"fixes domain", "kalvo-fixes.com", "T0,T1,T2,T3,T4", "T2"},
        {"production, three templates: index 1", "kalvo.com", "T0,T1,T2", "T1"},
        {"elsewhere: the configured template", "kalvo-testing.com", "T0,T1,T2,T3,T4", kTemplateSku},
        {"production without a list", "kalvo.com", "", ""},
    };
    mapping.productionDomain = Text("kalvo.com");
    mapping.fixesDomain = Text("kalvo-fixes.com");
    // Every sku that a row could pick exists, so a wrong index shows up as the wrong purchase and
    // not as an unknown template. The single container has neither sku nor item uri and needs no
    // line item or furniture file.
    for (const char* sku : {"T0", "T1", "T2", "T3", "T4", kTemplateSku})
        addTemplate(sku, std::string(kTemplateUri) + "/" + sku, {{"PLANT", "", ""}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        mapping.mainDomain = Text(row.domain);
        // Set in every row, as the bundle would otherwise keep the previous list. The last row
        // needs it to be empty.
        texts->set(Text("roomCreationSkuList"), Value(Text(row.list)));
        answers.clear();
        const std::size_t bought = shop.purchases().size();
        const std::size_t mark = logMark();
        creation()->createInitialUserRoom(recorder());
        ASSERT_TRUE(answered());
        // Looks at the first character, so an empty string selects the branch where the creation
        // must fail before any purchase.
        if (*row.bought) {
            EXPECT_EQ(answers[0].kind, "result");
            ASSERT_EQ(shop.purchases().size(), bought + 1);
            EXPECT_EQ(shop.purchases().back().sku, row.bought);
        } else {
            EXPECT_EQ(answers[0].kind, "fault");
            EXPECT_TRUE(answers[0].faultEvent);
            EXPECT_EQ(shop.purchases().size(), bought);
            const auto logged = loggedSince(mark);
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_EQ(logged[0].first, "RoomCreationfailed");
            EXPECT_NE(logged[0].second.find("\nprofileId: 1234567"), std::string::npos);
            EXPECT_NE(logged[0].second.find("\ndetails: "), std::string::npos);
            EXPECT_EQ(errors->texts.back(),
                      (std::pair<int32_t, std::string>{ErrorLevel::WARNING, "Your room could not be made."}));
        }
        EXPECT_FALSE(World2RoomCreation::locked());
    }
}

// Each row breaks the flow one stage later: finding the product, buying it, reading the template,
// loading its furniture. Whatever the stage, the caller gets one fault event, the log one record,
// and the lock is free again.
TEST_F(RoomCreationTest, ATemplateFlowFailureReportsOnceReleasesTheLockAndFaultsTheResponder) {
    struct Row {
        const char* what;
        std::function<void()> arrange;
        const char* detail;
    };
    // The order of the rows matters. They all ask for UR_NOWHERE, which is unknown only until the
    // second row adds it, and that row's refusal is scripted for purchase number 1, so the first
    // row must fail without having bought anything.
    const Row rows[] = {
        {"unknown template", [] {}, "UR_NOWHERE"},
        {"purchase refused",
         [this] {
             addTemplate("UR_NOWHERE", "object:/RoomTemplates/Paid", {});
             world.script("ShopService", "purchase", 1, WorldReply::failure("IllegalState.InsufficientCredit", "poor"));
         },
         "World2RoomCreationHost::purchaseFault IllegalState.InsufficientCredit"},
        {"template not a room",
         [this] {
             // The file itself is readable, but it holds a furniture container where a room is
             // expected.
             repository.put("object:/RoomTemplates/Sofa", RoomBuilder::bytes(furniture("X"), runtime.classes()));
             shop.addProduct({.id = 11, .sku = "UR_NOWHERE", .uri = "object:/RoomTemplates/Sofa", .type2 = "ROOM"});
         },
         "is not a room"},
        {"furniture that does not load",
         [this] {
             // The template loads and only the furniture in it fails, under the uri with the
             // facing. One such item is enough to fail the whole creation.
             repository.putFailing("object:/Catalog/Broken/SE");
             addTemplate("UR_NOWHERE", "object:/RoomTemplates/Broken", {{"BROKEN", "", "object:/Catalog/Broken"}});
         },
         "roomInitIncomplete failed uri : "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.arrange();
        answers.clear();
        const std::size_t mark = logMark();
        const std::size_t created = rooms.userRoomCreations().size();
        creation()->createRoomFromTemplate(Text("UR_NOWHERE"), recorder());
        ASSERT_TRUE(answered());
        // Nothing more arrives later.
        loop->runUntil([] { return false; }, 50);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].kind, "fault");
        EXPECT_TRUE(answers[0].faultEvent);
        const auto logged = loggedSince(mark);
        ASSERT_EQ(logged.size(), 1u) << logged[0].first << ": " << logged[0].second;
        EXPECT_EQ(logged[0].first, "RoomCreationfailed");
        EXPECT_NE(logged[0].second.find(row.detail), std::string::npos) << logged[0].second;
        EXPECT_EQ(rooms.userRoomCreations().size(), created);
        EXPECT_FALSE(World2RoomCreation::locked());
    }
}

// --- furniture

TEST_F(RoomCreationTest, FurnitureIsMatchedWithTheUsersLineItemsAndUnownedContainersStayOut) {
    // Of six containers three reach the commit. One sofa takes item 77 from the request and one
    // lamp takes item 88 from the user's items; the second sofa and the second lamp find no
    // further item, and UR_GONE has none at all. The plant has no sku, needs no line item and is
    // kept with id 0.
    addTemplate(kTemplateSku, kTemplateUri,
                {{"SOFA1", "UR_SOFA", kSofaUri},
                 {"SOFA2", "UR_SOFA", kSofaUri},
                 {"LAMP", "UR_LAMP", kLampUri},
                 {"LAMP2", "UR_LAMP", kLampUri},
                 {"GONE", "UR_GONE", kLampUri},
                 {"PLANT", "", kSofaUri}});
    // The lamp is found among the user's items by sku; the sofa comes with the request.
    shop.addLineItem("room", 88, {.id = 3, .sku = "UR_LAMP"});
    // Only the first entry is usable: the second has the right sku but the id 0, and the third has
    // an id but no product. Neither may furnish the second sofa or stop the creation.
    auto interior = makeArray({Value(std::static_pointer_cast<Object>(owned(77, furnitureProduct("UR_SOFA")))),
                               Value(std::static_pointer_cast<Object>(owned(0, furnitureProduct("UR_SOFA")))),
                               Value(std::static_pointer_cast<Object>(owned(66, nullptr)))});
    auto item = owned(4242, roomProduct(kTemplateSku, kTemplateUri));
    auto made = creation();
    made->createRoomFromLineItem(item, interior, recorder(), 3, 120, 80);
    ASSERT_TRUE(answered());
    ASSERT_EQ(answers[0].kind, "result");

    // Each sku once, and only the ones the request did not bring.
    EXPECT_EQ(shop.lineItemSkuRequests(), (std::vector<std::vector<std::string>>{{"UR_LAMP", "UR_GONE"}}));
    Creation c = rooms.userRoomCreations().back();
    // The configuration follows the containers in the order they arrived.
    std::sort(c.containers.begin(), c.containers.end());
    EXPECT_EQ(c.containers, (std::vector<std::pair<std::string, int32_t>>{{"", 0}, {"UR_LAMP", 88}, {"UR_SOFA", 77}}));
    EXPECT_EQ(c.slot, 3u);
    EXPECT_EQ(c.x, 120);
    EXPECT_EQ(c.y, 80);
    // The room's line item was handed in, so nothing has to be bought.
    EXPECT_TRUE(shop.purchases().empty());
    // The room's own line item and product go with it.
    ASSERT_TRUE(made->trgRoom());
    ASSERT_TRUE(made->trgRoom()->inventoryInfo());
    EXPECT_EQ(made->trgRoom()->inventoryInfo()->lineItemId(), 4242);
    EXPECT_EQ(made->trgRoom()->inventoryInfo()->sku().str(), kTemplateSku);
    // Another slot: the profiles keep their room id, the slot count grows.
    EXPECT_EQ(user->profile_->isrn().str(), "none");
    EXPECT_EQ(user->profile_->roomSlotCount(), 3);
    // The cached template keeps every container.
    auto cached = std::dynamic_pointer_cast<ObjectRefImpl>(item->product()->productImpl())->getData().as<World2Room>();
    ASSERT_TRUE(cached && cached->config());
    EXPECT_EQ(cached->config()->objects()->length(), 6u);
}

// --- answers of the commit

TEST_F(RoomCreationTest, CommitFaultsAreAnsweredByTheirCode) {
    // The fault code decides how a refused commit ends. A user who already has a room is sent on
    // to it as if the creation had succeeded, the two line item codes reach the caller without a
    // log record or a message, and any other code is logged and shown.
    struct Row {
        const char* code;
        const char* answer;    // "result": the own first room's id
        bool shown;            // the debug text and, unless forwarding, the warning
        const char* logShort;  // "": nothing logged
    };
    const Row rows[] = {
        {"IllegalArgument.UserAlreadyHasRoom", "result", true, "IllegalArgument.UserAlreadyHasRoom will forward user"},
        {"IllegalState.LineItemInvalidRoomTag", "fault", false, ""},
        {"IllegalState.LineItemInvalidTag", "fault", false, ""},
        {"IllegalState.Other", "fault", true, "RoomCreationfailed"},
    };
    addTemplate(kTemplateSku, kTemplateUri, {{"PLANT", "", ""}});
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        // The number says which call of the operation gets the reply. It rises with each row
        // because all rows share one service, so row one answers call 1 and row four call 4, and
        // each row must commit exactly once.
        world.script("RoomManagementService", "createUserRoom", ++number, WorldReply::failure(row.code, "refused"));
        answers.clear();
        errors->texts.clear();
        const std::size_t mark = logMark();
        const int32_t slots = user->profile_->roomSlotCount();
        creation()->createRoomFromTemplate(Text(kTemplateSku), recorder());
        ASSERT_TRUE(answered());
        ASSERT_EQ(answers[0].kind, row.answer);
        if (std::string(row.answer) == "result") {
            // The result is the id of the user's first room here, not a room description as after
            // a real creation.
            EXPECT_EQ(coerceText(answers[0].result).str(), "0-1234567-0");
        } else {
            ASSERT_TRUE(answers[0].fault);
            EXPECT_EQ(answers[0].fault->faultCode.str(), row.code);
        }
        // Holds for the forwarded row too: it answers with a result, but no room was made, so the
        // count must not grow.
        EXPECT_EQ(user->profile_->roomSlotCount(), slots);
        const auto logged = loggedSince(mark);
        if (*row.logShort) {
            ASSERT_EQ(logged.size(), 1u) << logged[0].first << " / " << logged.back().first;
            EXPECT_EQ(logged[0].first, row.logShort);
            // The id is still "none" in the fourth row, which also shows that forwarding in the
            // first row did not write the room id into the profile.
            EXPECT_NE(logged[0].second.find("\nauthUser.profile.isrn none"), std::string::npos) << logged[0].second;
            EXPECT_NE(logged[0].second.find("\nbaseProfileUnavailable"), std::string::npos);
        } else {
            EXPECT_TRUE(logged.empty());
        }
        EXPECT_EQ(!errors->texts.empty(), row.shown);
        if (row.shown) {
            EXPECT_EQ(errors->texts.front().second, "DEBUG  World2RoomCreationHost::creationFault");
        }
        EXPECT_FALSE(World2RoomCreation::locked());
    }
}

// Holding back the template file freezes the first creation in the middle of its load, with the
// lock taken, and a second creation is started in that state.
TEST_F(RoomCreationTest, ARequestWhileACreationRunsIsRefusedAtOnceAndTheRunningOneGoesOn) {
    repository.hold(kTemplateUri);
    addTemplate(kTemplateSku, kTemplateUri, {{"PLANT", "", ""}});
    creation()->createRoomFromTemplate(Text(kTemplateSku), recorder());
    ASSERT_TRUE(waitFrames([&] {
        const auto files = repository.fileRequests();
        return std::find(files.begin(), files.end(), kTemplateUri) != files.end();
    }));
    EXPECT_TRUE(World2RoomCreation::locked());
    creation()->createRoomFromLineItem(owned(5, roomProduct(kTemplateSku, kTemplateUri)), nullptr, recorder(), 1);
    // Checked without turning the loop, so the refusal has to come from within the call itself.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].kind, "fault");
    // The lock belongs to the first creation. If the refused one released it on its way out, a
    // third could start alongside the running one.
    EXPECT_TRUE(World2RoomCreation::locked());
    repository.release(kTemplateUri);
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(answers[1].kind, "result");
    EXPECT_EQ(rooms.userRoomCreations().size(), 1u);
    // Slot 0 is that of the running creation; the refused request asked for slot 1.
    EXPECT_EQ(rooms.userRoomCreations()[0].slot, 0u);
    EXPECT_FALSE(World2RoomCreation::locked());
}

// --- the accept flow

TEST_F(RoomCreationTest, AnAcceptedRoomIsCommittedToAcceptUserRoomWithTheFurnitureOfTheList) {
    // The accept flow gets its line items from the service: the one typed as a room supplies the
    // template and the others its furniture. The list contains a sofa but no lamp, so of the two
    // containers only the sofa, with item 31, is committed.
    addTemplate(kTemplateSku, kTemplateUri, {{"SOFA", "UR_SOFA", kSofaUri}, {"LAMP", "UR_LAMP", kLampUri}});
    rooms.setAcceptedRoom({"0-1234567-4", "Level room"});
    // Builds a line item as the service would send it. A null type2 or uri leaves the property out
    // of the product altogether.
    auto itemValue = [](int32_t id, const char* sku, const char* type2, const char* uri) {
        std::vector<std::pair<const char*, Value>> product{{"sku", Value(Text(sku))}};
        if (type2)
            product.emplace_back("type2", typedObject("com.kalvo.domain.ProductType2", {{"val", Value(Text(type2))}}));
        if (uri)
            product.emplace_back("productImpl", typedObject("com.kalvo.domain.ObjectRef",
                                                            {{"uri", Value(Text(uri))}, {"isObject", Value(true)}}));
        return typedObject("com.kalvo.domain.LineItem",
                           {{"product", typedObject("com.kalvo.domain.Product", std::move(product))},
                            {"itemId", typedObject("com.kalvo.domain.LineItemId",
                                                   {{"tag", Value(Text("room"))}, {"id", Value(id)}})}});
    };
    // The room comes second on purpose of the check: it has to be found by its type, not by its
    // place in the list.
    rooms.setAcceptLineItems(RoomBuilder::list(
        ValueList{itemValue(31, "UR_SOFA", "FURNITURE", nullptr), itemValue(30, kTemplateSku, "ROOM", kTemplateUri)}));
    creation()->acceptRoom(recorder(), 4, 7, 9);
    ASSERT_TRUE(answered());
    ASSERT_EQ(answers[0].kind, "result");
    auto accepted = answers[0].result.as<AcceptRoomResult>();
    ASSERT_TRUE(accepted);
    const Creation c = rooms.userRoomCreations().back();
    EXPECT_EQ(c.operation, "acceptUserRoom");
    EXPECT_EQ(c.slot, 4u);
    EXPECT_EQ(c.x, 7);
    EXPECT_EQ(c.containers, (std::vector<std::pair<std::string, int32_t>>{{"UR_SOFA", 31}}));

    // A list without a room: no event at all.
    rooms.setAcceptLineItems(RoomBuilder::list(ValueList{itemValue(31, "UR_SOFA", "FURNITURE", nullptr)}));
    // From here on the second creation is observed. The answers are not cleared, so its answer is
    // the one at index 1.
    const std::size_t mark = logMark();
    creation()->acceptRoom(recorder());
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(answers[1].kind, "fault");
    EXPECT_FALSE(answers[1].faultEvent);
    const auto logged = loggedSince(mark);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].second.find("acceptRoomFromLineItems did not get a room product "), std::string::npos);
    EXPECT_FALSE(World2RoomCreation::locked());
}

// --- refreshing a room and its products

TEST_F(RoomCreationTest, ARefreshedRoomLoadsItsItemsAgainAndInvalidatedProductsLoadTheirObjectsAgain) {
    addTemplate(kTemplateSku, kTemplateUri, {{"SOFA", "", kSofaUri}, {"LAMP", "", kLampUri}});
    auto made = creation();
    made->createRoomFromTemplate(Text(kTemplateSku), recorder());
    ASSERT_TRUE(answered());
    auto room = made->trgRoom();
    ASSERT_TRUE(room && room->objects());
    ASSERT_EQ(room->objects()->length(), 2u);
    const Value sofa = room->objects()->getItemAt(0);
    const Value lamp = room->objects()->getItemAt(1);
    room->refreshRoom();
    // The count is 2 before and after the refresh, so it proves nothing by itself. That the items
    // were really made again is shown by the identity check below, where neither may be the old
    // sofa or the old lamp.
    ASSERT_TRUE(waitFrames([&] { return room->objects()->length() == 2 && room->pendingObjectDataCount() == 0; }));
    // New containers, made from the configuration again.
    std::vector<std::string> uids;
    for (const auto& item : room->objects()->items()) {
        EXPECT_FALSE(strictEquals(item, sofa) || strictEquals(item, lamp));
        uids.push_back(item.as<World2ObjectContainer>()->uid().str());
    }
    // Items join the room as their loads end, so the order is the network's.
    std::sort(uids.begin(), uids.end());
    EXPECT_EQ(uids, (std::vector<std::string>{"LAMP", "SOFA"}));

    // The room's own product holds its loaded template until it is invalidated.
    auto product = roomProduct(kTemplateSku, kTemplateUri);
    auto ref = std::dynamic_pointer_cast<ObjectRefImpl>(product->productImpl());
    Value loaded;
    // getData returns at once when the data is there and otherwise throws ItemPendingError while
    // the load goes on. Both are fine here, as the wait that follows asks the reference itself.
    try {
        loaded = ref->getData();
    } catch (ItemPendingError& pending) {
        pending.addResponder(makeResponder([&](const Value&) { loaded = Value(true); }, [](const Value&) {}));
    }
    ASSERT_TRUE(waitFrames([&] { return ref->hasData(); }));
    // The invalidation reaches the reference through the room's inventory info, so the product has
    // to be attached first. The same reference object must then report that it has no data.
    room->inventoryInfo()->setProduct(product);
    room->invalidateProductImpls();
    EXPECT_FALSE(ref->hasData());
}

// --- the template's picture

TEST_F(RoomCreationTest, TheTemplatePictureIsDecodedOrNullWhenItCannotBeHad) {
    repository.putPicture("resource:/RoomTemplates/Preview/UR_TEMPLATE", 40, 30, 0x3366CC);
    repository.putFailing("resource:/RoomTemplates/Preview/UR_BROKEN");
    struct Row {
        std::string uri;
        int width;  // 0: none
    };
    std::vector<Row> rows = {{"resource:/RoomTemplates/Preview/UR_TEMPLATE", 40},
                             {"resource:/RoomTemplates/Preview/UR_BROKEN", 0}};
    // Downloads that are no picture: none, as for a failed download.
    for (const auto& file : testing::badPictureFiles()) {
        // The size is read before the row is added, so the names run UR_BAD2, UR_BAD3 and so on,
        // and each bad file gets a uri of its own.
        rows.push_back({"resource:/RoomTemplates/Preview/UR_BAD" + std::to_string(rows.size()), 0});
        // Built from a range and not from a pointer, so zero bytes within the file do not cut it
        // short.
        repository.put(rows.back().uri, std::string(file.bytes.begin(), file.bytes.end()));
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.uri);
        // The callback is also called with null when there is no picture, so the pointer alone
        // could not tell a failed load from one that is still running.
        bool done = false;
        std::shared_ptr<platform::BitmapData> picture;
        RoomTemplatePicture::load(Text(row.uri), [&](std::shared_ptr<platform::BitmapData> p) {
            done = true;
            picture = std::move(p);
        });
        ASSERT_TRUE(waitFrames([&] { return done; }));
        if (row.width == 0) {
            EXPECT_FALSE(picture);
            continue;
        }
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), 40);
        EXPECT_EQ(picture->height(), 30);
        // The mask drops the bits above the 24 colour bits, so the comparison does not depend on
        // alpha.
        EXPECT_EQ(picture->getPixel(5, 5) & 0xFFFFFF, 0x3366CCu);
    }
}

}  // namespace
}  // namespace kalvo

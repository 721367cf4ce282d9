/*
 * Drives the client's own controllers against a test world whose services answer the calls, so
 * request, answer and client state are checked in one path. Each test first fills the world
 * services with data, then places a controller in its context, calls it there through a stub or
 * directly, and waits until the answer has changed something visible. Results are read from both
 * ends: what the controller now shows, and what the world service recorded. The fixture must have
 * registered its type bridges and started a user before a test body runs.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "core/utils/TimeUtils.h"
#include "domain/WorldServices.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/services/ProfileService.gen.h"
#include "module/world2/hlo/controller/FunctionalItemInventoryController.h"
#include "module/world2/hlo/dimes/DimesExchangeWindow.h"
#include "module/world2/hlo/dimes/DimesManager.h"
#include "module/world2/hlo/happyHour/HappyHourController.h"
#include "module/world2/objects/resourceCache/ManageableResourceCacheManager.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Responder.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/services/FunctionalItemShop.h"
#include "support/world/services/ManageableResourceService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/ShopService.h"
#include "uikit/ClientTypeBridges.h"

namespace kalvo::rpctest {
namespace {

constexpr double kMinute = 60000;
// Midnight UTC of day 20000 after the epoch, in milliseconds, so the times of day built on it are
// whole timestamps and do not depend on the day the test runs.
constexpr double kDay0 = 20000.0 * 86400000;

// Milliseconds since the epoch: at(10, 30) is kDay0 + 36000000 + 1800000.
double at(int hour, int minute) {
    return kDay0 + hour * 60 * kMinute + minute * kMinute;
}

// The world services over the remote-call manager to the test world's services, for user 4711.
class WorldServicesEndToEndTest : public RPCManagerTest {
protected:
    // The three services attach to the world before anything is started. The type bridges and the
    // ProfileService class follow, and start(user) comes after them, so the session begins with
    // all of them registered.
    WorldServicesEndToEndTest() : profiles(world), shop(world), resources(world) {
        registerClientTypeBridges(TypeBridges::of(runtime));
        registerHappyHourTypeBridges(TypeBridges::of(runtime));
        // The profile service's own stub, in place of the fixture's bare one.
        runtime.classes().registerClass(kalvo::ProfileService::classInfoStatic());
        auto user = std::make_shared<FakeUserData>(4711, Text("Al"));
        start(user);
        manager->setCredentials(Text("4711"), Text("secret"));
    }

    testing::ProfileService profiles;
    testing::ShopService shop;
    // A reference into shop, so shop has to stay declared above it: members are initialised in the
    // order of their declaration.
    testing::FunctionalItemShop& functionalItems = shop.functionalItems();
    testing::ManageableResourceService resources;
};

TEST_F(WorldServicesEndToEndTest, HappyHoursAreLoadedAgainWhenTheNextOneBegins) {
    // The two periods overlap from 10:30 to 11:00. At 10:15 the first alone is on, which gives fp
    // a factor of 2 and fi:helps none; at 10:30 the second begins and its factor of 3 for fp is
    // the one expected, although the first still runs.
    profiles.setHappyHours({{at(10, 0), at(11, 0), "fp:2"}, {at(10, 30), at(12, 0), "fp:3,fi:helps:2"}});
    // The client takes the time from the world's answers, whatever its device clock says.
    world.setClock(at(10, 15));
    auto controller = std::make_shared<HappyHourController>();
    client.context(contexts::HappyHour, controller);
    IHappyHours::Stub happyHours(Contexts::get(contexts::HappyHour));
    ASSERT_TRUE(wait([&] { return controller->loaded(); }));
    // The answer's stamp: the world's 10:15 and the little real time that passed since.
    EXPECT_GE(TimeUtils::serverTimestamp(), at(10, 15));
    EXPECT_LT(TimeUtils::serverTimestamp(), at(10, 30));
    ASSERT_NE(happyHours.getHappyHour(Text("fp")), nullptr);
    EXPECT_EQ(happyHours.getHappyHour(Text("fp"))->factor(), 2);
    EXPECT_EQ(happyHours.getHappyHour(Text("fi:helps")), nullptr);
    EXPECT_EQ(world.callCount("ProfileService", "getHappyHours"), 1);

    // The world's clock moves before the client's loop does, so the request set off by the advance
    // is answered with the 10:30 time. The advance is 15 * 60000 = 900000 ms, the distance from
    // 10:15 to the next beginning.
    world.setClock(at(10, 30));
    loop->advance(static_cast<int64_t>(15 * kMinute));
    ASSERT_TRUE(wait([&] { return world.callCount("ProfileService", "getHappyHours") == 2; }));
    // The call count rises when the world is asked, which can be before the client has the answer,
    // so the new contents need a wait of their own.
    ASSERT_TRUE(wait([&] { return happyHours.getHappyHour(Text("fi:helps")) != nullptr; }));
    EXPECT_EQ(happyHours.getHappyHour(Text("fp"))->factor(), 3);
}

TEST_F(WorldServicesEndToEndTest, TheServerIsAskedOnlyForResourcesNotYetPrimed) {
    auto cache = std::make_shared<ManageableResourceCacheManager>();
    client.context(contexts::ManageabaleResourceCache, cache);
    IManageableResourceCacheManager::Stub stub(Contexts::get(contexts::ManageabaleResourceCache));
    auto tag = [](const char* id) {
        auto t = std::make_shared<ProductTag>();
        t->setIdentifier(Text(id));
        return Value(std::static_pointer_cast<Object>(t));
    };
    std::vector<std::string> titles;
    // One responder serves both requests and titles keeps growing, which is why the waits look for
    // 2 and then 4 entries. A value that is not a ResultEvent holding a list adds nothing.
    auto responder = makeResponder([&](const Value& v) {
        auto event = v.as<ResultEvent>();
        auto list = event ? event->result.as<ArrayCollection>() : nullptr;
        for (const Value& item : list ? list->items() : ValueList{})
            if (auto t = item.as<ProductTag>()) titles.push_back(t->identifier().str() + "=" + t->title().str());
    });
    auto type = std::make_shared<ClassObject>(ProductTag::classInfoStatic());
    stub.primeResources(type, makeArray({tag("Sex:Male"), tag("pet:Dog")}), PrimeType::LOCALIZED, responder);
    ASSERT_TRUE(wait([&] { return titles.size() == 2; }));
    // The ids come back in lower case: "Sex:Male" was asked for and "sex:male" is what the tag and
    // its title carry.
    EXPECT_EQ(titles, (std::vector<std::string>{"sex:male=title of sex:male", "pet:dog=title of pet:dog"}));
    // pet:dog is known from the first request, so the world hears of cat alone, yet the responder
    // still gets both tags.
    stub.primeResources(type, makeArray({tag("pet:dog"), tag("Cat")}), PrimeType::LOCALIZED, responder);
    ASSERT_TRUE(wait([&] { return titles.size() == 4; }));
    EXPECT_EQ(resources.primes(), (std::vector<testing::ManageableResourceService::Prime>{
                                      {"LOCALIZED", {"sex:male", "pet:dog"}}, {"LOCALIZED", {"cat"}}}));
}

TEST_F(WorldServicesEndToEndTest, AnExchangeGoesToTheShopAndTheNewBalanceIsShown) {
    shop.setExchangeItem("coffee", 3);
    shop.setDimes(40);
    auto own = std::make_shared<MyProfileInfoImpl>();
    auto base = std::make_shared<BaseProfileInfo>();
    base->setVipStatus(std::make_shared<VipStatus>(Text("NONE")));
    own->setBaseProfileInfo(base);
    own->setDimes(40);
    // Adds a profile and a room to the plain fake user. The profile is null until own is assigned,
    // so that has to happen before the client is given this user.
    class User : public FakeUserData {
    public:
        using FakeUserData::FakeUserData;
        std::shared_ptr<IMyProfileInfo> profile() override { return own; }
        Text currentRoom() override { return Text("1-3100-0"); }
        std::shared_ptr<IMyProfileInfo> own;
    };
    auto user = std::make_shared<User>(4711, Text("Al"));
    user->own = own;
    client.user(user);
    functionalItems.setCount("coffee", 12);
    // The inventory stands in its context before the dimes manager asks it for the 12 coffees.
    auto inventory = std::make_shared<FunctionalItemInventoryController>();
    client.context(contexts::FunctionalItemInventory, inventory);
    auto dimes = std::make_shared<DimesManager>();
    client.context(contexts::DimesManager, dimes);

    IDimesManager::Stub(Contexts::get(contexts::DimesManager)).aquireDimes();
    ASSERT_TRUE(wait([&] { return dimes->exchangeWindow() != nullptr; }));
    auto window = dimes->exchangeWindow();
    EXPECT_EQ(window->fku(), "coffee");
    EXPECT_EQ(window->exchangeRate(), 3);
    window->exchange(5);
    // confirmedDimes() is below zero until the shop has answered, so zero or more marks the
    // arrival of the new balance.
    ASSERT_TRUE(wait([&] { return window->confirmedDimes() >= 0; }));
    // 40 dimes and 5 coffees at a rate of 3 make 40 + 5 * 3 = 55; the inventory goes from 12 to 12
    // - 5 = 7.
    EXPECT_EQ(window->confirmedDimes(), 55);
    EXPECT_EQ(window->dimes(), 55);
    // The inventory loaded the counts once and took what was exchanged.
    EXPECT_EQ(inventory->getFunctionalItemAmount(Text("coffee")), 7u);
    EXPECT_EQ(functionalItems.inventoryAttempts(), std::vector<int32_t>{0});
    EXPECT_EQ(shop.exchanges(), (std::vector<testing::ShopService::Exchange>{{"coffee", 5, 3}}));
}

}  // namespace
}  // namespace kalvo::rpctest

#include <algorithm>

#include "callproxy/Contexts.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "platform/value/Coerce.h"
#include "support/client/ProfileCacheTest.h"

namespace kalvo::profiletest {
namespace {

using Requests = std::vector<std::vector<std::string>>;

// An empty list gives an empty array, not a null one, which the "nothing asked" case depends on.
std::shared_ptr<Array> texts(std::initializer_list<const char*> values) {
    auto a = makeArray();
    for (const char* v : values) a->push(Value(Text(v)));
    return a;
}

// What a sell-count responder heard: the bare answer, or the fault code.
struct Counted {
    // One entry is added per answer, so the size shows both whether and how often the responder
    // was called.
    std::vector<Value> results;
    std::vector<std::string> faults;
};

// Both callbacks hold the shared record, so it stays alive as long as the responder does, even if
// a reply comes late.
std::shared_ptr<IResponder> counter(const std::shared_ptr<Counted>& heard) {
    return makeResponder([heard](const Value& v) { heard->results.push_back(v); },
                         [heard](const Value& v) {
                             // A fault that is not a FaultEvent is recorded as plain "fault", so a
                             // wrong type shows up as a failed comparison instead of a null
                             // dereference.
                             auto event = v.as<FaultEvent>();
                             heard->faults.push_back(event ? event->fault->faultCode.str() : "fault");
                         });
}

TEST_F(ProfileCacheTest, AnInstanceOfAClonedRoomIsACopyOfItsBaseWithItsIdAndANumberedName) {
    rooms.setRoom({.isrn = "1-25-0", .name = "Lobby", .templateName = "%1$s #%2$s, %1$s"});
    rooms.setRoom({.isrn = "1-26-0", .name = "Pool", .templateName = ""});

    // Through the context, with the base absent: the base waits for the next frame.
    auto context = IProfileHost::Stub(Contexts::get(contexts::ProfileManager));
    auto instanceWait = pendingOf([&] { context.getBaseRoomDescription(Text("1-25-0-2")); });
    EXPECT_EQ(instanceWait->message(), "baseRoomDescription 1-25-0-2 pending");
    auto heard = listen(*instanceWait);
    // Letting outstanding work settle must not send anything: the base's request goes out with a
    // frame, and the next check relies on the log still being empty here.
    settle();
    EXPECT_TRUE(rooms.requests().empty());
    ASSERT_TRUE(frameThen([&] { return !heard->events.empty(); }));
    // The request names the base, "1-25-0", because the instance "1-25-0-2" is built locally from
    // it.
    EXPECT_EQ(rooms.requests(), (Requests{{"1-25-0"}}));

    auto instance = host->getBaseRoomDescription(Text("1-25-0-2"));
    // The waiting caller got the very object that later lookups return, so the copy is made once
    // and then held.
    EXPECT_EQ(heard->record.asObject(), std::static_pointer_cast<Object>(instance));
    // The number in the name is the last part of the id plus one: "1-25-0-2" gives #3, and
    // "1-25-0-0" gives #1.
    EXPECT_EQ(instance->isrn(), "1-25-0-2");
    EXPECT_EQ(instance->name(), "Harbour #3, %1$s") << "only the first of each is replaced";
    auto base = host->getBaseRoomDescription(Text("1-25-0"));
    // The instance must be a separate object, otherwise giving it its own id and name would alter
    // the base that further instances are copied from.
    EXPECT_NE(base, instance);
    EXPECT_EQ(base->name(), "Lobby");
    EXPECT_EQ(base->isrn(), "1-25-0");

    // With the base held the copy comes at once; without a template it keeps the base's name.
    EXPECT_EQ(host->getBaseRoomDescription(Text("x1-25-0-0y"))->name(), "Harbour #1, %1$s");
    pendingOf([&] { host->getBaseRoomDescription(Text("1-26-0")); });
    ASSERT_TRUE(frameThen([&] { return host->hasBaseRoomDescription(Text("1-26-0")); }));
    auto pool = host->getBaseRoomDescription(Text("1-26-0-7"));
    EXPECT_EQ(pool->name(), "Pool");
    EXPECT_EQ(pool->isrn(), "1-26-0-7");
    // One request per base, "1-25-0" and "1-26-0"; none of the instance ids reached the service.
    EXPECT_EQ(rooms.requests().size(), 2u);
}

TEST_F(ProfileCacheTest, AHeldExternalIdMapAnswersTheSameIdsInAnyOrderButNeverWhenForced) {
    profiles.setExternalId("fb", "x1", 7);
    profiles.setExternalId("fb", "x2", 8);
    EXPECT_EQ(host->getUserIdsByExternalUserIds(Text("fb"), texts({})), nullptr) << "nothing asked, nothing held";
    auto first = listen(*pendingOf([&] { host->getUserIdsByExternalUserIds(Text("fb"), texts({"x1", "x2"})); }));
    ASSERT_TRUE(wait([&] { return !first->events.empty(); }));
    // The ids are reversed on purpose: they are compared as a set, so the held map still matches
    // and no second call is made.
    auto map = host->getUserIdsByExternalUserIds(Text("fb"), texts({"x2", "x1"}));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(toInt32(map->get("x1")), 7);
    EXPECT_EQ(toInt32(map->get("x2")), 8);
    EXPECT_EQ(first->record.asObject(), map);
    EXPECT_EQ(world.callCount("ProfileService", "getUserIdsByExternalUserId"), 1);

    // Forced, or another set of ids: a new request replaces the map.
    const struct {
        std::initializer_list<const char*> ids;
        bool force;
        // Counts the ids the service could answer, not those asked for. Asking for x1 and x3 gives
        // one key, as x3 has no mapping, so the held map never covers that pair and the repeated
        // last row is sent again.
        int keys;
    } cases[] = {{{"x1", "x2"}, true, 2}, {{"x1"}, false, 1}, {{"x1", "x3"}, false, 1}, {{"x1", "x3"}, false, 1}};
    int calls = 1;
    for (const auto& c : cases) {
        auto w =
            listen(*pendingOf([&] { host->getUserIdsByExternalUserIds(Text("fb"), texts(c.ids), false, c.force); }));
        ASSERT_TRUE(wait([&] { return !w->events.empty(); }));
        // The increment demands exactly one new call per row, so the four rows take the count from
        // 1 to 5.
        EXPECT_EQ(world.callCount("ProfileService", "getUserIdsByExternalUserId"), ++calls);
        EXPECT_EQ(w->record.asObject()->members().size(), static_cast<std::size_t>(c.keys));
    }

    // A profile's external id; an empty answer is asked for again.
    auto seven = listen(*pendingOf([&] { host->getExternalUserIdByProfileId(Text("fb"), 7); }));
    auto nine = listen(*pendingOf([&] { host->getExternalUserIdByProfileId(Text("fb"), 9); }));
    ASSERT_TRUE(wait([&] { return !seven->events.empty() && !nine->events.empty(); }));
    // Profile 7 now answers directly with "x1", while 9, which has no external id, has to throw a
    // pending error again below.
    EXPECT_EQ(host->getExternalUserIdByProfileId(Text("fb"), 7), "x1");
    auto asked = profiles.requests("getExternalUserId");
    std::sort(asked.begin(), asked.end());  // two requests in flight arrive in either order
    EXPECT_EQ(asked, (Requests{{"7"}, {"9"}}));
    auto nineAgain = listen(*pendingOf([&] { host->getExternalUserIdByProfileId(Text("fb"), 9); }));
    ASSERT_TRUE(wait([&] { return !nineAgain->events.empty(); }));
    EXPECT_EQ(profiles.requests("getExternalUserId").size(), 3u);
}

TEST_F(ProfileCacheTest, SellCountsAnswerThroughTheResponderAndAFailedRequestPassesItsFault) {
    shop.setSellCount("hat", 4);
    shop.setSellCount("cap", 9);
    auto hat = std::make_shared<Counted>();
    host->getProductBoughtCount(Text("hat"), counter(hat));
    ASSERT_TRUE(wait([&] { return !hat->results.empty(); }));
    EXPECT_EQ(hat->results[0].asInt(), 4) << "the bare count";

    // Held: answered before the call returns, nothing sent; a purchase counts on it.
    host->productBought(Text("hat"));
    // "hat" is bought a second time here. "never" has no held count, and buying it does not create
    // one, as the later request for it shows.
    host->productsBought(texts({"hat", "never"}));
    host->getProductBoughtCount(Text("hat"), counter(hat));
    // There is no wait before this check, which proves the answer came inside the call. It also
    // guards the index below, where the fetched 4 plus two purchases make 6.
    ASSERT_EQ(hat->results.size(), 2u);
    EXPECT_EQ(hat->results[1].asInt(), 6);
    EXPECT_EQ(shop.sellCountRequests(), (Requests{{"hat"}}));

    // Several: the held ones from the table, the rest in one request; every sku in the map.
    auto many = std::make_shared<Counted>();
    host->getProductsBoughtCount(texts({"hat", "cap", "never"}), counter(many));
    ASSERT_TRUE(wait([&] { return !many->results.empty(); }));
    // "hat" is left out because its count is held; the others keep the order in which they were
    // asked.
    EXPECT_EQ(shop.sellCountRequests().back(), (std::vector<std::string>{"cap", "never"}));
    auto map = many->results[0].asObject();
    EXPECT_EQ(map->get("hat").asInt(), 6);
    EXPECT_EQ(map->get("cap").asInt(), 9);
    // A sku the shop has no count for is reported as 0 rather than being absent from the map.
    EXPECT_EQ(map->get("never").asInt(), 0);
    auto held = std::make_shared<Counted>();
    host->getProductsBoughtCount(texts({"cap", "hat"}), counter(held));
    EXPECT_EQ(held->results.size(), 1u);
    EXPECT_EQ(shop.sellCountRequests().size(), 2u);

    // Failed requests give the fault to the responder, one sku or several.
    world.script("ShopService", "getSellCountsForSkus", 3, WorldReply::failure("Server.Processing", "no counts"));
    // The two requests above were calls one and two, so the scripted failures apply to calls three
    // and four.
    world.script("ShopService", "getSellCountsForSkus", 4, WorldReply::failure("Server.Processing", "no counts"));
    auto lost = std::make_shared<Counted>();
    host->getProductBoughtCount(Text("scarf"), counter(lost));
    // "hat" is held, yet the responder gets just the fault: a partly known answer is not passed on
    // as a result.
    host->getProductsBoughtCount(texts({"hat", "scarf"}), counter(lost));
    ASSERT_TRUE(wait([&] { return lost->faults.size() == 2; }));
    EXPECT_EQ(lost->faults, (std::vector<std::string>{"Server.Processing", "Server.Processing"}));
    EXPECT_TRUE(lost->results.empty());
}

TEST_F(ProfileCacheTest, ThePaymentCountryIsThePresentOneThenTheProfilesThenUs) {
    // Null and "UNKNOWN" both count as no country. The second row therefore skips the present
    // country, and the last two skip both and end at "US".
    const struct {
        const char* current;
        const char* country;
        const char* chosen;
    } cases[] = {{"FR", "DE", "FR"}, {"UNKNOWN", "DE", "DE"}, {nullptr, "UNKNOWN", "US"}, {nullptr, nullptr, "US"}};
    for (const auto& c : cases) {
        me->setCurrentCountry(c.current ? Text(c.current) : Text());
        me->setCountry(c.country ? Text(c.country) : Text());
        EXPECT_EQ(host->getPaymentCountryVal(), c.chosen) << c.chosen;
    }
}

}  // namespace
}  // namespace kalvo::profiletest

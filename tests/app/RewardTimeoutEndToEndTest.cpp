#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OwnRoomFixture.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/Messages.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "module/alert/MessagingData.h"
#include "module/world2/hlo/controller/HLOManager.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IProxy.h"
#include "support/client/WorldClient.h"
#include "support/world/services/FunctionalItemRooms.h"
#include "support/world/services/FunctionalItemShop.h"
#include "support/world/services/RewardTimeouts.h"
#include "support/world/services/ShopService.h"

namespace kalvo::app {
namespace {

using testing::FunctionalItemRooms;
using testing::RewardTimeouts;
using testing::RoomBuilder;
using testing::SmallWorld;
using Texts = std::vector<std::string>;

constexpr const char* kProduct = "object:/Products/Lamp";
constexpr const char* kSku = "LAMPSKU";
const std::string kKey = "children.A.transients.status";

std::string pathOf(int i) {
    return "children.L" + std::to_string(i);
}
// The item's combined key: room id, path and uid.
std::string combinedKey(int i) {
    return std::string(SmallWorld::kUserRoom) + pathOf(i) + "A";
}

// The notification centre of "com.kalvo::Alert": the reward reminders added and removed.
// The keys of the notices of rewards in the client's notification centre, in the order of its
// alert stack.
Texts reminders() {
    Texts out;
    auto alert = Contexts::available(contexts::Alert);
    auto data = alert ? std::dynamic_pointer_cast<MessagingData>(alert->facade()->retrieveProxy(Text("MessagingData")))
                      : nullptr;
    if (!data) return out;
    for (const Value& v : data->alertStack()->items())
        if (auto e = v.as<NotificationEnvelope>(); e && e->content().as<LocalRewardActiveMessage>())
            out.push_back(e->key().str());
    return out;
}

// The own room of the small world's user holds two items of one product in REWARD_ACTIVE, in
// containers "L0" and "L1", each with object "A"; collecting L0 ("acceptReward") makes it DISABLED.
class RewardTimeoutEndToEndTest : public ::testing::Test {
protected:
    RewardTimeoutEndToEndTest() {
        auto& repository = small.repositoryService();
        testing::plantPersistableProduct(repository, world.classes(), kProduct, "HLO", "resource:/Products/Lamp/N.png",
                                         40, 30, 0xAA6622);
        small.shopService().addProduct({.id = 602, .sku = kSku, .uri = kProduct, .attributes = {}});
        small.functionalItemShop().addProduct({.sku = kSku, .tags = {"type:hlo"}});

        ValueList containers;
        for (int i = 0; i < 2; ++i) {
            containers.push_back(RoomBuilder::containerCfg(
                "L" + std::to_string(i), "N", RoomBuilder::inventoryInfo(kSku, kProduct, 80 + i), 300 + 200 * i, 300));
            items.addItem(SmallWorld::kUserRoom, pathOf(i), kKey, {.state = "REWARD_ACTIVE"});
        }
        items.addMove(SmallWorld::kUserRoom, pathOf(0), kKey,
                      {.command = "acceptReward", .next = {.state = "DISABLED"}});
        small.plantUserRoom(std::move(containers));
    }

    static std::shared_ptr<HLOManager> manager() {
        auto context = Contexts::available(HLOManager::CONTEXT);
        return context ? std::dynamic_pointer_cast<HLOManager>(context->facade()->retrieveMediator(Text("HLOManager")))
                       : nullptr;
    }
    static std::shared_ptr<World2PersistableObject> item(int i) {
        auto room = roomModel(SmallWorld::kUserRoom);
        for (const Value& entry : room && room->objects() ? room->objects()->items() : ValueList())
            if (auto c = entry.as<World2ObjectContainer>();
                c && c->uid().str() == "L" + std::to_string(i) && c->objects() && c->objects()->length() > 0)
                return c->objects()->getItemAt(0).as<World2PersistableObject>();
        return nullptr;
    }
    // The keys of the waiting reminders, in order.
    static Texts active() {
        Texts out;
        auto m = manager();
        for (const Value& v : m && m->activeRewardTimeouts() ? m->activeRewardTimeouts()->items() : ValueList())
            if (auto d = v.as<RewardTimeoutDescriptor>()) out.push_back(d->combinedKey().str());
        return out;
    }
    // Moves the client's clock to the manager's next five-minute check, at most one interval on,
    // with everything due on the way.
    void toNextCheck(WorldClient& client, int64_t since) {
        client.in([&] {
            const int64_t now = client.loop().getTimer();
            const int64_t step = HLOManager::REWARD_TIMEOUT_CHECK_MS;
            client.loop().advance(step - (now - since) % step);
        });
        client.advance(200);
    }

    testing::TestWorld world;
    SmallWorld small{world};
    FunctionalItemRooms items{world, small.roomService()};
    RewardTimeouts timeouts{world};
};

TEST_F(RewardTimeoutEndToEndTest, RewardsRunningOutElsewhereAreAnnouncedOnceAndACollectedOneWithdrawn) {
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    ASSERT_TRUE(client.settle([&] { return !timeouts.requests().empty(); }));
    EXPECT_EQ(timeouts.requests(), std::vector<int32_t>{5}) << "five hours ahead, at start";
    const int64_t started = client.in([] { return static_cast<int64_t>(manager()->lastRewardTimeoutRetrieval()); });

    // Pushed on the user channel: a timeout of 0 for an item without an entry is ignored, the
    // same item's 120 s become due.
    ASSERT_TRUE(client.settleUserChannel(world, SmallWorld::kUserId));
    RewardTimeouts::push(world, SmallWorld::kUserId, {SmallWorld::kUserRoom, pathOf(0), "A", kSku, 0});
    RewardTimeouts::push(world, SmallWorld::kUserId, {SmallWorld::kUserRoom, pathOf(0), "A", kSku, 120});
    ASSERT_TRUE(client.settle([&] { return client.in(active).size() == 1u; }));
    EXPECT_EQ(client.in(active), Texts{combinedKey(0)});

    // The user is in the start room: the check reminds of the reward once, in the notification
    // centre under the key a cancel removes.
    const std::string key = "REWARDACTIVE_" + combinedKey(0);
    toNextCheck(client, started);
    ASSERT_TRUE(client.settle([&] { return !client.in(reminders).empty(); }));
    EXPECT_EQ(client.in(reminders), Texts{key});
    EXPECT_TRUE(client.in(active).empty());
    toNextCheck(client, started);
    EXPECT_EQ(client.in(reminders), Texts{key});

    // In the item's room a due reward goes without a reminder.
    client.in([&] {
        Contexts::available(SmallWorld::kWorldContext)
            ->as<IWorldController>()
            .requestRoomChange(Text(SmallWorld::kUserRoom), true);
    });
    ASSERT_TRUE(client.settle([&] {
        return client.in([] {
            auto object = item(0);
            return object && !HLOManager::stateOf(*object).empty();
        });
    }));
    RewardTimeouts::push(world, SmallWorld::kUserId, {SmallWorld::kUserRoom, pathOf(1), "A", kSku, 30});
    ASSERT_TRUE(client.settle([&] { return client.in(active).size() == 1u; }));
    toNextCheck(client, started);
    EXPECT_EQ(client.in(reminders), Texts{key});
    EXPECT_TRUE(client.in(active).empty());

    // Collecting the announced reward moves the item out of REWARD_ACTIVE: its reminder goes.
    client.in([&] {
        manager()->doAction(item(0), Text("acceptReward"), nullptr,
                            makeResponder([](const Value&) {}, [](const Value&) {}));
    });
    ASSERT_TRUE(client.settle([&] { return client.in(reminders).empty(); })) << items.commands().size();
    EXPECT_EQ(client.in([] { return HLOManager::stateOf(*item(0)).str(); }), "DISABLED");
}

// The list is asked for again at the first check more than 4 h 55 min after the last load, and
// the answer's rewards are kept anew.
TEST_F(RewardTimeoutEndToEndTest, TheListIsLoadedAgainAtTheFirstCheckAfter17700000Ms) {
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return timeouts.requests().size() == 1u; }));
    const int64_t started = client.in([] { return static_cast<int64_t>(manager()->lastRewardTimeoutRetrieval()); });
    timeouts.set({{SmallWorld::kUserRoom, pathOf(1), "A", kSku, 4000}});
    // Frames are not what this waits for: one a minute keeps the long run short.
    client.in([&] {
        client.loop().setFrameRate(1.0 / 60);
        client.loop().advance(started + 17700000 - client.loop().getTimer());
    });
    client.advance(200);
    EXPECT_EQ(timeouts.requests().size(), 1u) << "exactly 4 h 55 min is not more";
    toNextCheck(client, started);
    ASSERT_TRUE(client.settle([&] { return client.in(active).size() == 1u; }));
    EXPECT_EQ(timeouts.requests(), (std::vector<int32_t>{5, 5}));
    EXPECT_EQ(client.in(active), Texts{combinedKey(1)});
}

}  // namespace
}  // namespace kalvo::app

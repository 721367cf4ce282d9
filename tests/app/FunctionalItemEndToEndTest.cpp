#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OwnRoomFixture.h"
#include "WorldClient.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "module/world2/persistence/strategies/hlo/HLOBubbleMediators.h"
#include "module/world2/persistence/strategies/hlo/HLOClickMediators.h"
#include "module/world2/persistence/strategies/hlo/HLOManager.h"
#include "support/world/services/FunctionalItemRooms.h"
#include "support/world/services/FunctionalItemShop.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RoomService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {
namespace {

using testing::FunctionalItemRooms;
using testing::RoomBuilder;
using testing::SmallWorld;
using Texts = std::vector<std::string>;

constexpr const char* kProduct = "object:/Products/Machine";
constexpr const char* kSku = "MACHINESKU";
constexpr const char* kVisitorToken = "visitor-sign-on-token";
constexpr int32_t kVisitor = 1002;
constexpr int kItems = 11;

std::string pathOf(int i) {
    return "children.L" + std::to_string(i);
}
std::string keyOf() {
    return "children.A.transients.status";
}

// The own room of the small world's user holds eleven functional items of one product, in
// containers "L0" to "L10", each with object "A"; L0 to L9 are DISABLED or FLOOR, L10 is CEILING.
class FunctionalItemEndToEndTest : public ::testing::Test {
protected:
    FunctionalItemEndToEndTest() {
        auto& repository = small.repositoryService();
        testing::PlantedProduct machine;
        machine.uri = kProduct;
        const std::string picture = "resource:/Products/Machine/N.png";
        repository.putPicture(picture, 40, 30, 0x22AA66);
        Value part =
            testing::typedObject("com.kalvo.domain.World2Part",
                                 {{"resource", RoomBuilder::resourceRef(picture, repository.publicUrlOf(picture))},
                                  {"offset", RoomBuilder::point(-20, -30)}});
        Value object = testing::typedObject(
            "com.kalvo.domain.World2PersistableObject",
            {{"uid", Value(Text("A"))},
             {"type", Value(Text("PersistableObject"))},
             {"ptype", Value(Text("HLO"))},
             {"position", RoomBuilder::point(0, 0)},
             {"children", RoomBuilder::list({part})},
             {"frontier", RoomBuilder::list({RoomBuilder::point(-20, 0), RoomBuilder::point(20, 0)})}});
        machine.facings.push_back({"N", {object}, 0, 0});
        testing::plantProduct(repository, world.classes(), machine);
        small.shopService().addProduct({.id = 601, .sku = kSku, .uri = kProduct, .attributes = {}});
        small.functionalItemShop().setDescriptor(kSku, {{"help", 1}}, {{"server.helpCost", "1"}});
        small.functionalItemShop().addProduct({.sku = kSku, .tags = {"type:hlo"}});

        testing::PlantedRoom own;
        own.info = {.isrn = SmallWorld::kUserRoom, .name = "Smalla's room", .owner = SmallWorld::kUserId, .worldId = 1};
        own.tiles = SmallWorld::userRoomTiles();
        ValueList tiles;
        for (std::size_t i = 0; i < own.tiles.size(); ++i)
            tiles.push_back(RoomBuilder::tileCfg(RoomBuilder::inventoryInfo("", own.tileObjectUri(i)), own.tiles[i].x,
                                                 own.tiles[i].y));
        ValueList containers;
        for (int i = 0; i < kItems; ++i) {
            containers.push_back(RoomBuilder::containerCfg("L" + std::to_string(i), "N",
                                                           RoomBuilder::inventoryInfo(kSku, kProduct, 70 + i),
                                                           200 + 80 * (i % 10), 250 + 40 * (i / 10)));
            const char* state = i == 10 ? "CEILING" : (i % 2 ? "FLOOR" : "DISABLED");
            items.addItem(SmallWorld::kUserRoom, pathOf(i), keyOf(), {.state = state, .allowedActions = 4});
        }
        Value file = RoomBuilder::room(tiles, containers, RoomBuilder::rectangle(0, 0, 1400, 600),
                                       RoomBuilder::inventoryInfo("LOFT", "object:/Rooms/Loft", 5));
        file.asObject()->set(Text("defaultAvatarPosition"), RoomBuilder::point(200, 450));
        own.file = file;
        testing::plantRoom(world, small.roomManagementService(), repository, own);
        profiles.setUser({.id = SmallWorld::kUserId, .name = SmallWorld::kUserName, .level = 10});
        profiles.setUser({.id = kVisitor, .name = "Visita", .level = 3});
        small.signOnService().setReply(kVisitorToken,
                                       testing::WorldReply::ok(testing::SignOnService::profile(kVisitor, "Visita")));
    }

    void enterUserRoom(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        client.in([&] {
            Contexts::available(SmallWorld::kWorldContext)
                ->as<IWorldController>()
                .requestRoomChange(Text(SmallWorld::kUserRoom), true);
        });
        ASSERT_TRUE(client.settle([&] {
            return client.in([] {
                auto object = item(0);
                return object && object->facade() && !HLOManager::stateOf(*object).empty();
            });
        })) << client.roomStatus();
    }
    static std::shared_ptr<World2PersistableObject> item(int i) {
        auto room = roomModel(SmallWorld::kUserRoom);
        for (const Value& entry : room && room->objects() ? room->objects()->items() : ValueList())
            if (auto c = entry.as<World2ObjectContainer>();
                c && c->uid().str() == "L" + std::to_string(i) && c->objects() && c->objects()->length() > 0)
                return c->objects()->getItemAt(0).as<World2PersistableObject>();
        return nullptr;
    }
    static std::shared_ptr<HLOManager> manager() {
        auto context = Contexts::available(HLOManager::CONTEXT);
        return context ? std::dynamic_pointer_cast<HLOManager>(context->facade()->retrieveMediator(Text("HLOManager")))
                       : nullptr;
    }
    static std::shared_ptr<IResponder> ignored() {
        return makeResponder([](const Value&) {}, [](const Value&) {});
    }
    std::string commandOf(int32_t caller, int i, const char* command) const {
        return std::to_string(caller) + " " + SmallWorld::kUserRoom + " " + pathOf(i) + "." + keyOf() + " " + command;
    }

    testing::TestWorld world;
    SmallWorld small{world};
    FunctionalItemRooms items{world, small.roomService()};
    testing::ProfileService profiles{world};
};

TEST_F(FunctionalItemEndToEndTest, AnOwnRoomAsksItsStatusesOnceAndEachCommandWaitsForItsPush) {
    WorldClient owner(small, "a");
    enterUserRoom(owner);
    ASSERT_TRUE(owner.settle([&] { return !items.extendedStatusRequests().empty(); }));
    owner.advance(500);
    ASSERT_EQ(items.extendedStatusRequests().size(), 1u);
    Texts expected;
    for (int i = 0; i < 10; ++i) expected.push_back(pathOf(i) + "." + keyOf());
    EXPECT_EQ(items.extendedStatusRequests()[0], expected) << "the CEILING item is left out";

    // A command that the server moves: a second one before the push sends nothing.
    items.addMove(SmallWorld::kUserRoom, pathOf(0), keyOf(), {.command = "enable", .next = {.state = "FLOOR"}});
    owner.in([&] {
        manager()->doAction(item(0), Text("enable"), nullptr, ignored());
        manager()->doAction(item(0), Text("enable"), nullptr, ignored());
    });
    ASSERT_TRUE(owner.settle([&] { return owner.in([] { return HLOManager::stateOf(*item(0)) == "FLOOR"; }); }));
    EXPECT_EQ(items.commands(), Texts{commandOf(SmallWorld::kUserId, 0, "enable")});
    EXPECT_FALSE(owner.in([] { return manager()->isObjectPending(item(0)); })) << "the push released the item";
    ASSERT_TRUE(owner.settle([&] { return items.extendedStatusRequests().size() == 2u; }))
        << "the reply of a floor item asks for its extended status again";

    // A command the server answers without a push: 31 s later a hover logs once and releases.
    items.addMove(SmallWorld::kUserRoom, pathOf(1), keyOf(), {.command = "click", .silent = true});
    owner.in([&] { manager()->doAction(item(1), Text("click"), nullptr, ignored()); });
    owner.advance(31000);
    owner.in([&] {
        manager()->mouseOverFloorOrIntermediate(item(1));
        manager()->mouseOverFloorOrIntermediate(item(1));
    });
    ASSERT_TRUE(owner.settle([&] { return !items.logs().empty(); }));
    owner.advance(500);
    EXPECT_EQ(items.logs(), Texts{"HLOError.missingPropertyStateChangedMessage | HLO missing "
                                  "PropertyStateChangedMessage after 31 seconds: " +
                                  std::string(kSku)});
    owner.in([&] { manager()->doAction(item(1), Text("click"), nullptr, ignored()); });
    ASSERT_TRUE(owner.settle([&] { return items.commands().size() == 3u; }));

    // A refused command logs its fault; a purchase goes to the shop with the need and the count.
    items.addMove(SmallWorld::kUserRoom, pathOf(2), keyOf(),
                  {.command = "enable", .faultCode = "IllegalArgument.HLOStateMismatch"});
    owner.in([&] { manager()->doAction(item(2), Text("enable"), nullptr, ignored()); });
    ASSERT_TRUE(owner.settle([&] { return items.logs().size() == 2u; }));
    EXPECT_EQ(items.logs()[1].rfind("IllegalArgument.HLOStateMismatch | HLOManager: Update hlo property failed: "
                                    "IllegalArgument.HLOStateMismatch/",
                                    0),
              0u)
        << items.logs()[1];
    owner.in([&] {
        manager()->satisfyForEnable(item(4), 0, 2, nullptr, ignored());
        manager()->satisfyForEnable(item(4), 0, 2, nullptr, ignored());
    });
    ASSERT_TRUE(owner.settle([&] { return !items.purchases().empty(); }));
    owner.advance(500);
    EXPECT_EQ(items.purchases(), Texts{"satisfyForEnableHLObject MACHINESKU 0 2"});
}

TEST_F(FunctionalItemEndToEndTest, AVisitorsHelpIsPushedToBothAndEachKeepsTheLowerHelpDelta) {
    items.addItem(SmallWorld::kUserRoom, pathOf(0), keyOf(), {.state = "HELP", .helpDelta = 4});
    items.addMove(SmallWorld::kUserRoom, pathOf(0), keyOf(),
                  {.command = "help", .next = {.state = "HELP", .progress = 1, .helpDelta = 3}});
    WorldClient owner(small, "a");
    enterUserRoom(owner);
    WorldClient visitor(small, "b", kVisitorToken);
    enterUserRoom(visitor);

    visitor.in([&] { manager()->mouseOverHelpOther(item(0)); });
    ASSERT_TRUE(visitor.settle([&] { return visitor.in([] { return manager()->hasBubble(item(0)); }); }));
    visitor.in([&] {
        auto bubble = std::dynamic_pointer_cast<HLOHelpBubbleMediator>(manager()->currentHLOBubbleMediator());
        ASSERT_TRUE(bubble);
        EXPECT_EQ(bubble->helpDelta(), 4);
    });

    visitor.in([&] { manager()->clickHelpOther(item(0)); });
    ASSERT_TRUE(visitor.settle([&] { return visitor.in([] { return manager()->currentHLOClickMediator() != nullptr; }); }));
    visitor.in([&] { ASSERT_TRUE(manager()->currentHLOClickMediator()->dialog()->press("help")); });
    ASSERT_TRUE(visitor.settle([&] { return items.commands().size() == 1u; }));
    EXPECT_EQ(items.commands()[0], commandOf(kVisitor, 0, "help"));
    const std::string objectKey = pathOf(0) + ".children.A";
    auto delta = [&](WorldClient& client) {
        return client.in([&] {
            try {
                return Contexts::available(HLOManager::CONTEXT)
                    ->as<IHelpObjectController>()
                    .getHelpDeltaByObjectKey(Text(objectKey));
            } catch (ItemPendingError&) {
                return -1;
            }
        });
    };
    ASSERT_TRUE(visitor.settle([&] { return delta(visitor) == 3; })) << delta(visitor);
    ASSERT_TRUE(owner.settle([&] { return delta(owner) == 3; })) << delta(owner);
    EXPECT_FALSE(visitor.in([] { return manager()->isObjectPending(item(0)); }))
        << "in another user's room the reply releases the item";
}

}  // namespace
}  // namespace kalvo::app

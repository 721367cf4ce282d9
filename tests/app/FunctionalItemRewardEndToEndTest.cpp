#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OwnRoomFixture.h"
#include "WorldClient.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/mvc/IProxy.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "module/world2/persistence/strategies/hlo/HLODefaultStateIconMediators.h"
#include "module/world2/persistence/strategies/hlo/HLOManager.h"
#include "platform/display/BitmapData.h"
#include "support/world/services/FunctionalItemRooms.h"
#include "support/world/services/FunctionalItemShop.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RoomService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"
#include "uikit/RewardArt.h"

namespace kalvo::app {
namespace {

using testing::FunctionalItemRooms;
using Texts = std::vector<std::string>;

constexpr const char* kVisitorToken = "visitor-sign-on-token";
constexpr int32_t kVisitor = 1002;
constexpr const char* kMachine = "object:/Products/Machine";
constexpr const char* kSku = "MACHINESKU";
constexpr const char* kEnergy = "com.kalvo.service.room.message.EnergyChangedMessage";
constexpr const char* kChat = "com.kalvo.service.chat.ChatMessage";

std::string pathOf(int i) {
    return "children.L" + std::to_string(i);
}
const char* keyOf() {
    return "children.A.transients.status";
}
std::shared_ptr<IContextFacade> contextOf(const std::shared_ptr<World2PersistableObject>& object) {
    auto model = std::dynamic_pointer_cast<IProxy>(object);
    return model ? model->facade() : nullptr;
}

// The own room of the small world's user holds functional items of one product (a 40 x 30
// picture), one per state the test gives, in containers "L0", "L1", ... each with object "A".
class FunctionalItemRewardEndToEndTest : public ::testing::Test {
protected:
    struct Placed {
        FunctionalItemRooms::Status status;
        double x = 0, y = 0;
    };

    void plant(const std::vector<Placed>& placed) {
        auto& repository = small.repositoryService();
        testing::PlantedProduct machine;
        machine.uri = kMachine;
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
        small.shopService().addProduct({.id = 601, .sku = kSku, .uri = kMachine, .attributes = {}});
        small.functionalItemShop().setDescriptor(kSku, {{"help", 1}}, rewards);
        small.functionalItemShop().addProduct({.sku = kSku, .tags = {"type:hlo"}});
        small.functionalItemShop().addProduct({.sku = "help"});

        testing::PlantedRoom own;
        own.info = {.isrn = SmallWorld::kUserRoom, .name = "Smalla's room", .owner = SmallWorld::kUserId, .worldId = 1};
        own.tiles = SmallWorld::userRoomTiles();
        ValueList tiles;
        for (std::size_t i = 0; i < own.tiles.size(); ++i)
            tiles.push_back(RoomBuilder::tileCfg(RoomBuilder::inventoryInfo("", own.tileObjectUri(i)), own.tiles[i].x,
                                                 own.tiles[i].y));
        ValueList containers;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const int n = static_cast<int>(i);
            containers.push_back(RoomBuilder::containerCfg("L" + std::to_string(n), "N",
                                                           RoomBuilder::inventoryInfo(kSku, kMachine, 70 + n),
                                                           placed[i].x, placed[i].y));
            items.addItem(SmallWorld::kUserRoom, pathOf(n), keyOf(), placed[i].status);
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

    // Enters the own room and waits until every item is drawn.
    void enterUserRoom(WorldClient& client, int count) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        client.in([&] {
            Contexts::available(SmallWorld::kWorldContext)
                ->as<IWorldController>()
                .requestRoomChange(Text(SmallWorld::kUserRoom), true);
        });
        ASSERT_TRUE(client.settle([&] {
            return client.in([&] {
                for (int i = 0; i < count; ++i)
                    if (!viewOf(i) || HLOManager::stateOf(*item(i)).empty()) return false;
                return true;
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
    static std::shared_ptr<World2ObjectSprite> viewOf(int i) {
        auto context = contextOf(item(i));
        auto mediator =
            context ? std::dynamic_pointer_cast<World2ObjectMediator>(context->retrieveMediator(Text("Mediator")))
                    : nullptr;
        auto view = mediator ? mediator->view() : nullptr;
        return view && view->stage() && view->getBounds(view->stage()).width > 0 ? view : nullptr;
    }
    static std::shared_ptr<HLOManager> manager() {
        auto context = Contexts::available(HLOManager::CONTEXT);
        return context ? std::dynamic_pointer_cast<HLOManager>(context->facade()->retrieveMediator(Text("HLOManager")))
                       : nullptr;
    }
    static std::shared_ptr<HLODefaultStateIconMediatorOther> iconOf(int i) {
        auto object = item(i);
        return object ? manager()->defaultStateIconOf(object) : nullptr;
    }
    // "none", or the kind of the mark shown over the item: "reward" or "help", with "own" for the
    // owner's mediator.
    static std::string markOf(int i) {
        auto icon = iconOf(i);
        if (!icon || !icon->mark()) return "none";
        const bool own = std::dynamic_pointer_cast<HLODefaultStateIconMediatorOwn>(icon) != nullptr;
        return std::string(own ? "own " : "") +
               (icon->mark()->kind() == RewardActiveMarkAnimation::Kind::Reward ? "reward" : "help");
    }
    // A point of the mark's badge beside its glyph, on the stage.
    static platform::Point badgeOf(const RewardActiveMarkAnimation& mark) {
        using M = RewardActiveMarkAnimation;
        return mark.localToGlobal({M::WIDTH / 2 - M::RADIUS / 2, M::BOB + M::RADIUS + 2 - mark.lift() - M::RADIUS / 2});
    }
    // The colour of the client's stage at a point.
    static uint32_t pixelAt(WorldClient& client, platform::Point at) {
        auto shot = std::make_shared<platform::BitmapData>(client.stage()->stageWidth(), client.stage()->stageHeight(),
                                                           false, 0xFF000000);
        shot->draw(*client.stage());
        return shot->getPixel(static_cast<int>(at.x), static_cast<int>(at.y)) & 0xFFFFFF;
    }

    testing::TestWorld world;
    SmallWorld small{world};
    FunctionalItemRooms items{world, small.roomService()};
    testing::ProfileService profiles{world};
    std::map<std::string, std::string> rewards = {{"server.helpCost", "1"}};
};

// Which items wait for whom: the owner's marks for a ready reward, a call for help and a disabled
// item with a help delta; a visitor's for the two calls for help only. The mark stands over the
// middle of the item's top edge, drawn in its colour.
TEST_F(FunctionalItemRewardEndToEndTest, MarksShowOverTheItemsThatWaitForTheOwnerOrAVisitor) {
    plant({{{.state = "REWARD_ACTIVE"}, 200, 300},
           {{.state = "HELP", .helpDelta = 3}, 300, 300},
           {{.state = "DISABLED", .helpDelta = 2}, 400, 300},
           {{.state = "DISABLED"}, 500, 300},
           {{.state = "FLOOR"}, 600, 300},
           {{.state = "REWARD_EXPIRED"}, 700, 300}});
    WorldClient owner(small, "a");
    enterUserRoom(owner, 6);
    ASSERT_TRUE(owner.settle([&] { return owner.in([] { return markOf(0) != "none"; }); }));
    owner.advance(200);
    const Texts ownerMarks = owner.in([] {
        Texts out;
        for (int i = 0; i < 6; ++i) out.push_back(markOf(i));
        return out;
    });
    EXPECT_EQ(ownerMarks, (Texts{"own reward", "own help", "own help", "none", "none", "none"}));

    // The gold badge over the middle of the top edge of the item's view, its pointer's tip there.
    owner.in([&] {
        auto holder = iconOf(0)->markContainer();
        auto view = viewOf(0);
        const auto bounds = view->getBounds(owner.stage().get());
        const auto tip = holder->localToGlobal({RewardActiveMarkAnimation::WIDTH / 2, RewardActiveMarkAnimation::HEIGHT});
        EXPECT_NEAR(tip.x, bounds.x + bounds.width / 2, 1);
        EXPECT_NEAR(tip.y, bounds.y, 1);
        EXPECT_EQ(pixelAt(owner, badgeOf(*iconOf(0)->mark())), RewardActiveMarkAnimation::REWARD_COLOR);
        EXPECT_EQ(pixelAt(owner, badgeOf(*iconOf(1)->mark())), RewardActiveMarkAnimation::HELP_COLOR);
    });

    WorldClient visitor(small, "b", kVisitorToken);
    enterUserRoom(visitor, 6);
    ASSERT_TRUE(visitor.settle([&] { return visitor.in([] { return markOf(1) != "none"; }); }));
    visitor.advance(200);
    const Texts visitorMarks = visitor.in([] {
        Texts out;
        for (int i = 0; i < 6; ++i) out.push_back(markOf(i));
        return out;
    });
    EXPECT_EQ(visitorMarks, (Texts{"none", "help", "help", "none", "none", "none"}));
}

}  // namespace
}  // namespace kalvo::app

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OwnRoomFixture.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/hlo/HomeValueAnimator.h"
#include "module/world2/hlo/view/RewardContainer.h"
#include "platform/render/PngCodec.h"
#include "support/render/RenderSupport.h"
#include "support/ui/Named.h"
#include "support/world/RoomDescription.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"
#include "uikit/view/images/HomeValueArt.h"
#include "uikit/view/toolbar/IToolBar.h"
#include "uikit/view/toolbar/ToolbarItem.h"

namespace kalvo::app {
namespace {

constexpr int32_t kOwnerId = 1234567;
constexpr const char* kOwnerRoom = "0-1234567-0";
constexpr int32_t kLampItem = 42;
constexpr uint32_t kLampColor = 0x8844AA;

std::shared_ptr<BitmapData> screenOf(WorldClient& client) {
    return platform::testing::drawStage(*client.stage());
}
uint32_t pixelAt(const BitmapData& shot, const platform::Point& p) {
    return shot.getPixel(static_cast<int>(p.x), static_cast<int>(p.y)) & 0xFFFFFF;
}

World2RoomContainerPtr roomViewOf(const std::string& isrn) {
    auto context = roomContext(isrn);
    auto mediator =
        context ? std::dynamic_pointer_cast<World2RoomMediator>(context->retrieveMediator(Text("Mediator"))) : nullptr;
    return mediator ? mediator->container() : nullptr;
}

// Where a point of the room is on the screen.
platform::Point roomPoint(const std::string& isrn, double x, double y) {
    auto view = roomViewOf(isrn);
    return view ? view->layer(World2RoomContainer::ROOM_CONTENT)->localToGlobal({x, y}) : platform::Point{};
}

// The home-value reward waiting in the room, or none.
std::shared_ptr<HomveValueRewardContainer> waitingHomeValue(const std::string& isrn) {
    auto view = roomViewOf(isrn);
    const auto still = view ? testing::allNamed<platform::Sprite>(*view, "stillStateIcons")
                            : std::vector<std::shared_ptr<platform::Sprite>>{};
    if (still.empty()) return nullptr;
    for (int i = 0; i < still.front()->numChildren(); ++i)
        if (auto c = std::dynamic_pointer_cast<HomveValueRewardContainer>(still.front()->getChildAt(i))) return c;
    return nullptr;
}

std::shared_ptr<ToolbarItem> stageViewItem() {
    auto toolbar = Contexts::available(contexts::GuiManager)->as<IGuiManager>().getToolbar();
    return toolbar ? toolbar->getStageViewToolbarIcon() : nullptr;
}

// The owner's empty room and one lamp the owner has just bought, its 60 x 40 picture standing on
// its place.
class RewardFlyOutEndToEndTest : public ::testing::Test {
protected:
    RewardFlyOutEndToEndTest() {
        small.signOnService().setReply(SmallWorld::kSignOnToken,
                                       testing::WorldReply::ok(testing::SignOnService::profile(kOwnerId, "Frank")));
        testing::RoomDescription room;
        room.isrn = kOwnerRoom;
        room.name = "Frank's room";
        room.width = 1400;
        room.height = 600;
        room.defaultPosition = std::make_pair(700.0, 450.0);
        room.tiles = {{0, 0, 700, 600, 0xCC6633}, {700, 0, 700, 600, 0x3399CC}};
        testing::plantRoomDescription(world, small.roomManagementService(), small.repositoryService(), room);
        testing::RoomManagementService::Room info{kOwnerRoom, "Frank's room"};
        info.owner = kOwnerId;
        info.version = "0";
        small.roomManagementService().setRoom(info);
        small.roomManagementService().setHouse(kOwnerId, {"Frank's house", {{kOwnerRoom, "Frank's room"}}});
        small.roomManagementService().keepSavedRooms(small.repositoryService());

        auto& repository = small.repositoryService();
        const std::string picture = "resource:/Catalog/Lamp/SE.png";
        repository.putPicture(picture, 60, 40, kLampColor);
        Value part =
            testing::typedObject("com.kalvo.domain.World2Part",
                                 {{"resource", RoomBuilder::resourceRef(picture, repository.publicUrlOf(picture))},
                                  {"offset", RoomBuilder::point(-30, -40)}});
        Value lamp = testing::typedObject(
            "com.kalvo.domain.World2Object",
            {{"uid", Value(Text("LAMP"))},
             {"type", Value(Text("Object"))},
             {"position", RoomBuilder::point(0, 0)},
             {"children", RoomBuilder::list({part})},
             {"frontier", RoomBuilder::list({RoomBuilder::point(-30, 0), RoomBuilder::point(30, 0)})}});
        testing::PlantedProduct product;
        product.uri = "object:/Catalog/Lamp";
        product.facings.push_back({"SE", {lamp}, 0, 0});
        testing::plantProduct(repository, world.classes(), product);
        const testing::ShopService::Product offered{.id = 142, .sku = "UR_LAMP", .uri = product.uri};
        shop.addProduct(offered);
        shop.addLineItem("room", kLampItem, offered);
    }

    void enter(WorldClient& client) {
        ASSERT_TRUE(
            client.settle([&] { return client.in([] { return roomModel(SmallWorld::kStartRoom) != nullptr; }); }));
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        client.in([] {
            Contexts::available(SmallWorld::kWorldContext)
                ->as<IWorldController>()
                .requestRoomChange(Text(kOwnerRoom), true);
        });
        ASSERT_TRUE(client.settle([&] {
            return client.in([&] { return client.roomStatus() == "roomEntered" && roomModel(kOwnerRoom) != nullptr; });
        })) << client.roomStatus();
    }

    // Enters the own room, places the bought lamp at (500, 350) asking for its home value, and waits
    // until the reward has landed.
    std::shared_ptr<HomveValueRewardContainer> placeBoughtLamp(WorldClient& owner) {
        enter(owner);
        auto model = owner.in([] { return roomModel(kOwnerRoom); });
        EXPECT_TRUE(model);
        if (!model) return nullptr;
        std::shared_ptr<LineItem> bought;
        owner.in([&] {
            model->shopService()->getLineItems(
                makeResponder(
                    [&](const Value& reply) {
                        for (const Value& item : roommodel::itemsOf(roommodel::resultOf(reply)))
                            if (auto l = item.as<LineItem>(); l && l->id() == kLampItem) bought = l;
                    },
                    [](const Value&) {}),
                Text("room"));
        });
        EXPECT_TRUE(owner.settle([&] { return bought != nullptr; })) << "the bought lamp never came";
        if (!bought) return nullptr;
        owner.in([&] {
            auto point = std::make_shared<P2D>();
            point->setX(500);
            point->setY(350);
            model->addProduct(Value(std::static_pointer_cast<Object>(bought)), false, point, true);
        });
        std::shared_ptr<HomveValueRewardContainer> reward;
        EXPECT_TRUE(owner.settle([&] {
            return owner.in([&] { return (reward = waitingHomeValue(kOwnerRoom)) != nullptr; });
        })) << "no home value jumped out";
        if (!reward) return nullptr;
        EXPECT_TRUE(owner.settle([&] { return owner.in([&] { return reward->mouseEnabled(); }); }, 3000))
            << "the home value never landed";
        return reward;
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
    testing::ShopService& shop = small.shopService();
};

// The lamp placed as a fresh purchase throws its home value: the reward jumps out and lands
// beside it on its bottom line, drawn there; untouched, it flies 10 s later to the toolbar's
// stage-view item, which hides under the home-value animation and shows again when it ends.
TEST_F(RewardFlyOutEndToEndTest, APlacedPurchaseThrowsItsHomeValueToTheToolbarsStageViewItem) {
    WorldClient owner(small, "owner");
    auto reward = placeBoughtLamp(owner);
    ASSERT_TRUE(reward && reward->mouseEnabled());

    // Landed beside the lamp (its picture from x 470 to 530 and y 310 to 350 of the room), on
    // its bottom line, and drawn there in gold.
    const auto landedAt = owner.in([&] { return reward->localToGlobal({0, 0}); });
    const auto lampTopLeft = owner.in([&] { return roomPoint(kOwnerRoom, 470, 310); });
    const auto lampBottomRight = owner.in([&] { return roomPoint(kOwnerRoom, 530, 350); });
    EXPECT_NEAR(landedAt.y, lampBottomRight.y, 1.5);
    const double side = landedAt.x + RewardIconHomeValue::SIZE / 2 - (lampTopLeft.x + lampBottomRight.x) / 2;
    EXPECT_GE(std::abs(side), 20 - 5) << "it lands beside the lamp, not on it";
    // The side offset is 20 to 20 + 1.5 widths of the item's view, the view a little wider than its picture.
    EXPECT_LE(std::abs(side), 20 + 1.5 * 60 + 5);
    auto shot = owner.in([&] { return screenOf(owner); });
    PngCodec::writeFile(*shot, (std::filesystem::temp_directory_path() / "kalvo-reward-landed.png").string());
    // The house's wall, left of its door.
    const platform::Point wall{landedAt.x + 11, landedAt.y + 20};
    EXPECT_EQ(pixelAt(*shot, {landedAt.x + 4, landedAt.y + RewardIconHomeValue::SIZE / 2}),
              RewardIconHomeValue::DISC_COLOR);
    EXPECT_EQ(pixelAt(*shot, wall), RewardIconHomeValue::HOUSE_COLOR);
    EXPECT_EQ(pixelAt(*shot, {(lampTopLeft.x + lampBottomRight.x) / 2, lampTopLeft.y + 5}), kLampColor);

    // Untouched for 10 s: it flies to the stage-view item, which the animation covers meanwhile.
    auto item = owner.in([] { return stageViewItem(); });
    ASSERT_TRUE(item);
    const auto itemAt = owner.in([&] { return item->getBounds(item->stage()); });
    // The timeout runs from the jump, which took a second to land.
    owner.advance(8700);
    EXPECT_TRUE(owner.in([&] { return reward->parentRaw() != nullptr && !reward->finished(); }));
    EXPECT_TRUE(owner.in([&] { return item->visible(); }));
    EXPECT_FALSE(owner.in([&] { return HomeValueAnimator::getInstance().playing(); }));
    owner.advance(500);
    ASSERT_TRUE(owner.in([&] { return HomeValueAnimator::getInstance().playing(); })) << "no home-value animation";
    EXPECT_FALSE(owner.in([&] { return item->visible(); }));
    EXPECT_EQ(waitingHomeValue(kOwnerRoom), nullptr);
    owner.advance(200);
    shot = owner.in([&] { return screenOf(owner); });
    PngCodec::writeFile(*shot, (std::filesystem::temp_directory_path() / "kalvo-reward-flying.png").string());
    const auto flyingAt = owner.in([&] { return reward->localToGlobal({0, 0}); });
    // Half way from its place toward the item.
    EXPECT_GT(flyingAt.x, std::min(landedAt.x, itemAt.x) - 1);
    EXPECT_LT(flyingAt.x, std::max(landedAt.x, itemAt.x) + 1);
    EXPECT_EQ(pixelAt(*shot, {flyingAt.x + 4, flyingAt.y + RewardIconHomeValue::SIZE / 2}),
              RewardIconHomeValue::DISC_COLOR);
    // The animation's house stands where the item's picture was, the wall left of its door.
    const auto animationAt = owner.in([&] {
        return HomeValueAnimator::getInstance().animation()->localToGlobal({0, 0});
    });
    const auto iconAt = owner.in([&] { return item->itemIcon()->getBounds(item->stage()); });
    EXPECT_NEAR(animationAt.x, iconAt.x, 0.5);
    EXPECT_NEAR(animationAt.y, iconAt.y, 0.5);
    EXPECT_EQ(pixelAt(*shot, {animationAt.x + 18, animationAt.y + 32}), RewardIconHomeValue::HOUSE_COLOR);
    owner.advance(700);
    EXPECT_TRUE(owner.in([&] { return reward->finished() && reward->parentRaw() == nullptr; }));
    // It ended over the item's picture: 5 right of and 15 below the item's top-left on the screen.
    EXPECT_NEAR(reward->x(), itemAt.x + HomveValueRewardContainer::TARGET_DX, 1);
    EXPECT_NEAR(reward->y(), itemAt.y + HomveValueRewardContainer::TARGET_DY, 1);
    EXPECT_TRUE(
        owner.settle([&] { return owner.in([&] { return !HomeValueAnimator::getInstance().playing(); }); }, 3000));
    EXPECT_TRUE(owner.in([&] { return item->visible(); }));
}

// A room change announced on the world bus (as the world controller announces one) while the home
// value waits: it flies to the toolbar at once, the animation plays, and nothing of it stays.
TEST_F(RewardFlyOutEndToEndTest, ARoomChangeSendsTheWaitingHomeValueToTheToolbar) {
    WorldClient owner(small, "owner");
    auto reward = placeBoughtLamp(owner);
    ASSERT_TRUE(reward && reward->mouseEnabled());
    owner.in([] {
        Contexts::get(contexts::WorldBus)
            ->call("changeRoom", {Value(Text(kOwnerRoom)), Value(Text(SmallWorld::kStartRoom))});
    });
    EXPECT_EQ(owner.in([] { return waitingHomeValue(kOwnerRoom); }), nullptr);
    EXPECT_TRUE(owner.in([] { return HomeValueAnimator::getInstance().playing(); }));
    // Well before its timeout (9 s away).
    EXPECT_TRUE(owner.settle([&] { return owner.in([&] { return reward->finished(); }); }, 1500))
        << "the home value never reached the toolbar";
    EXPECT_TRUE(
        owner.settle([&] { return owner.in([] { return !HomeValueAnimator::getInstance().playing(); }); }, 3000));
    EXPECT_TRUE(owner.in([] { return stageViewItem()->visible(); }));
}

// The pointer moved over the waiting home value collects it at once: it leaves the room and flies.
TEST_F(RewardFlyOutEndToEndTest, ThePointerOverTheWaitingHomeValueCollectsIt) {
    WorldClient owner(small, "owner");
    auto reward = placeBoughtLamp(owner);
    ASSERT_TRUE(reward && reward->mouseEnabled());
    const auto middle = owner.in([&] { return Pointer::middleOf(*reward); });
    Pointer{owner}.moveTo(middle.x, middle.y);
    EXPECT_EQ(owner.in([] { return waitingHomeValue(kOwnerRoom); }), nullptr);
    EXPECT_TRUE(owner.in([] { return HomeValueAnimator::getInstance().playing(); }));
    EXPECT_TRUE(owner.settle([&] { return owner.in([&] { return reward->finished(); }); }, 1500));
}

}  // namespace
}  // namespace kalvo::app

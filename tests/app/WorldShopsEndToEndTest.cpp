#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "core/or/ObjectRefImpl.h"
#include "core/shop/IInventoryShopState.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/content/NotificationTarget.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "framework/shop/controller/ShopBrowseMediators.h"
#include "framework/shop/controller/ShopController.h"
#include "framework/shop/controller/ShopMediator.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shop/model/ShopState.h"
#include "framework/shop/model/ShopTagSelectionProxy.h"
#include "framework/shop/view/ConfirmInfoLayer.h"
#include "framework/shop/view/PriceLabel.h"
#include "framework/shop/view/ProductItemRenderer.h"
#include "framework/shop/view/ShopProductsTile.h"
#include "framework/shop/view/ShopWindow.h"
#include "framework/shopWorld/controller/ShopWorldPreviewMediator.h"
#include "framework/shopWorld/controller/WorldShopAssembler.h"
#include "framework/shopWorld/controller/WorldShopFactory.h"
#include "framework/shopWorld/view/RoomScenePreviewComponent.h"
#include "framework/shopWorld/view/WorldObjectComponentPreview.h"
#include "module/alert/MessagingData.h"
#include "module/error/ErrorManagerMediator.h"
#include "module/shopFurniture/queue/FromShopToQueueAnimation.h"
#include "module/shopFurniture/queue/ShopFurnitureItemQueueMediator.h"
#include "module/shopFurniture/queue/ShopItemQueueCanvas.h"
#include "module/shopRoom/ShopRoomController.h"
#include "module/stageView2/StageViewData.h"
#include "module/user/UserController.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/pathfinding/depthsorting/SapSorterComponent.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/controller/World2RoomMediator.h"
#include "module/world2/room/controller/World2UserRoomPanelMediator.h"
#include "module/world2/room/editor/World2RoomEditorMediator.h"
#include "module/world2/room/events/DirectPurchaseEvent.h"
#include "module/world2/room/view/World2RoomContainer.h"
#include "module/world2/room/view/World2UserRoomPanel.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/media/Loader.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/proxy/ObjectUtil.h"
#include "support/client/ShopPages.h"
#include "support/client/WorldClient.h"
#include "support/render/RenderSupport.h"
#include "support/smallworld/WorldShops.h"
#include "support/world/FurnitureProducts.h"
#include "support/world/PlantedProduct.h"
#include "support/world/RoomPictures.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldReply.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"
#include "uikit/model/AbstractPageableData.h"
#include "uikit/view/controls/BackgroundContainer.h"
#include "uikit/view/controls/HomeValueComponent.h"
#include "uikit/view/images/LazyImage.h"
#include "uikit/view/toolbar/AvatarShopToolbarItem.h"
#include "uikit/view/toolbar/ToolbarItem.h"
#include "uikit/view/windows/ToolbarItemPopup.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using testing::WorldShops;

const std::string kOwnRoomContext = std::string(contexts::WorldRoom) + SmallWorld::kUserRoom;

// The nine framework members of a world shop, data members first, and the shop itself.
const std::vector<std::string> kShopProxies{"ShopProxy", "ShopCatalogProxy", "ShopInventoryProxy",
                                            "ShopPreselectionCatalogProxy", "ShopPreselectionInventoryProxy"};
const std::vector<std::string> kShopMediators{"ShopMediator", "ShopController", "ShopCatalogTagSelectionController",
                                              "ShopInventoryTagSelectionController", "WorldShop"};

std::shared_ptr<IContextFacade> contextOf(const std::string& name) {
    auto proxy = Contexts::available(name);
    return proxy ? proxy->facade() : nullptr;
}

std::shared_ptr<WorldShopAssembler> worldShopIn(const std::string& host) {
    auto context = contextOf(host);
    return context ? std::dynamic_pointer_cast<WorldShopAssembler>(context->retrieveMediator(Text("WorldShop")))
                   : nullptr;
}

// The shop's catalogue page as it shows, once it has arrived.
std::vector<std::shared_ptr<IProduct>> shownProducts(const std::shared_ptr<WorldShopAssembler>& shop) {
    auto mediator = shop ? shop->shopMediator() : nullptr;
    return testing::shownProducts(mediator ? mediator->browseSubview() : nullptr);
}

// The shown tile of the product sku, or null.
std::shared_ptr<ProductItemRenderer> tileOf(const std::shared_ptr<WorldShopAssembler>& shop, const std::string& sku) {
    auto mediator = shop ? shop->shopMediator() : nullptr;
    return testing::shownTile(mediator ? mediator->browseSubview() : nullptr, sku);
}

// The lamps in the room of a room context, placed or held on the pointer.
std::vector<std::shared_ptr<World2ObjectContainer>> lampsIn(const std::string& roomContext) {
    std::vector<std::shared_ptr<World2ObjectContainer>> found;
    auto room = contextOf(roomContext);
    auto model = room ? std::dynamic_pointer_cast<World2RoomImpl>(room->retrieveProxy(Text("Model"))) : nullptr;
    if (!model) return found;
    for (const auto& list : {model->objects(), model->pendingObjectCollection()})
        for (const Value& item : list ? list->items() : ValueList())
            if (auto c = item.as<World2ObjectContainer>();
                c && c->inventoryInfo() && c->inventoryInfo()->sku() == WorldShops::kLamp)
                found.push_back(c);
    return found;
}

// The lamp in the room of a room context; null while there is none.
std::shared_ptr<World2ObjectContainer> lampIn(const std::string& roomContext) {
    const auto lamps = lampsIn(roomContext);
    return lamps.empty() ? nullptr : lamps.front();
}

std::shared_ptr<ErrorManagerMediator> errorManager() {
    auto context = contextOf(std::string(contexts::ErrorManager));
    return context ? std::dynamic_pointer_cast<ErrorManagerMediator>(context->retrieveMediator(Text("ErrorManager")))
                   : nullptr;
}

// The queue of bought furniture while the own room is edited.
std::shared_ptr<ShopFurnitureItemQueueMediator> furnitureQueue() {
    auto factory = contextOf(std::string(contexts::WorldShopFactory));
    return factory ? std::dynamic_pointer_cast<ShopFurnitureItemQueueMediator>(
                         factory->retrieveMediator(Text(ShopFurnitureItemQueueMediator::NAME)))
                   : nullptr;
}

std::shared_ptr<ProductItemRenderer> queuedTile(int index = 0) {
    auto queue = furnitureQueue();
    auto bar = queue ? queue->bar() : nullptr;
    return bar && bar->tileList() ? std::dynamic_pointer_cast<ProductItemRenderer>(bar->tileList()->tileAt(index))
                                  : nullptr;
}

std::shared_ptr<IInventoryShopState> roomShopState() {
    return Contexts::available(contexts::Inventory)->as<IInventory>().getShopState(Text("room"));
}

std::shared_ptr<World2RoomEditorMediator> roomEditor() {
    auto room = contextOf(kOwnRoomContext);
    return room ? std::dynamic_pointer_cast<World2RoomEditorMediator>(
                      room->retrieveMediator(Text(World2RoomEditorMediator::NAME)))
                : nullptr;
}

// Presses on a tile of the bar, as the pointer does.
void pressTile(const std::shared_ptr<ProductItemRenderer>& tile) {
    tile->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::MOUSE_DOWN), true));
}

class WorldShopsEndToEndTest : public ::testing::Test {
protected:
    WorldShopsEndToEndTest() { WorldShops::plant(world, small); }

    static bool inRoom(WorldClient& client, const std::string& isrn) {
        return client.roomStatus() == "roomEntered" && client.hasContext(std::string(contexts::WorldRoom) + isrn);
    }
    static void clickFurnitureShopEntry(WorldClient& client) {
        client.in([] {
            auto user = contextOf(std::string(contexts::User));
            auto controller =
                user ? std::dynamic_pointer_cast<UserController>(user->retrieveMediator(Text(UserController::NAME)))
                     : nullptr;
            ASSERT_NE(controller, nullptr);
            ASSERT_NE(controller->toolbarEntries().shops, nullptr);
            controller->toolbarEntries().shops->dispatchEvent(
                std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
            auto popup = controller->shopsPopup();
            ASSERT_NE(popup, nullptr);
            ASSERT_GE(popup->toolbarItems().size(), 2u);
            popup->toolbarItems()[1]->dispatchEvent(
                std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
        });
    }
    static void enterOwnRoom(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return inRoom(client, SmallWorld::kStartRoom); })) << client.roomStatus();
        client.in([] {
            Contexts::available(SmallWorld::kWorldContext)
                ->as<IWorldController>()
                .requestRoomChange(Text(SmallWorld::kUserRoom), true);
        });
        ASSERT_TRUE(client.settle([&] { return inRoom(client, SmallWorld::kUserRoom); })) << client.roomStatus();
    }
    // Opens the furniture shop from the toolbar and waits for its first catalogue page.
    static std::shared_ptr<WorldShopAssembler> openFurnitureShop(WorldClient& client) {
        clickFurnitureShopEntry(client);
        std::shared_ptr<WorldShopAssembler> shop;
        EXPECT_TRUE(client.settle([&] {
            return client.in([&] {
                shop = worldShopIn(kOwnRoomContext);
                return shop && shop->shopMediator() && shop->shopMediator()->isShown();
            });
        }));
        return shop;
    }
    static std::shared_ptr<IProduct> productOf(WorldClient& client, const std::shared_ptr<WorldShopAssembler>& shop,
                                               const std::string& sku) {
        std::shared_ptr<IProduct> found;
        client.settle([&] {
            return client.in([&] {
                for (const auto& p : shownProducts(shop))
                    if (p->sku().str() == sku) found = p;
                return found != nullptr;
            });
        });
        return found;
    }

    // Picks the product and presses the purchase button until the shop has settled and takes the
    // press; one purchase goes out.
    void buyOnce(WorldClient& client, const std::shared_ptr<WorldShopAssembler>& shop,
                 const std::shared_ptr<IProduct>& product) {
        ASSERT_TRUE(client.settle([&] {
            return client.in([&] {
                if (world.callCount("ShopService", "purchase") == 0) {
                    shop->shopController()->productSelected(product);
                    shop->shopMediator()->purchaseButtonPressed();
                }
                return world.callCount("ShopService", "purchase") > 0;
            });
        }));
        EXPECT_EQ(world.callCount("ShopService", "purchase"), 1);
    }

    // Picks the product and waits until the shop lets it be bought: the preview has shown it.
    void selectBuyable(WorldClient& client, const std::shared_ptr<WorldShopAssembler>& shop,
                       const std::shared_ptr<IProduct>& product) {
        client.in([&] { shop->shopController()->productSelected(product); });
        ASSERT_TRUE(client.settle([&] { return client.in([&] { return shop->shopProxy()->purchaseAllowed(); }); }))
            << "the preview shows the product";
    }

    // The own room is edited once its shop is open: the queue of bought furniture is there.
    void awaitQueue(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return client.in([] { return furnitureQueue() != nullptr; }); }))
            << "the edited own room starts the queue";
    }

    testing::TestWorld world;
    SmallWorld small{world};
};

// The toolbar's furniture entry, pressed in the start room, takes the user to the own room and
// opens one furniture shop there, with the room in its editing state; a second press adds
// nothing. Closing takes out exactly the shop's members, leaving the room, its panel and editor.
TEST_F(WorldShopsEndToEndTest, TheToolbarOpensOneShopInTheOwnRoomAndClosingRemovesOnlyIt) {
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return inRoom(client, SmallWorld::kStartRoom); })) << client.roomStatus();
    auto shop = openFurnitureShop(client);
    ASSERT_NE(shop, nullptr);
    client.in([&] {
        auto room = contextOf(kOwnRoomContext);
        EXPECT_EQ(room->currentState().str(), "editing");
        for (const auto& name : kShopProxies) EXPECT_NE(room->retrieveProxy(Text(name)), nullptr) << name;
        for (const auto& name : kShopMediators) EXPECT_NE(room->retrieveMediator(Text(name)), nullptr) << name;
    });
    clickFurnitureShopEntry(client);
    client.advance(2000);
    client.in([&] { EXPECT_EQ(worldShopIn(kOwnRoomContext), shop); });

    client.in([&] { shop->shopMediator()->requestClose(); });
    ASSERT_TRUE(client.settle([&] { return client.in([] { return worldShopIn(kOwnRoomContext) == nullptr; }); }));
    client.in([] {
        auto room = contextOf(kOwnRoomContext);
        ASSERT_NE(room, nullptr);
        for (const auto& name : kShopProxies) EXPECT_EQ(room->retrieveProxy(Text(name)), nullptr) << name;
        for (const auto& name : kShopMediators) EXPECT_EQ(room->retrieveMediator(Text(name)), nullptr) << name;
        EXPECT_NE(room->retrieveProxy(Text("Model")), nullptr);
        EXPECT_NE(room->retrieveMediator(Text("RoomEditorMediator")), nullptr);
    });
}

// The first HomeValueComponent below root, on the stage.
std::shared_ptr<HomeValueComponent> homeValueIn(const platform::DisplayObjectPtr& root) {
    if (auto hit = std::dynamic_pointer_cast<HomeValueComponent>(root)) return hit;
    auto box = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(root);
    for (int i = 0; box && i < box->numChildren(); ++i)
        if (auto hit = homeValueIn(box->getChildAt(i))) return hit;
    return nullptr;
}

// The world's happy hour of the day doubles the home value: the furniture shop shows its factor
// beside the room's home value.
TEST_F(WorldShopsEndToEndTest, TheFurnitureShopShowsTheHappyHoursHomeValueFactor) {
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return inRoom(client, SmallWorld::kStartRoom); })) << client.roomStatus();
    ASSERT_NE(openFurnitureShop(client), nullptr);
    std::shared_ptr<HomeValueComponent> shown;
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            shown = homeValueIn(client.stage());
            return shown && shown->factorLabel()->visible() && shown->factorLabel()->textField()->text().str() == "x2";
        });
    })) << (shown ? shown->factorLabel()->textField()->text().str() : "no home value shown");
}

// In the own room the owned-items lists leave out what was just placed in this room and take in
// what was just taken out of it.
TEST_F(WorldShopsEndToEndTest, TheOwnRoomsShopKeepsItsEditTags) {
    WorldClient client(small, "a");
    enterOwnRoom(client);
    auto shop = openFurnitureShop(client);
    ASSERT_NE(shop, nullptr);
    client.in([&] {
        EXPECT_EQ(shop->shopProxy()->excludedEditTag().str(), std::string("R") + SmallWorld::kUserRoom);
        EXPECT_EQ(shop->shopProxy()->includedEditTag().str(), "room");
        EXPECT_EQ(shop->shopProxy()->inventoryTag().str(), "room");
    });
}

// "action://openShop/FURNITURE/<tag>" opens the furniture shop in the own room with the tag chosen.
TEST_F(WorldShopsEndToEndTest, AnOpenShopLinkPreselectsItsTag) {
    WorldClient client(small, "a");
    enterOwnRoom(client);
    client.in([] {
        Contexts::available(contexts::ActionUtil)
            ->as<IActionUtil>()
            .executeAction(Text(std::string("action://openShop/FURNITURE/") + WorldShops::kSeatsTag));
    });
    std::shared_ptr<WorldShopAssembler> shop;
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            shop = worldShopIn(kOwnRoomContext);
            return shop && shop->shopMediator() && shop->shopMediator()->isShown();
        });
    }));
    // The page shows seats only.
    ASSERT_TRUE(client.settle([&] { return client.in([&] { return !shownProducts(shop).empty(); }); }));
    client.in([&] {
        for (const auto& product : shownProducts(shop))
            EXPECT_EQ(WorldShops::item(product->sku().str()).category, std::string(WorldShops::kSeatsTag))
                << product->sku().str();
    });
    // The menu arrives as typed nodes.
    client.in([&] {
        const auto& menu = shop->shopProxy()->rawMenuConfiguration();
        ASSERT_TRUE(menu && menu->menu() && menu->menu()->length() == 1);
        auto node = menu->menu()->getItemAt(0).as<TagNode>();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->id().str(), WorldShops::kFurnitureTag);
        EXPECT_EQ(node->tag()->identifier().str(), WorldShops::kFurnitureTag);
        EXPECT_EQ(node->label().str(), "Furniture");
        EXPECT_EQ(node->sex()->val(), "UNKNOWN");
        ASSERT_TRUE(node->children());
        EXPECT_EQ(node->children()->length(), 3u);
    });
    const auto asked = small.shopService().catalogRequests();
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(std::find(asked.back().tags.begin(), asked.back().tags.end(), WorldShops::kSeatsTag),
              asked.back().tags.end());
}

// The lamp, 100 coins: two quick presses send one purchase; the bought lamp comes into the own
// room held on the pointer, and the balance shown is the server's.
TEST_F(WorldShopsEndToEndTest, TwoQuickPressesBuyTheLampOnceAndItComesIntoTheOwnRoom) {
    WorldClient client(small, "a");
    enterOwnRoom(client);
    auto shop = openFurnitureShop(client);
    ASSERT_NE(shop, nullptr);
    auto lamp = productOf(client, shop, WorldShops::kLamp);
    ASSERT_NE(lamp, nullptr);
    // The button works once the preview has shown the lamp.
    client.in([&] { shop->shopController()->productSelected(lamp); });
    ASSERT_TRUE(client.settle([&] { return client.in([&] { return shop->shopProxy()->purchaseAllowed(); }); }));
    // The new balance comes pushed on the user channel, which a loaded machine may join late.
    ASSERT_TRUE(client.settleUserChannel(world, SmallWorld::kUserId));
    client.in([&] {
        shop->shopMediator()->purchaseButtonPressed();
        shop->shopMediator()->purchaseButtonPressed();
    });
    ASSERT_TRUE(client.settle([&] { return world.callCount("ShopService", "purchase") == 1; }));
    // The room is edited: the lamp goes into the bar of bought items, and a press there places it.
    ASSERT_TRUE(client.settle([&] {
        return client.in([] {
            auto tile = queuedTile();
            if (tile) pressTile(tile);
            return tile != nullptr;
        });
    }));
    auto bought = [&] { return client.in([&] { return lampIn(kOwnRoomContext); }); };
    ASSERT_TRUE(client.settle([&] { return bought() != nullptr; }));
    client.advance(2000);
    EXPECT_EQ(world.callCount("ShopService", "purchase"), 1);
    // The balance shown is the one the server pushes after charging.
    const int32_t left = WorldShops::kCoins - WorldShops::item(WorldShops::kLamp).price;
    ASSERT_TRUE(client.settle([&] {
        return client.in([] { return Contexts::available(contexts::User)->as<IUserHost>().authUser()->balance(); }) ==
               left;
    }));
    client.in([&] { EXPECT_FALSE(shop->shopProxy()->isTransactionInProgress()); });
}

// The lamp chosen in the catalogue is drawn in the preview by an object context of its own, as
// the room draws it: whole (never enlarged, at most half the preview's height), its origin where
// the preview's rule puts it, and it can be bought at once, since a catalogue item has no stored
// states to wait for.
TEST_F(WorldShopsEndToEndTest, TheChosenLampIsDrawnInThePreviewByItsObjectContext) {
    WorldClient client(small, "a");
    enterOwnRoom(client);
    auto shop = openFurnitureShop(client);
    ASSERT_NE(shop, nullptr);
    auto lamp = productOf(client, shop, WorldShops::kLamp);
    ASSERT_NE(lamp, nullptr);
    client.in([&] { shop->shopController()->productSelected(lamp); });
    std::shared_ptr<WorldObjectComponentPreview> preview;
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            auto mediator = std::dynamic_pointer_cast<ShopWorldPreviewMediator>(shop->shopMediator()->previewSubview());
            preview =
                mediator ? std::dynamic_pointer_cast<WorldObjectComponentPreview>(mediator->currentPreview()) : nullptr;
            return preview && preview->ready() && preview->visible() &&
                   preview->sorter()->getBounds(preview->sorter().get()).width > 0;
        });
    }));
    client.advance(200);
    struct Seen {
        std::vector<std::string> contexts;
        std::string shopUri;
        double scale, originX, originY, left, top;
        platform::Point from, to;  // the preview on the screen
        bool purchasable;
    };
    const Seen seen = client.in([&] {
        Seen out;
        for (const auto& [name, context] : preview->createdContexts()) out.contexts.push_back(name);
        out.shopUri = contextOf(kOwnRoomContext)->getContextUri().str();
        const auto b = preview->sorter()->getBounds(preview->sorter().get());
        const auto p = WorldObjectComponentPreview::place(b, preview->width(), preview->height(), false);
        const auto origin = preview->localToGlobal({p.x, p.y});
        out.scale = preview->sorter()->scaleX();
        out.originX = origin.x;
        out.originY = origin.y;
        out.left = b.left();
        out.top = b.top();
        out.purchasable = shop->shopProxy()->purchaseAllowed();
        out.from = preview->localToGlobal({0, 0});
        out.to = preview->localToGlobal({preview->width(), preview->height()});
        return out;
    });
    EXPECT_EQ(seen.contexts, std::vector<std::string>{seen.shopUri + "::Object1"});
    EXPECT_DOUBLE_EQ(seen.scale, 1) << "the lamp fits: it is not scaled";
    EXPECT_TRUE(seen.purchasable);
    EXPECT_TRUE(small.roomManagementService().propertyStateRequests().empty()) << "a catalogue item has no states";

    auto shot = client.in([&] { return platform::testing::drawStage(*client.stage()); });
    // The lamp's red facing: the box of its tones on the screen, inside the preview (the
    // catalogue's tile of the lamp has them too).
    const auto tones = testing::RoomPictures::furnitureTones(testing::FurnitureProducts::kLampNorth).all();
    int minX = shot->width(), minY = shot->height(), maxX = -1, maxY = -1;
    for (int y = std::max(0, int(seen.from.y)); y < std::min(shot->height(), int(seen.to.y)); ++y)
        for (int x = std::max(0, int(seen.from.x)); x < std::min(shot->width(), int(seen.to.x)); ++x)
            if (std::find(tones.begin(), tones.end(), shot->getPixel(x, y)) != tones.end()) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "the lamp is drawn";
    EXPECT_EQ(maxX - minX + 1, testing::FurnitureProducts::kLampWidth);
    EXPECT_EQ(maxY - minY + 1, testing::FurnitureProducts::kLampHeight);
    EXPECT_NEAR(minX, seen.originX + seen.left, 1);
    EXPECT_NEAR(minY, seen.originY + seen.top, 1);
}

// An owned item picked in the shop shows the states the server keeps for it, in the preview's own
// copy of its container; the answer for an item picked before, arriving late, changes neither
// preview.
TEST_F(WorldShopsEndToEndTest, AnOwnedItemShowsItsStoredStatesAndALateAnswerIsDropped) {
    constexpr const char* kCounter = "object:/Products/ShopCounter";
    constexpr int32_t kFirst = 6101, kSecond = 6102;
    testing::plantPersistableProduct(small.repositoryService(), world.classes(), kCounter, "OneCounter",
                                     "resource:/Products/ShopCounter/N.png", 60, 40, 0x2266CC);
    auto& rooms = small.roomManagementService();
    rooms.setPropertyStates(
        kFirst, {{"children.A.transients.text", Value(Text("First"))}, {"children.A.transients.counter", Value(7)}});
    rooms.setPropertyStates(
        kSecond, {{"children.A.transients.text", Value(Text("Ring me"))}, {"children.A.transients.counter", Value(4)}});
    world.script(testing::RoomManagementService::destination, "getPropertyStatesByLineItemId", 1,
                 testing::WorldReply::asUsual().held("first states"));

    WorldClient client(small, "a");
    enterOwnRoom(client);
    auto shop = openFurnitureShop(client);
    ASSERT_NE(shop, nullptr);
    auto owned = [&](int32_t id) {
        auto product = std::make_shared<ProductImpl>();
        product->setSku(Text("FURN-COUNTER"));
        product->setType2(std::make_shared<ProductType2>(Text("FURNITURE")));
        product->setProductImpl(std::make_shared<ObjectRefImpl>(Text(kCounter)));
        auto attributes = std::make_shared<Object>();
        attributes->set(Text("title"), Value(Text("Counter")));
        product->setAttributes(attributes);
        auto item = std::make_shared<LineItem>();
        item->setId(id);
        item->setInPossession(true);
        item->setProduct(product);
        return item;
    };
    auto currentPreview = [&] {
        auto mediator = std::dynamic_pointer_cast<ShopWorldPreviewMediator>(shop->shopMediator()->previewSubview());
        return mediator ? std::dynamic_pointer_cast<WorldObjectComponentPreview>(mediator->currentPreview()) : nullptr;
    };
    auto counterIn = [](const std::shared_ptr<World2ObjectContainer>& container) {
        auto objects = container ? container->objects() : nullptr;
        return objects && objects->length() > 0 ? objects->getItemAt(0).as<World2PersistableObjectImpl>() : nullptr;
    };
    struct Shown {
        std::string text;
        int32_t counter = 0;
    };
    auto shownBy = [&](const std::shared_ptr<World2ObjectContainer>& container) {
        Shown out;
        auto object = counterIn(container);
        auto transients = object ? object->transients() : nullptr;
        if (!transients) return out;
        if (const Value* text = transients->members().find("text")) out.text = text->asText().str();
        if (const Value* counter = transients->members().find("counter")) out.counter = toInt32(*counter);
        return out;
    };

    // The first item's states are held; its preview waits for them, hidden and not purchasable.
    std::shared_ptr<WorldObjectComponentPreview> first;
    std::shared_ptr<World2ObjectContainer> firstContainer;
    client.in([&] { shop->shopController()->lineItemSelected(owned(kFirst)); });
    ASSERT_TRUE(client.settle([&] {
        return world.waitingCount("first states") == 1 && client.in([&] {
            first = currentPreview();
            firstContainer = first ? first->objectContainer() : nullptr;
            return firstContainer != nullptr;
        });
    }));
    client.in([&] {
        EXPECT_TRUE(first->isInventory());
        EXPECT_FALSE(first->ready());
        EXPECT_FALSE(shop->shopProxy()->purchaseAllowed());
    });

    // The second item shows its own states once they are there.
    client.in([&] { shop->shopController()->lineItemSelected(owned(kSecond)); });
    std::shared_ptr<WorldObjectComponentPreview> second;
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            second = currentPreview();
            return second && second != first && second->ready() && second->visible();
        });
    }));
    EXPECT_EQ(rooms.propertyStateRequests(), (std::vector<int32_t>{kFirst, kSecond}));
    const auto before = client.in([&] { return shownBy(second->objectContainer()); });
    EXPECT_EQ(before.text, "Ring me");
    EXPECT_EQ(before.counter, 4);

    world.release("first states");
    ASSERT_TRUE(client.settle([&] { return world.waitingCount("first states") == 0; }));
    client.advance(500);
    client.in([&] {
        EXPECT_EQ(currentPreview(), second);
        const auto after = shownBy(second->objectContainer());
        EXPECT_EQ(after.text, "Ring me");
        EXPECT_EQ(after.counter, 4);
        EXPECT_EQ(shownBy(firstContainer).text, "") << "the late answer reached the released preview";
        EXPECT_TRUE(second->ready());
    });
}

// The toolbar's room-shop entry opens the room-template shop; without an open stage view it lives
// in the inventory's context. Buying a room: the stage view opens with it as its waiting room.
// With every room slot in use, the room-limit layer shows instead and its button ends the purchase.
class RoomTemplateShopTest : public WorldShopsEndToEndTest {
protected:
    void buyRoom(bool slotsUsedUp);
    // Opens the room-template shop from the start room and waits until it shows.
    static std::shared_ptr<WorldShopAssembler> openRoomShop(WorldClient& client) {
        EXPECT_TRUE(client.settle([&] { return inRoom(client, SmallWorld::kStartRoom); })) << client.roomStatus();
        client.in([] {
            Contexts::resolve({contexts::ShopOpener}, [](const std::vector<Value>& proxies) {
                auto tags = std::make_shared<Array>();
                tags->push(Value(Text(WorldShops::kRoomTag)));
                proxies[0].as<CallProxy>()->as<IShopOpener>().shopOpenerOpenRoomShop(tags, false, true);
            });
        });
        std::shared_ptr<WorldShopAssembler> shop;
        EXPECT_TRUE(client.settle([&] {
            return client.in([&] {
                shop = worldShopIn(std::string(contexts::Inventory));
                return shop && shop->shopMediator() && shop->shopMediator()->isShown();
            });
        }));
        return shop;
    }
};

// The chosen room template shows its preview picture, centred in the preview, and can be bought
// at once; the button reads the room shop's "Build Room".
// What lies over the preview blends its colours slightly: they are matched within a few steps.
bool nearColour(uint32_t seen, uint32_t wanted) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((seen >> shift) & 0xFF) - int((wanted >> shift) & 0xFF)) > 16) return false;
    return true;
}

TEST_F(RoomTemplateShopTest, TheChosenTemplateShowsItsPreviewPicture) {
    WorldClient client(small, "a");
    auto shop = openRoomShop(client);
    ASSERT_NE(shop, nullptr);
    auto room = productOf(client, shop, WorldShops::kRoomTemplate);
    ASSERT_NE(room, nullptr);
    std::shared_ptr<RoomScenePreviewComponent> preview;
    // The preview the shop shows now holds the loaded picture (not the broken-picture stand-in), laid
    // out at the picture's size: a late answer may still put a new preview in its place, and the
    // picture takes its size at the next layout after the load.
    const auto pictureShown = [&] {
        return client.in([&] {
            if (!preview) shop->shopController()->productSelected(room);
            auto mediator = std::dynamic_pointer_cast<ShopWorldPreviewMediator>(shop->shopMediator()->previewSubview());
            preview =
                mediator ? std::dynamic_pointer_cast<RoomScenePreviewComponent>(mediator->currentPreview()) : nullptr;
            const auto picture = preview ? preview->picture() : nullptr;
            return picture && std::dynamic_pointer_cast<platform::Loader>(picture->content()) &&
                   picture->width() == WorldShops::kRoomPreviewWidth &&
                   picture->height() == WorldShops::kRoomPreviewHeight;
        });
    };
    ASSERT_TRUE(client.settle(pictureShown));
    client.advance(200);
    ASSERT_TRUE(client.settle(pictureShown));
    const auto [centre, purchasable, label, from, to] = client.in([&] {
        return std::tuple(preview->localToGlobal({preview->width() / 2, preview->height() / 2}),
                          shop->shopProxy()->isPurchaseEnabled(), shop->shopProxy()->currentPurchaseButtonLabel().str(),
                          preview->localToGlobal({0, 0}),
                          preview->localToGlobal({preview->width(), preview->height()}));
    });
    EXPECT_TRUE(purchasable);
    EXPECT_EQ(label, "Build Room");
    auto shot = client.in([&] { return platform::testing::drawStage(*client.stage()); });
    int minX = shot->width(), minY = shot->height(), maxX = -1, maxY = -1;
    // Inside the preview only.
    for (int y = std::max(0, int(from.y)); y < std::min(shot->height(), int(to.y)); ++y)
        for (int x = std::max(0, int(from.x)); x < std::min(shot->width(), int(to.x)); ++x)
            if (nearColour(shot->getPixel(x, y), WorldShops::kRoomPreviewColour)) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "the template's preview picture is drawn";
    EXPECT_EQ(maxX - minX + 1, WorldShops::kRoomPreviewWidth);
    EXPECT_EQ(maxY - minY + 1, WorldShops::kRoomPreviewHeight);
    EXPECT_NEAR((minX + maxX + 1) / 2.0, centre.x, 1);
    EXPECT_NEAR((minY + maxY + 1) / 2.0, centre.y, 1);
}

// The room-template shop has no functional items: no such state, no such entry in its inventory
// menu, and a request for them opens the catalogue, never the owned rooms in their stead.
TEST_F(RoomTemplateShopTest, HasNoFunctionalItems) {
    WorldClient client(small, "a");
    auto shop = openRoomShop(client);
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            const auto& menu = shop->shopMediator()->shopInventoryTagSelectionProxy->menuConfiguration();
            return menu && menu->menu() && menu->menu()->length() > 0;
        });
    }));
    client.in([&] {
        auto mediator = shop->shopMediator();
        EXPECT_EQ(mediator->findState(ShopState::STATE_FUNCTIONAL_ITEMS), nullptr);
        EXPECT_NE(mediator->findState(ShopState::STATE_INVENTORY), nullptr);
        for (const Value& entry : mediator->shopInventoryTagSelectionProxy->menuConfiguration()->menu()->items())
            if (auto node = entry.as<TagNode>()) {
                EXPECT_NE(node->id().str(), "functionalitems");
            }
        // The call as it reaches the shop's mediator in its host context.
        mediator->openShopWithFunctionalItemsInventory(true);
        EXPECT_EQ(mediator->currentState().str(), ShopState::STATE_CATALOG);
        EXPECT_FALSE(mediator->openFunctionalItemsInventoryFlag());
    });
}

TEST_F(RoomTemplateShopTest, ABoughtRoomWaitsInTheStageView) {
    buyRoom(false);
}

TEST_F(RoomTemplateShopTest, WithEverySlotInUseTheRoomLimitLayerShows) {
    buyRoom(true);
}

void RoomTemplateShopTest::buyRoom(bool slotsUsedUp) {
    if (slotsUsedUp) {
        Value profile = testing::SignOnService::profile(SmallWorld::kUserId, SmallWorld::kUserName);
        profile.asObject()->set(Text("roomSlotCount"), Value(StageViewConfig::ADD_ROOMSLOTS_LIMIT));
        small.signOnService().setReply(SmallWorld::kSignOnToken, testing::WorldReply::ok(profile));
    }
    world.script("ShopService", "getShopConfiguration", 0, testing::WorldReply::asUsual().held("configuration"));
    WorldClient client(small, "a");
    auto shop = openRoomShop(client);
    ASSERT_NE(shop, nullptr);
    client.in([&] {
        EXPECT_EQ(shop->shopMediator()->flexView()->automationName().str(), "RoomShopCanvas");
        EXPECT_EQ(shop->shopController()->giftCategory()->val(), "ROOM_GIFT");
    });
    // The shop's configuration comes late: until it is in, no tile shows.
    client.advance(500);
    client.in([&] { EXPECT_TRUE(shownProducts(shop).empty()); });
    world.release("configuration");
    auto room = productOf(client, shop, WorldShops::kRoomTemplate);
    ASSERT_NE(room, nullptr);
    // One press on the shown tile buys it.
    client.in([&] {
        shop->shopController()->productSelected(room);
        shop->shopMediator()->purchaseButtonPressed();
    });
    ASSERT_TRUE(client.settle([&] { return world.callCount("ShopService", "purchase") == 1; }));
    if (!slotsUsedUp) {
        ASSERT_TRUE(client.settle([&] {
            return client.in([] {
                auto stage = Contexts::available(contexts::StageView);
                auto waiting = stage ? stage->as<IOwnStageViewController>().waitingRoomLineItem() : nullptr;
                return waiting && waiting->product() && waiting->product()->sku() == WorldShops::kRoomTemplate;
            });
        }));
        // The house shows the bought template as the room waiting to be built.
        ASSERT_TRUE(client.settle([&] {
            return client.in([] {
                auto stage = Contexts::available(contexts::StageView);
                auto data = stage ? std::dynamic_pointer_cast<IOwnStageViewData>(
                                        stage->facade()->retrieveProxy(Text(OtherStageViewProxy::NAME)))
                                  : nullptr;
                auto waiting = data ? data->waitingRoomDescription() : nullptr;
                return waiting && waiting->sku() == WorldShops::kRoomTemplate;
            });
        })) << "the bought room template never showed as the waiting room";
        return;
    }
    std::shared_ptr<ShopRoomController> controller;
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            controller = std::dynamic_pointer_cast<ShopRoomController>(shop->shopController());
            return controller && controller->roomLimitLayer() != nullptr;
        });
    }));
    client.in([&] {
        auto layer = controller->roomLimitLayer();
        EXPECT_EQ(layer->messageLabel()->text().str(),
                  "You cannot build any additional Rooms at the moment. You have to move a room from your 3D Home "
                  "to your inventory first.");
        EXPECT_TRUE(layer->pressButton("generalOkayButtonLabel"));
        EXPECT_EQ(controller->roomLimitLayer(), nullptr);
        EXPECT_FALSE(shop->shopProxy()->isTransactionInProgress());
        // The room stays among the owned rooms: none waits in the stage view.
        auto stage = Contexts::available(contexts::StageView);
        EXPECT_TRUE(!stage || !stage->as<IOwnStageViewController>().waitingRoomLineItem());
    });
}

// The stage view cannot be loaded (its module is not to be had): the bought room stays among the
// owned rooms, the purchase ends, and the shop's button buys again.
TEST_F(RoomTemplateShopTest, ARoomBoughtWithoutAStageViewEndsThePurchaseAndTheShopBuysAgain) {
    const auto bytes = SmallWorld::declarationFile(SmallWorld::defaultMembers(), {}, false,
                                                   {.contextsWithoutTheirModule = {std::string(contexts::StageView)}});
    world.addFile(std::string("/client/") + SmallWorld::kVersion + "/bootstrap.ctz",
                  std::string(bytes.begin(), bytes.end()));
    WorldClient client(small, "a");
    auto shop = openRoomShop(client);
    ASSERT_NE(shop, nullptr);
    auto room = productOf(client, shop, WorldShops::kRoomTemplate);
    ASSERT_NE(room, nullptr);
    auto buy = [&] {
        client.in([&] {
            shop->shopController()->productSelected(room);
            shop->shopMediator()->purchaseButtonPressed();
        });
    };
    buy();
    ASSERT_TRUE(client.settle([&] { return world.callCount("ShopService", "purchase") == 1; }));
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            auto controller = std::dynamic_pointer_cast<ShopRoomController>(shop->shopController());
            return controller && !controller->isResolvingStageView() && !shop->shopProxy()->isTransactionInProgress();
        });
    })) << "the purchase never ended";
    client.in([] { EXPECT_FALSE(Contexts::has(contexts::StageView)); });

    buy();
    EXPECT_TRUE(client.settle([&] { return world.callCount("ShopService", "purchase") == 2; }))
        << "the shop's button no longer buys";
}

// Refused purchases of the lamp in the own room: too little credit shows the not-enough-money
// dialog offering coins and gives the button back; an owned unique product says so; any other
// refusal is fatal error 29, and the button stays off while the client stops. Nothing is placed.
TEST_F(WorldShopsEndToEndTest, RefusedPurchasesAreShownAndPlaceNothing) {
    struct Case {
        const char* code;
        bool moneyDialog;
        const char* text;
        bool fatal;
    } cases[] = {
        {"IllegalState.InsufficientCredit", true, nullptr, false},
        {"IllegalArgument.Product count for unique product is reached", false, "You already own this product.", false},
        // Handed on to the shop by the purchase pipeline.
        {"IllegalArgument", false, nullptr, true},
        // Stopped in the purchase pipeline itself.
        {"IllegalState.ServiceTemporarilyUnavailable", false, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        world.script("ShopService", "purchase", 0, testing::WorldReply::failure(c.code, c.code));
        WorldClient client(small, "a");
        enterOwnRoom(client);
        auto shop = openFurnitureShop(client);
        ASSERT_NE(shop, nullptr);
        auto lamp = productOf(client, shop, WorldShops::kLamp);
        ASSERT_NE(lamp, nullptr);
        const int sent = world.callCount("ShopService", "purchase");
        selectBuyable(client, shop, lamp);
        client.in([&] { shop->shopMediator()->purchaseButtonPressed(); });
        ASSERT_TRUE(client.settle([&] { return world.callCount("ShopService", "purchase") == sent + 1; }));
        ASSERT_TRUE(client.settle([&] {
            return client.in([&] {
                auto errors = errorManager();
                // A closing client takes the shop's members down.
                const auto& proxy = shop->shopProxy();
                return !proxy || !proxy->isTransactionInProgress() || (errors && errors->hasOpenFatal());
            });
        }));
        client.advance(500);
        client.in([&] {
            auto errors = errorManager();
            ASSERT_NE(errors, nullptr);
            std::vector<std::string> texts;
            for (const auto& d : errors->dialogs()) texts.push_back(d->text.str());
            EXPECT_EQ(errors->hasOpenFatal(), c.fatal);
            if (c.fatal) {
                EXPECT_NE(std::find(texts.begin(), texts.end(), errors->errorCodeText(29, Value::null()).str()),
                          texts.end());
            }
            if (c.text) {
                EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end());
            }
            // A closing client may have taken the shop down already.
            const auto& mediator = shop->shopMediator();
            auto dialog = mediator ? mediator->shownDialog() : nullptr;
            EXPECT_EQ(dialog && dialog->parent(), c.moneyDialog);
            if (c.moneyDialog && dialog) {
                EXPECT_EQ(dialog->messageResource(), "notEnoughMoney");
            }
            if (auto view = mediator ? mediator->flexView() : nullptr) {
                EXPECT_EQ(view->purchaseButton()->enabled(), !c.fatal);
            }
            EXPECT_EQ(lampIn(kOwnRoomContext), nullptr);
        });
    }
}

// In Bobba's room its direct purchase offers the lamp standing there: bought, it is placed
// nowhere, a bought notice goes onto the alert stack, and Bobba's room never enters editing.
TEST_F(WorldShopsEndToEndTest, ADirectPurchaseInAnotherUsersRoomPlacesNothing) {
    const std::string bobbas = std::string(contexts::WorldRoom) + WorldShops::kBobbasRoom;
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return inRoom(client, SmallWorld::kStartRoom); })) << client.roomStatus();
    client.in([] {
        Contexts::available(SmallWorld::kWorldContext)
            ->as<IWorldController>()
            .requestRoomChange(Text(WorldShops::kBobbasRoom), true);
    });
    ASSERT_TRUE(client.settle([&] { return inRoom(client, WorldShops::kBobbasRoom); })) << client.roomStatus();
    std::shared_ptr<World2UserRoomPanel> panel;
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            auto room = contextOf(bobbas);
            auto mediator = room ? std::dynamic_pointer_cast<World2UserRoomPanelMediator>(
                                       room->retrieveMediator(Text(World2UserRoomPanelMediator::NAME)))
                                 : nullptr;
            panel = mediator ? mediator->editorViewComponent() : nullptr;
            return panel != nullptr && lampIn(bobbas) != nullptr;
        });
    }));
    // What the panel's direct-purchase button sends once it knows the owner.
    client.in([&] {
        panel->dispatchEvent(
            std::make_shared<DirectPurchaseEvent>(Text(DirectPurchaseEvent::DIRECT_PURCHASE_ROOM), Text("Bobba")));
    });
    std::shared_ptr<WorldShopAssembler> shop;
    std::shared_ptr<ProductItemRenderer> tile;
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            shop = worldShopIn(bobbas);
            tile = tileOf(shop, WorldShops::kLamp);
            return tile != nullptr;
        });
    }));
    client.in([&] {
        EXPECT_EQ(shop->shopMediator()->currentState().str(), ShopState::STATE_DIRECT_PURCHASE);
        EXPECT_EQ(shop->shopController()->giftCategory()->val(), "FURNITURE_GIFT");
    });
    selectBuyable(client, shop, tile->product());
    client.in([&] { shop->shopMediator()->purchaseButtonPressed(); });
    ASSERT_TRUE(client.settle([&] { return world.callCount("ShopService", "purchase") == 1; }));
    auto noticed = [&] {
        return client.in([] {
            auto alert = Contexts::available(contexts::Alert);
            auto data =
                alert && alert->facade()->initialized()
                    ? std::dynamic_pointer_cast<MessagingData>(alert->facade()->retrieveProxy(Text("MessagingData")))
                    : nullptr;
            if (!data) return false;
            for (const Value& v : data->list(NotificationTarget::ALERT_STACK)->heldElements()) {
                auto envelope = v.as<NotificationEnvelope>();
                auto message = envelope ? envelope->content().as<BuyableObjectBoughtMessage>() : nullptr;
                if (message && message->lineItem() && message->lineItem()->product() &&
                    message->lineItem()->product()->sku() == WorldShops::kLamp)
                    return true;
            }
            return false;
        });
    };
    ASSERT_TRUE(client.settle(noticed));
    client.in([&] {
        EXPECT_NE(contextOf(bobbas)->currentState().str(), "editing");
        EXPECT_FALSE(shop->shopProxy()->isTransactionInProgress());
        // Only Bobba's own lamp stands there.
        auto model = std::dynamic_pointer_cast<World2RoomImpl>(contextOf(bobbas)->retrieveProxy(Text("Model")));
        EXPECT_EQ(model->objects()->length(), 1u);
        EXPECT_TRUE(!model->pendingObjectCollection() || model->pendingObjectCollection()->length() == 0);
    });
}

// The catalogue page as the headless screen shows it: each tile in its 74 x 94 cell with the gap
// beside it, the picture in its colour in its 40 x 50 place, the prices, the VIP and sold-out
// marks; hovering brings the background behind the lamp's tile, never behind the sold-out one.
// 300 ms of rest on the limited tile bring its bubble, a shorter one none.
TEST_F(WorldShopsEndToEndTest, TheCataloguePageOnTheScreen) {
    WorldClient client(small, "a");
    enterOwnRoom(client);
    auto shop = openFurnitureShop(client);
    ASSERT_NE(shop, nullptr);
    const std::vector<std::string> skus{WorldShops::kLamp, WorldShops::kLimited, WorldShops::kSoldOut,
                                        WorldShops::kVip};
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            for (const auto& sku : skus) {
                auto tile = tileOf(shop, sku);
                if (!tile || !tile->productImagePart() || tile->productImagePart()->contentWidth() <= 0) return false;
                for (const auto& mark : tile->productTagImagesPart())
                    if (mark->contentWidth() <= 0) return false;
            }
            return true;
        });
    }));
    // The small stage puts the shop under the room's panel: the shop comes to the front, as a
    // click on it would bring it, and the fades end.
    client.in([&] {
        Contexts::available(contexts::GuiManager)
            ->as<IGuiManager>()
            .bringWindowToFront(shop->shopMediator()->flexView());
    });
    client.advance(1000);

    auto screenshot = [&] { return platform::testing::drawStage(*client.stage()); };
    auto pixelAt = [](const platform::BitmapData& shot, const platform::DisplayObject& part, double x, double y) {
        const auto at = part.localToGlobal({x, y});
        return shot.getPixel(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))) & 0xFFFFFF;
    };
    std::map<std::string, uint32_t> plainCorners;
    client.in([&] {
        const auto shot = screenshot();
        std::vector<std::pair<double, double>> origins;
        for (const auto& sku : skus) {
            SCOPED_TRACE(sku);
            const auto& item = WorldShops::item(sku);
            auto tile = tileOf(shop, sku);
            EXPECT_EQ(tile->width(), ProductItemRenderer::WIDTH);
            EXPECT_EQ(tile->height(), ProductItemRenderer::HEIGHT);
            const auto origin = tile->localToGlobal({0, 0});
            origins.emplace_back(origin.x, origin.y);
            const auto& picture = tile->productImagePart();
            EXPECT_EQ(picture->width(), ProductItemRenderer::DEFAULT_IMAGE_WIDTH);
            EXPECT_EQ(picture->height(), ProductItemRenderer::DEFAULT_IMAGE_HEIGHT);
            EXPECT_GE(picture->x(), 0);
            EXPECT_LE(picture->x() + picture->width(), tile->width());
            for (const auto& [dx, dy] :
                 std::vector<std::pair<double, double>>{{2, 2},
                                                        {picture->width() - 3, picture->height() / 2},
                                                        {picture->width() / 2, picture->height() - 3}})
                EXPECT_EQ(pixelAt(*shot, *picture, dx, dy), item.rgb) << dx << "," << dy;
            EXPECT_EQ(tile->priceLabelPart()->text().str(), std::to_string(item.price) + " Coins");
            const auto& marks = tile->markIdentifiers();
            auto marked = [&](const char* id) {
                return std::find(marks.begin(), marks.end(), Text(id)) != marks.end();
            };
            EXPECT_EQ(marked("virtual:vip"), item.vip);
            EXPECT_EQ(marked("virtual:soldout"), sku == WorldShops::kSoldOut);
            EXPECT_EQ(marked("virtual:limited"), sku == WorldShops::kLimited);
            // Each mark shows its picture from the "toolbar" bundle at the tile's top left.
            for (std::size_t i = 0; i < marks.size() && i < tile->productTagImagesPart().size(); ++i) {
                const std::string key = "tagIcon_" + marks[i].str().substr(marks[i].str().rfind(':') + 1);
                const auto& colours = SmallWorld::markColours();
                const auto colour =
                    std::find_if(colours.begin(), colours.end(), [&](const auto& entry) { return entry.first == key; });
                ASSERT_NE(colour, colours.end()) << key;
                const auto& mark = *tile->productTagImagesPart()[i];
                EXPECT_LE(mark.x(), 1);
                EXPECT_EQ(pixelAt(*shot, mark, 3, 3), colour->second) << key;
            }
            EXPECT_FALSE(tile->backgroundPart()->visible()) << "no background before the pointer comes";
            plainCorners[sku] = pixelAt(*shot, *tile, tile->width() - 3, tile->height() / 2);
        }
        // Tiles side by side never overlap: the next one starts after the width and the gap.
        std::sort(origins.begin(), origins.end(), [](const auto& a, const auto& b) {
            return std::tie(a.second, a.first) < std::tie(b.second, b.first);
        });
        for (std::size_t i = 1; i < origins.size(); ++i) {
            if (origins[i].second == origins[i - 1].second) {
                EXPECT_GT(origins[i].first, origins[i - 1].first + ProductItemRenderer::WIDTH);
            }
        }
    });

    auto middle = [&](const std::string& sku) {
        return client.in([&] {
            auto tile = tileOf(shop, sku);
            return tile->localToGlobal({tile->width() / 2, tile->height() / 2});
        });
    };
    // The pointer on a tile: the lamp's background shows, the sold-out tile keeps none.
    for (const auto& [sku, shows] :
         std::vector<std::pair<std::string, bool>>{{WorldShops::kLamp, true}, {WorldShops::kSoldOut, false}}) {
        SCOPED_TRACE(sku);
        const auto at = middle(sku);
        client.in([&] { client.stage()->mouseMove(at.x, at.y); });
        client.advance(50);
        client.in([&] {
            auto tile = tileOf(shop, sku);
            EXPECT_TRUE(tile->isMouseOver());
            EXPECT_EQ(tile->backgroundPart()->visible(), shows);
            EXPECT_EQ(pixelAt(*screenshot(), *tile, tile->width() - 3, tile->height() / 2) != plainCorners[sku], shows);
        });
    }

    // The bubble: a rest shorter than 300 ms brings none, 300 ms bring it.
    auto limited = client.in([&] { return tileOf(shop, WorldShops::kLimited); });
    const auto l = middle(WorldShops::kLimited), m = middle(WorldShops::kLamp);
    client.in([&] { client.stage()->mouseMove(l.x, l.y); });
    client.advance(200);
    client.in([&] { client.stage()->mouseMove(m.x, m.y); });
    client.advance(150);
    client.in([&] { EXPECT_FALSE(limited->bubble()); });
    client.in([&] { client.stage()->mouseMove(l.x, l.y); });
    client.advance(ProductItemRenderer::BUBBLE_DELAY_MS + 20);
    client.in([&] {
        ASSERT_TRUE(limited->bubble());
        const auto& item = WorldShops::item(WorldShops::kLimited);
        EXPECT_EQ(limited->bubbleText().str(), "<b>Item " + item.sku + "</b><br/>A piece of furniture, " +
                                                   item.category + "<br/><b>3 out of 5 products left</b>");
    });
}

// Two clients: Smalla buys the lamp in her room, puts it down where the pointer is and saves;
// Bobba, entering her room afterwards, finds it there.
TEST_F(WorldShopsEndToEndTest, ABoughtLampPlacedAndSavedIsSeenByAVisitor) {
    constexpr const char* kBobbasToken = "bobba-sign-on-token";
    small.roomManagementService().keepSavedRooms(small.repositoryService());
    small.signOnService().setReply(
        kBobbasToken, testing::WorldReply::ok(testing::SignOnService::profile(SmallWorld::kBobbaId, "Bobba")));
    WorldClient smalla(small, "a");
    enterOwnRoom(smalla);
    auto shop = openFurnitureShop(smalla);
    ASSERT_NE(shop, nullptr);
    auto lamp = productOf(smalla, shop, WorldShops::kLamp);
    ASSERT_NE(lamp, nullptr);
    selectBuyable(smalla, shop, lamp);
    smalla.in([&] { shop->shopMediator()->purchaseButtonPressed(); });
    // The room is edited: the lamp goes into the bar of bought items, and a press there places it.
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] {
            auto tile = queuedTile();
            if (tile) pressTile(tile);
            return tile != nullptr;
        });
    }));
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([&] { return lampIn(kOwnRoomContext) != nullptr; }); }));
    smalla.advance(500);
    // Carried to room point (500, 350) and let go there.
    const auto spot = smalla.in([&] {
        auto view = std::dynamic_pointer_cast<World2RoomMediator>(
            contextOf(kOwnRoomContext)->retrieveMediator(Text("Mediator")));
        return view->container()->layer(World2RoomContainer::ROOM_CONTENT)->localToGlobal({500, 350});
    });
    for (int i = 1; i <= 4; ++i) {
        smalla.in([&] { smalla.stage()->mouseMove(spot.x - 40 + 10 * i, spot.y); });
        smalla.advance(20);
    }
    smalla.advance(400);
    smalla.in([&] { smalla.stage()->mouseUp(spot.x, spot.y, double(smalla.loop().clock().nowMs())); });
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([&] {
            auto placed = lampIn(kOwnRoomContext);
            return placed && !placed->isPending();
        });
    }));
    smalla.in([&] {
        auto room = contextOf(kOwnRoomContext);
        auto mediator = std::dynamic_pointer_cast<World2UserRoomPanelMediator>(
            room->retrieveMediator(Text(World2UserRoomPanelMediator::NAME)));
        ASSERT_NE(mediator, nullptr);
        mediator->editorViewComponent()->clickSave();
    });
    ASSERT_TRUE(smalla.settle([&] { return small.roomManagementService().userRoomUpdates().size() == 1; }));
    const auto placedAt = smalla.in([&] {
        const auto& p = lampIn(kOwnRoomContext)->position();
        return std::pair<double, double>(p->x(), p->y());
    });

    WorldClient bobba(small, "b", kBobbasToken);
    ASSERT_TRUE(bobba.settle([&] { return inRoom(bobba, SmallWorld::kStartRoom); })) << bobba.roomStatus();
    bobba.in([] {
        Contexts::available(SmallWorld::kWorldContext)
            ->as<IWorldController>()
            .requestRoomChange(Text(SmallWorld::kUserRoom), true);
    });
    ASSERT_TRUE(bobba.settle([&] { return bobba.in([&] { return lampIn(kOwnRoomContext) != nullptr; }); }))
        << bobba.roomStatus();
    bobba.in([&] {
        const auto& p = lampIn(kOwnRoomContext)->position();
        EXPECT_NEAR(p->x(), placedAt.first, 1);
        EXPECT_NEAR(p->y(), placedAt.second, 1);
    });
}

// The bar's page: as many 74-pixel tiles with 10-pixel gaps as fit beside the 62 pixels of its
// paging controls, and never fewer than one.
TEST(ShopItemQueueCanvasTest, APageHoldsTheTilesThatFitBesideTheControls) {
    struct Case {
        double width;
        int32_t tiles;
    } const cases[] = {{1000, 11}, {220, 2}, {219, 1}, {136, 1}, {61, 1}, {0, 1}};
    for (const auto& c : cases) EXPECT_EQ(ShopItemQueueCanvas::pageSizeFor(c.width), c.tiles) << c.width;
}

platform::Point screenPoint(double x, double y) {
    return {x, y};
}

void expectNear(platform::Point actual, platform::Point expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
}

// Bought while the own room is edited, the lamp is held and flies 1.5 s from beside the shop window
// to the bar's first tile through a point above its start; it joins the bar 500 ms after landing,
// and the room's bin sits 95 pixels higher while the bar has items. A press on its tile places it
// on the cursor; the last item out takes the bar away, lowers the bin and clears the held list.
TEST_F(WorldShopsEndToEndTest, ALampBoughtWhileEditingFliesIntoTheBarAndAPressPlacesIt) {
    WorldClient client(small, "a");
    enterOwnRoom(client);
    auto shop = openFurnitureShop(client);
    ASSERT_NE(shop, nullptr);
    auto lamp = productOf(client, shop, WorldShops::kLamp);
    ASSERT_NE(lamp, nullptr);
    awaitQueue(client);
    // The small world's client shows the plain interface: the fly-in is the full one's.
    client.in([] { features::disable(features::lessIsMoreUI); });
    double binBefore = 0;
    client.in([&] {
        ASSERT_NE(roomEditor(), nullptr);
        binBefore = roomEditor()->binBottom();
    });
    buyOnce(client, shop, lamp);
    std::shared_ptr<FromShopToQueueAnimation> flight;
    ASSERT_TRUE(client.settle(
        [&] {
            return client.in([&] {
                auto queue = furnitureQueue();
                flight = queue ? queue->animation() : nullptr;
                return flight && flight->flying();
            });
        },
        120000, 10));
    const auto item = flight->lineItem();
    ASSERT_NE(item, nullptr);
    client.in([&] {
        auto gui = Contexts::available(contexts::GuiManager)->as<IGuiManager>();
        const double w = gui.stageWidth(), h = gui.stageHeight(), toolbar = gui.toolbarHeight();
        // The given points are the picture's centre: its top left is 20 left and 25 above.
        const auto start = screenPoint(w / 2 + 253 - 20, h / 2 - 5 - 25);
        const auto target = screenPoint(78 - 20, h - toolbar - 36 - 25);
        expectNear(flight->startPoint(), start, "start");
        expectNear(flight->targetPos(), target, "target");
        const auto c = screenPoint(target.x + (start.x - target.x) / 3, start.y - (target.y - start.y) * 0.1);
        expectNear(flight->bezier(), c, "control point");
        expectNear(flight->pointAt(0.5), c, "the curve passes the control point half way");
        expectNear(flight->pointAt(0), start, "the curve's start");
        expectNear(flight->pointAt(1), target, "the curve's end");
        EXPECT_TRUE(roomShopState()->isItemIdHold(item->id()));
        EXPECT_DOUBLE_EQ(roomEditor()->binBottom(), binBefore + World2RoomEditorMediator::QUEUE_HEIGHT);
        EXPECT_FALSE(furnitureQueue()->bar()->hasItem(item)) << "the bar takes it when the flight ends";
    });

    client.advance(750);
    client.in([&] {
        // Half way in time the picture is on its curve, well inside the way, and drawn there.
        const auto image = flight->image();
        ASSERT_NE(image, nullptr);
        expectNear({image->x(), image->y()}, flight->pointAt(flight->progress()), "on the curve");
        EXPECT_GT(flight->progress(), 0.2);
        EXPECT_LT(flight->progress(), 0.8);
        auto shot = std::make_shared<BitmapData>(client.stage()->stageWidth(), client.stage()->stageHeight(), false,
                                                 0xFF000000);
        shot->draw(*client.stage());
        EXPECT_EQ(shot->getPixel(static_cast<int>(image->x()) + 10, static_cast<int>(image->y()) + 10),
                  WorldShops::item(WorldShops::kLamp).rgb);
    });
    client.advance(1100);
    client.in([&] {
        ASSERT_NE(flight->image(), nullptr);
        expectNear({flight->image()->x(), flight->image()->y()}, flight->targetPos(), "landed");
        EXPECT_FALSE(furnitureQueue()->bar()->hasItem(item)) << "it waits 500 ms on landing";
    });
    client.advance(300);
    std::shared_ptr<ProductItemRenderer> tile;
    client.in([&] {
        EXPECT_TRUE(furnitureQueue()->bar()->hasItem(item));
        tile = queuedTile();
    });
    ASSERT_TRUE(client.settle([&] { return client.in([&] { return queuedTile() != nullptr; }); }));
    client.in([&] {
        tile = queuedTile();
        pressTile(tile);
        pressTile(tile);
        EXPECT_FALSE(roomShopState()->isItemIdHold(item->id()));
        EXPECT_EQ(furnitureQueue()->bar(), nullptr);
        EXPECT_DOUBLE_EQ(roomEditor()->binBottom(), binBefore);
    });
    // The room model loads the placed lamp's objects: once there, it is on the cursor, once only.
    auto placed = [&] { return client.in([] { return lampsIn(kOwnRoomContext); }); };
    ASSERT_TRUE(client.settle([&] { return !placed().empty(); }));
    const auto containers = placed();
    ASSERT_EQ(containers.size(), 1u) << "a second press on the tile sends nothing";
    EXPECT_TRUE(containers[0]->dragOnInit()) << "it comes on the cursor";
}

// The same item queued twice is refused with the information text of the "shop" bundle, the
// product's title in it; closing the shop during a
// flight puts the item into the bar at once; with "lessIsMoreUI" an item joins the bar without a
// flight or a hold; and the deletion of a product's items takes every one of them out.
TEST_F(WorldShopsEndToEndTest, TheQueueRefusesAnItemTwiceAndTakesAProductsItemsOutBySku) {
    WorldClient client(small, "a");
    enterOwnRoom(client);
    auto shop = openFurnitureShop(client);
    ASSERT_NE(shop, nullptr);
    auto lamp = productOf(client, shop, WorldShops::kLamp);
    ASSERT_NE(lamp, nullptr);
    awaitQueue(client);
    client.in([] { features::disable(features::lessIsMoreUI); });
    buyOnce(client, shop, lamp);
    std::shared_ptr<ILineItem> item;
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            auto queue = furnitureQueue();
            auto flight = queue ? queue->animation() : nullptr;
            item = flight ? flight->lineItem() : nullptr;
            return item != nullptr;
        });
    }));
    auto factory = [] { return IShopItemQueue::Stub(Contexts::available(contexts::WorldShopFactory)); };
    client.in([&] {
        factory().killAnimation();
        auto queue = furnitureQueue();
        EXPECT_TRUE(queue->bar()->hasItem(item)) << "a cut-short flight lands at once";
        ASSERT_NE(queue->transientsOf(*item), nullptr) << "the objects' transient data is kept from the queuing";

        auto errors = std::dynamic_pointer_cast<ErrorManagerMediator>(
            contextOf(std::string(contexts::ErrorManager))->retrieveMediator(Text("ErrorManager")));
        ASSERT_NE(errors, nullptr);
        const auto shownBefore = errors->dialogs().size();
        factory().addItemToQueue(item, false);
        ASSERT_EQ(errors->dialogs().size(), shownBefore + 1) << "the refusal is shown";
        // The text comes from the served "shop" bundle, which the factory's context loads.
        const auto bundle = platform::ResourceManager::getInstance().getResourceBundle(Text("en_US"), Text("shop"));
        ASSERT_NE(bundle, nullptr);
        EXPECT_FALSE(platform::ResourceManager::getInstance()
                         .getObject(Text("shop"), Text("itemAllreadyAddedToQueue"))
                         .isUndefined());
        const auto& refusal = *errors->dialogs().back();
        EXPECT_EQ(refusal.level, ErrorLevel::INFO);
        EXPECT_EQ(refusal.text.str(), "You have already added \"Item " + std::string(WorldShops::kLamp) +
                                          "\" to your Product Clipboard. Close the shop and use the cursor to drag an "
                                          "product from the Product Clipboard into your room.");
        EXPECT_EQ(queue->bar()->queue()->length(), 1u);

        features::enable(features::lessIsMoreUI);
        auto second = std::make_shared<LineItem>();
        second->setProduct(item->product());
        second->itemId()->setTag(Text("room"));
        second->itemId()->setId(item->id() + 1000);
        factory().addItemToQueue(second, false);
        EXPECT_TRUE(queue->bar()->hasItem(second)) << "no flight with lessIsMoreUI";
        EXPECT_FALSE(roomShopState()->isItemIdHold(second->id()));
        EXPECT_EQ(queue->bar()->queue()->length(), 2u);

        factory().removeItemFromQueueBySku(item->product()->sku());
        EXPECT_EQ(queue->bar(), nullptr) << "both lamps left and the bar with them";
        EXPECT_FALSE(roomShopState()->isItemIdHold(item->id()));
    });
}

}  // namespace
}  // namespace kalvo::app

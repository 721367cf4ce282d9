#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/context/Contexts.h"
#include "core/mvc/IContextFacade.h"
#include "core/or/ObjectRefImpl.h"
#include "core/proxy/ObjectUtil.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/shop/ConfirmInfoLayer.h"
#include "module/shop/PriceLabel.h"
#include "module/shop/ProductItemRenderer.h"
#include "module/shop/ShopBrowseMediators.h"
#include "module/shop/ShopController.h"
#include "module/shop/ShopMediator.h"
#include "module/shop/ShopProxy.h"
#include "module/shop/ShopTagSelectionProxy.h"
#include "module/shop/ShopWindow.h"
#include "module/shopRoom/ShopRoomController.h"
#include "module/shopWorld/RoomScenePreviewComponent.h"
#include "module/shopWorld/ShopWorldPreviewMediator.h"
#include "module/shopWorld/WorldObjectComponentPreview.h"
#include "module/shopWorld/WorldShopAssembler.h"
#include "module/user/UserController.h"
#include "module/world2/depthsorting/SapSorterComponent.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/ui/controls/Label.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/client/WorldClient.h"
#include "support/smallworld/WorldShops.h"
#include "support/world/FurnitureProducts.h"
#include "support/world/PlantedProduct.h"
#include "support/world/TestWorld.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"
#include "uikit/AbstractPageableData.h"
#include "uikit/AvatarShopToolbarItem.h"
#include "uikit/BackgroundContainer.h"
#include "uikit/LazyImage.h"
#include "uikit/ToolbarItem.h"
#include "uikit/ToolbarItemPopup.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using testing::WorldShops;

const std::string kOwnRoomContext = std::string("com.kalvo.world::Room") + SmallWorld::kUserRoom;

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
    std::vector<std::shared_ptr<IProduct>> products;
    auto mediator = shop ? shop->shopMediator() : nullptr;
    auto browse = mediator ? std::dynamic_pointer_cast<ShopBrowseMediator>(mediator->browseSubview()) : nullptr;
    auto data = browse ? browse->pageableData() : nullptr;
    if (!data || !data->data()) return products;
    for (const Value& v : data->data()->items())
        if (auto p = std::dynamic_pointer_cast<IProduct>(v.asObject())) products.push_back(p);
    return products;
}

class WorldShopsEndToEndTest : public ::testing::Test {
protected:
    WorldShopsEndToEndTest() { WorldShops::plant(world, small); }

    static bool inRoom(WorldClient& client, const std::string& isrn) {
        return client.roomStatus() == "roomEntered" && client.hasContext("com.kalvo.world::Room" + isrn);
    }
    static void clickFurnitureShopEntry(WorldClient& client) {
        client.in([] {
            auto user = contextOf("com.kalvo::User");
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
        Contexts::available("com.kalvo::ActionUtil")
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
    client.in([&] {
        shop->shopMediator()->purchaseButtonPressed();
        shop->shopMediator()->purchaseButtonPressed();
    });
    ASSERT_TRUE(client.settle([&] { return world.callCount("ShopService", "purchase") == 1; }));
    auto bought = [&] {
        return client.in([&]() -> std::shared_ptr<World2ObjectContainer> {
            auto room = contextOf(kOwnRoomContext);
            auto model = room ? std::dynamic_pointer_cast<World2RoomImpl>(room->retrieveProxy(Text("Model"))) : nullptr;
            if (!model) return nullptr;
            for (const auto& list : {model->objects(), model->pendingObjectCollection()})
                for (const Value& item : list ? list->items() : ValueList())
                    if (auto c = item.as<World2ObjectContainer>();
                        c && c->inventoryInfo() && c->inventoryInfo()->sku() == WorldShops::kLamp)
                        return c;
            return nullptr;
        });
    };
    ASSERT_TRUE(client.settle([&] { return bought() != nullptr; }));
    client.advance(2000);
    EXPECT_EQ(world.callCount("ShopService", "purchase"), 1);
    // The balance shown is the one the server pushes after charging.
    const int32_t left = WorldShops::kCoins - WorldShops::item(WorldShops::kLamp).price;
    ASSERT_TRUE(client.settle([&] {
        return client.in([] {
            return Contexts::available("com.kalvo::User")->as<IUserHost>().authUser()->balance();
        }) == left;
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

    auto shot = client.in([&] {
        auto picture = std::make_shared<platform::BitmapData>(client.stage()->stageWidth(),
                                                              client.stage()->stageHeight(), false, 0xFF000000);
        picture->draw(*client.stage());
        return picture;
    });
    // The lamp's red facing: its box on the screen, inside the preview (the catalogue's tile of
    // the lamp has that colour too).
    int minX = shot->width(), minY = shot->height(), maxX = -1, maxY = -1;
    for (int y = std::max(0, int(seen.from.y)); y < std::min(shot->height(), int(seen.to.y)); ++y)
        for (int x = std::max(0, int(seen.from.x)); x < std::min(shot->width(), int(seen.to.x)); ++x)
            if (shot->getPixel(x, y) == testing::FurnitureProducts::kLampNorth) {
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
            Contexts::resolve({Text("com.kalvo::ShopOpener")}, [](const std::vector<Value>& proxies) {
                auto tags = std::make_shared<Array>();
                tags->push(Value(Text(WorldShops::kRoomTag)));
                proxies[0].as<CallProxy>()->as<IShopOpener>().shopOpenerOpenRoomShop(tags, false, true);
            });
        });
        std::shared_ptr<WorldShopAssembler> shop;
        EXPECT_TRUE(client.settle([&] {
            return client.in([&] {
                shop = worldShopIn("com.kalvo::Inventory");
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
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            if (!preview) shop->shopController()->productSelected(room);
            auto mediator = std::dynamic_pointer_cast<ShopWorldPreviewMediator>(shop->shopMediator()->previewSubview());
            preview =
                mediator ? std::dynamic_pointer_cast<RoomScenePreviewComponent>(mediator->currentPreview()) : nullptr;
            return preview && preview->picture() && preview->picture()->content() != nullptr;
        });
    }));
    client.advance(200);
    const auto [centre, purchasable, label, from, to] = client.in([&] {
        return std::tuple(preview->localToGlobal({preview->width() / 2, preview->height() / 2}),
                          shop->shopProxy()->isPurchaseEnabled(), shop->shopProxy()->currentPurchaseButtonLabel().str(),
                          preview->localToGlobal({0, 0}),
                          preview->localToGlobal({preview->width(), preview->height()}));
    });
    EXPECT_TRUE(purchasable);
    EXPECT_EQ(label, "Build Room");
    auto shot = client.in([&] {
        auto picture = std::make_shared<platform::BitmapData>(client.stage()->stageWidth(),
                                                              client.stage()->stageHeight(), false, 0xFF000000);
        picture->draw(*client.stage());
        return picture;
    });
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
    WorldClient client(small, "a");
    auto shop = openRoomShop(client);
    ASSERT_NE(shop, nullptr);
    client.in([&] { EXPECT_EQ(shop->shopMediator()->flexView()->automationName().str(), "RoomShopCanvas"); });
    auto room = productOf(client, shop, WorldShops::kRoomTemplate);
    ASSERT_NE(room, nullptr);
    // A press before the shop has settled may find nothing to buy: pressed again until one
    // purchase goes out (a press while one is under way sends nothing).
    ASSERT_TRUE(client.settle([&] {
        if (world.callCount("ShopService", "purchase") == 0)
            client.in([&] {
                shop->shopController()->productSelected(room);
                shop->shopMediator()->purchaseButtonPressed();
            });
        return world.callCount("ShopService", "purchase") == 1;
    }));
    if (!slotsUsedUp) {
        ASSERT_TRUE(client.settle([&] {
            return client.in([] {
                auto stage = Contexts::available("com.kalvo.stageView::StageView");
                auto waiting = stage ? stage->as<IOwnStageViewController>().waitingRoomLineItem() : nullptr;
                return waiting && waiting->product() && waiting->product()->sku() == WorldShops::kRoomTemplate;
            });
        }));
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
        auto stage = Contexts::available("com.kalvo.stageView::StageView");
        EXPECT_TRUE(!stage || !stage->as<IOwnStageViewController>().waitingRoomLineItem());
    });
}

}  // namespace
}  // namespace kalvo::app

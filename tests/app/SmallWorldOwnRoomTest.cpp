#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/persistence/PersistenceUtil.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "domain/services/ShopService.gen.h"
#include "framework/bubbles/HLOBubbleManager.h"
#include "framework/bubbles/HLOEnableBubbleMediator.h"
#include "framework/bubbles/HLOStatusBubble.h"
#include "framework/shop/view/ProductItemRenderer.h"
#include "module/guimanager/controller/GuiManager.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/WorldModelMember.h"
#include "module/world2/hlo/HloServices.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/objects/controller/World2ObjectMediator.h"
#include "module/world2/objects/editors/ActionTextEditor.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/controller/World2RoomMediator.h"
#include "module/world2/room/view/LineItemMoveInfoWindow.h"
#include "module/world2/room/view/World2RoomContainer.h"
#include "platform/display/BitmapData.h"
#include "platform/media/ImageDecoder.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"
#include "support/render/RenderSupport.h"
#include "support/ui/Named.h"
#include "support/world/RoomBuilder.h"
#include "support/world/RoomDescription.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/FunctionalItemShop.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/RoomService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {
namespace {

using testing::RoomBuilder;
using testing::RoomDescription;
using testing::SmallWorld;
using testing::typedObject;

// The user's own room: two tiles, and two chests of one product, each its own owned item.
constexpr uint32_t kLeftTile = 0xCC6633, kRightTile = 0x3399CC;
constexpr uint32_t kMovedColor = 0x2050A0, kKeptColor = 0x40A040, kLampColor = 0xE0D020;
constexpr const char* kChestSku = "UR_CHEST";
constexpr int32_t kMovedItem = 501, kKeptItem = 502;
// An owned lamp that is not in the room yet, and the room the server moves a chest to.
constexpr const char* kLampSku = "UR_LAMP";
constexpr const char* kLampUri = "object:/Catalog/Lamp";
constexpr int32_t kLampItem = 7001;
constexpr const char* kGarden = "0-1001-1";

RoomDescription ownRoom() {
    RoomDescription room;
    room.isrn = SmallWorld::kUserRoom;
    room.name = "Smalla's room";
    room.width = 1400;
    room.height = 600;
    room.defaultPosition = std::make_pair(700.0, 420.0);
    room.tiles = {{0, 0, 700, 600, kLeftTile}, {700, 0, 700, 600, kRightTile}};
    // Left and right of the own avatar, clear of its stand-in block.
    room.objects.push_back({"MOVED1", 560, 380, 120, 100, kMovedColor, {{-60, 0}, {60, 0}}, kChestSku, kMovedItem});
    room.objects.push_back({"KEPT1", 840, 380, 120, 100, kKeptColor, {{-60, 0}, {60, 0}}, kChestSku, kKeptItem});
    return room;
}

// The room model and view of a room the client is in.
std::shared_ptr<World2RoomImpl> roomModel(const std::string& isrn) {
    auto room = Contexts::available(std::string(contexts::WorldRoom) + isrn);
    auto facade = room ? room->facade() : nullptr;
    return facade ? std::dynamic_pointer_cast<World2RoomImpl>(facade->retrieveProxy(Text("Model"))) : nullptr;
}
std::shared_ptr<World2RoomMediator> roomView(const std::string& isrn) {
    auto room = Contexts::available(std::string(contexts::WorldRoom) + isrn);
    auto facade = room ? room->facade() : nullptr;
    return facade ? std::dynamic_pointer_cast<World2RoomMediator>(facade->retrieveMediator(Text("Mediator"))) : nullptr;
}

std::shared_ptr<World2ObjectContainer> containerOf(World2RoomImpl& room, int32_t lineItem) {
    if (!room.objects()) return nullptr;
    for (const auto& held : room.objects()->items()) {
        auto container = held.as<World2ObjectContainer>();
        if (container && container->inventoryInfo() && container->inventoryInfo()->lineItemId() == lineItem)
            return container;
    }
    return nullptr;
}

// The view of a container's first object, through the object's own context.
std::shared_ptr<World2ObjectMediator> objectView(const World2ObjectContainer& container) {
    if (!container.objects() || container.objects()->length() == 0) return nullptr;
    auto* member = container.objects()->getItemAt(0).asPtr<WorldModelMember>();
    auto context = member ? member->facade() : nullptr;
    return context ? std::dynamic_pointer_cast<World2ObjectMediator>(
                         context->retrieveMediator(Text(World2ObjectMediator::NAME)))
                   : nullptr;
}

// The whole screen as the host shows it.
std::shared_ptr<BitmapData> screenshot(WorldClient& client) {
    return platform::testing::drawStage(*client.stage());
}
// The screen's colour at a room point; 0xFFFFFFFF off the screen.
uint32_t roomPixel(const BitmapData& shot, const World2RoomMediator& view, double x, double y) {
    const auto at = view.container()->localToGlobal({x, y});
    if (at.x < 0 || at.y < 0 || at.x >= shot.width() || at.y >= shot.height()) return 0xFFFFFFFF;
    return shot.getPixel(static_cast<int>(at.x), static_cast<int>(at.y)) & 0xFFFFFF;
}

uint32_t channel(uint32_t rgb, int shift) {
    return (rgb >> shift) & 0xFF;
}
// Every channel within tolerance.
bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {16, 8, 0})
        if (std::abs(int(channel(a, shift)) - int(channel(b, shift))) > tolerance) return false;
    return true;
}
// The highlight: red +200, green +1, blue +1, each channel at most 255.
uint32_t tinted(uint32_t rgb) {
    const uint32_t r = std::min(255u, channel(rgb, 16) + 200), g = std::min(255u, channel(rgb, 8) + 1),
                   b = std::min(255u, channel(rgb, 0) + 1);
    return r << 16 | g << 8 | b;
}
// over drawn at alpha onto under.
uint32_t blend(uint32_t over, uint32_t under, double alpha) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0})
        out |= uint32_t(std::lround(alpha * channel(over, shift) + (1 - alpha) * channel(under, shift))) << shift;
    return out;
}
// Moves the client's clock by exactly ms, in frames of 20 ms, running what falls due.
void passClock(WorldClient& client, int64_t ms) {
    client.in([&] {
        for (int64_t t = 0; t < ms; t += 20) {
            client.loop().runUntil([] { return false; }, 2);
            client.loop().advance(20);
        }
    });
}
std::string hex(uint32_t rgb) {
    char out[16];
    std::snprintf(out, sizeof out, "%06X", rgb);
    return out;
}

// Whole clients in the user's own room, with the shop that knows its items and the room the
// server moves items to.
class OwnRoomEndToEndTest : public ::testing::Test {
protected:
    OwnRoomEndToEndTest() {
        const RoomDescription room = ownRoom();
        testing::plantRoomDescription(world, small.roomManagementService(), small.repositoryService(), room);
        setOwnRoomVersion("1");
        shop.addProduct({.id = 50, .sku = kChestSku, .uri = testing::describedItemUri(room, room.objects[0])});
        testing::RoomManagementService::House house{"Smalla's house", {{SmallWorld::kUserRoom, "Smalla's room"}}};
        house.rooms.push_back({kGarden, "Garden"});
        small.roomManagementService().setHouse(SmallWorld::kUserId, house);
    }
    void setOwnRoomVersion(const std::string& version) {
        testing::RoomManagementService::Room info{SmallWorld::kUserRoom, "Smalla's room"};
        info.owner = SmallWorld::kUserId;
        info.version = version;
        small.roomManagementService().setRoom(info);
    }
    // The lamp in the catalogue: a 60 x 80 picture standing on its place, facing SE.
    void catalogueLamp(const char* ptype = nullptr) {
        auto& repository = small.repositoryService();
        const std::string picture = "resource:/Catalog/Lamp.png";
        repository.putPicture(picture, 60, 80, kLampColor);
        Value part = typedObject("com.kalvo.domain.World2Part",
                                 {{"resource", RoomBuilder::resourceRef(picture, repository.publicUrlOf(picture))},
                                  {"offset", RoomBuilder::point(-30, -80)}});
        Value object =
            typedObject(ptype ? "com.kalvo.domain.World2PersistableObject" : "com.kalvo.domain.World2Object",
                        {{"uid", Value(Text("LAMP"))},
                         {"type", Value(Text("Object"))},
                         {"position", RoomBuilder::point(0, 0)},
                         {"children", RoomBuilder::list({part})},
                         {"frontier", RoomBuilder::list({RoomBuilder::point(-30, 0), RoomBuilder::point(30, 0)})}});
        if (ptype) object.asObject()->set(Text("ptype"), Value(Text(ptype)));
        repository.put(std::string(kLampUri) + "/SE",
                       RoomBuilder::bytes(typedObject("com.kalvo.domain.World2ObjectContainer",
                                                      {{"uid", Value(Text("LAMP"))},
                                                       {"attitude", Value(Text("SE"))},
                                                       {"position", RoomBuilder::point(0, 0)},
                                                       {"objects", RoomBuilder::list({object})}}),
                                          world.classes()));
        auto facings = makeObject();
        facings->set(Text("SE"),
                     typedObject("com.kalvo.domain.ObjectRef",
                                 {{"uri", Value(Text(std::string(kLampUri) + "/SE"))}, {"isObject", Value(true)}}));
        repository.put(kLampUri, RoomBuilder::bytes(
                                     typedObject("com.kalvo.domain.World2ObjectComponent",
                                                 {{"defaultAttitude", typedObject("com.kalvo.domain.World2Attitudes",
                                                                                  {{"val", Value(Text("SE"))}})},
                                                  {"attitudeReferences", Value(facings)}}),
                                     world.classes()));
        const testing::ShopService::Product lamp{.id = 70, .sku = kLampSku, .uri = kLampUri};
        shop.addProduct(lamp);
        shop.addLineItem("room", kLampItem, lamp);
    }

    static bool inRoom(WorldClient& client, const std::string& isrn) {
        return client.roomStatus() == "roomEntered" && client.hasContext(std::string(contexts::WorldRoom) + isrn);
    }
    // Enters the own room and waits until the screen shows each listed item in its colour.
    void enterOwnRoom(WorldClient& client, const std::vector<RoomDescription::Item>& shown) {
        ASSERT_TRUE(client.settle([&] { return inRoom(client, SmallWorld::kStartRoom); })) << client.roomStatus();
        client.in([] {
            Contexts::available(SmallWorld::kWorldContext)
                ->as<IWorldController>()
                .requestRoomChange(Text(SmallWorld::kUserRoom), true);
        });
        ASSERT_TRUE(client.settle([&] { return inRoom(client, SmallWorld::kUserRoom); })) << client.roomStatus();
        ASSERT_TRUE(client.settle([&] { return shows(client, shown); })) << "the room's items never showed";
    }
    // Whether the screen shows each item in its colour, at the middle of its picture.
    static bool shows(WorldClient& client, const std::vector<RoomDescription::Item>& items) {
        return client.in([&] {
            auto view = roomView(SmallWorld::kUserRoom);
            if (!view || !view->container()) return false;
            auto shot = screenshot(client);
            for (const auto& item : items)
                if (roomPixel(*shot, *view, item.x, item.y - item.height / 2.0) != item.color) return false;
            return true;
        });
    }
    static bool guiBlocked(WorldClient& client) {
        return client.in([] {
            auto gui = Contexts::available(contexts::GuiManager)->facade()->retrieveMediator(Text(GuiManager::NAME));
            return !std::dynamic_pointer_cast<GuiManager>(gui)->guiContainer()->mouseChildren();
        });
    }
    // Whether the client published the own room's cycle message.
    bool cycleMessageSent() const {
        for (const auto& p : world.published())
            if (p.subtopic == std::string("room.") + SmallWorld::kUserRoom &&
                p.message.find("com.kalvo.service.room.cycle") != std::string::npos)
                return true;
        return false;
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
    testing::ShopService& shop = small.shopService();
};

// A save whose answer reports one chest as moved to the garden: the form goes again without it,
// the moved-items window names the garden, and once it is closed the screen shows that chest
// tinted (red +200, green +1, blue +1) for 2 s, fading out over the next second, then gone,
// while the chest of the same product that was not moved stays as it was. The GUI is blocked
// from the tint until the room's cycle message is answered; then the room is entered again,
// and the server's room holds only the kept chest.
TEST_F(OwnRoomEndToEndTest, AMovedChestIsShownTintedThenFadesOutAndLeavesTheRoom) {
    small.roomManagementService().keepSavedRooms(small.repositoryService());
    small.roomManagementService().setMovedItems(1, {{kChestSku, kGarden, kMovedItem}});
    WorldClient client(small, "a");
    const RoomDescription room = ownRoom();
    const auto& moved = room.objects[0];
    const auto& kept = room.objects[1];
    enterOwnRoom(client, {moved, kept});
    auto model = client.in([] { return roomModel(SmallWorld::kUserRoom); });
    ASSERT_TRUE(model);
    ASSERT_TRUE(client.in([&] { return model->userIsOwner(); }));

    client.in([&] { model->commitChanges(); });
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            auto window = model->lineItemMoveInfoWindow();
            if (!window) return false;
            const auto ok = testing::allNamed<platform::Button>(*window, "okButton");
            if (ok.empty() || !ok.front()->stage()) return false;
            const auto& rows = window->lineItemMoveInfosWithLineItems();
            return rows && rows->size() == 1 && rows->front()->roomName().view() == "Garden" && ok.front()->width() > 0;
        });
    })) << "the moved-items window never named the garden";
    // The form went twice: the second time without the moved chest, with the kept one.
    const auto updates = small.roomManagementService().userRoomUpdates();
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_NE(std::count(updates[0].templateLineItems.begin(), updates[0].templateLineItems.end(), kMovedItem), 0);
    EXPECT_EQ(updates[1].templateLineItems, std::vector<int32_t>{kKeptItem});
    EXPECT_FALSE(guiBlocked(client)) << "the window is for the owner to read and close";

    // The owner presses OK.
    client.in([&] {
        const auto ok = testing::named<platform::Button>(*model->lineItemMoveInfoWindow(), "okButton");
        const auto at = ok->localToGlobal({ok->width() / 2, ok->height() / 2});
        client.stage()->mouseDown(at.x, at.y, 1000);
        client.stage()->mouseUp(at.x, at.y, 1010);
    });
    ASSERT_TRUE(client.in([&] { return model->lineItemMoveInfoWindow() == nullptr; })) << "OK did not close it";
    auto chest = client.in([&] { return containerOf(*model, kMovedItem); });
    ASSERT_TRUE(chest);
    auto chestView = client.in([&] { return objectView(*chest); });
    ASSERT_TRUE(chestView);

    // What the screen shows at each chest, with the moved chest's alpha at that moment.
    struct Look {
        uint32_t moved, kept, besideMoved;
        double alpha;
    };
    auto look = [&] {
        return client.in([&] {
            auto view = roomView(SmallWorld::kUserRoom);
            auto shot = screenshot(client);
            return Look{roomPixel(*shot, *view, moved.x, moved.y - moved.height / 2.0),
                        roomPixel(*shot, *view, kept.x, kept.y - kept.height / 2.0),
                        roomPixel(*shot, *view, moved.x, moved.y - moved.height - 20), chestView->view()->alpha()};
        });
    };
    Look now = look();
    EXPECT_EQ(hex(now.moved), hex(tinted(kMovedColor))) << "tinted at once";
    EXPECT_EQ(hex(now.kept), hex(kKeptColor)) << "the unmoved chest of the same product";
    EXPECT_EQ(hex(now.besideMoved), hex(kLeftTile));
    EXPECT_TRUE(guiBlocked(client));
    EXPECT_EQ(client.roomStatus(), "");

    passClock(client, 1900);
    now = look();
    EXPECT_EQ(now.alpha, 1) << "the fade waits 2 s";
    EXPECT_EQ(hex(now.moved), hex(tinted(kMovedColor)));

    passClock(client, 600);  // 2.5 s: half way through the fade
    now = look();
    EXPECT_GT(now.alpha, 0.05);
    EXPECT_LT(now.alpha, 0.95);
    EXPECT_TRUE(near(now.moved, blend(tinted(kMovedColor), kLeftTile, now.alpha), 2))
        << hex(now.moved) << " at alpha " << now.alpha;
    EXPECT_EQ(hex(now.kept), hex(kKeptColor));
    EXPECT_TRUE(guiBlocked(client));

    // 2.94 s: all but faded out, not yet removed. The fade starts on a frame tick, and where the
    // ticks fall depends on when the save's answer came in, so a frame's slack is allowed.
    passClock(client, 440);
    now = look();
    EXPECT_LT(now.alpha, 0.05);
    EXPECT_TRUE(near(now.moved, blend(tinted(kMovedColor), kLeftTile, now.alpha), 2))
        << hex(now.moved) << " at alpha " << now.alpha;
    EXPECT_TRUE(client.in([&] { return containerOf(*model, kMovedItem) != nullptr; }));
    EXPECT_TRUE(guiBlocked(client));

    // At 3 s the chest leaves the room, new pictures are stored, and the cycle message goes out;
    // its answer unblocks the GUI and the room is entered again.
    ASSERT_TRUE(client.settle([&] { return cycleMessageSent(); }, 1000)) << "no cycle message";
    ASSERT_TRUE(client.settle([&] {
        auto again = client.in([] { return roomModel(SmallWorld::kUserRoom); });
        return again && again != model && inRoom(client, SmallWorld::kUserRoom);
    })) << client.roomStatus();
    EXPECT_FALSE(guiBlocked(client));
    std::vector<std::string> stored;
    for (const auto& request : small.repositoryService().stores())
        for (const auto& s : request) stored.push_back(s.uri);
    const std::string base = "/PublicRooms/" + std::string(SmallWorld::kUserRoom);
    EXPECT_NE(std::find_if(stored.begin(), stored.end(),
                           [&](const std::string& uri) { return uri.find(base + "/Thumb") != std::string::npos; }),
              stored.end())
        << testing::join(stored);
    EXPECT_NE(std::find_if(stored.begin(), stored.end(),
                           [&](const std::string& uri) { return uri.find(base + "/Preview") != std::string::npos; }),
              stored.end());

    // The room entered again holds the kept chest alone, and the screen shows the tile where
    // the moved one stood.
    ASSERT_TRUE(client.settle([&] { return shows(client, {kept}); }));
    client.in([&] {
        auto again = roomModel(SmallWorld::kUserRoom);
        EXPECT_EQ(containerOf(*again, kMovedItem), nullptr);
        EXPECT_NE(containerOf(*again, kKeptItem), nullptr);
        EXPECT_FALSE(again->hasChanges());
        auto shot = screenshot(client);
        EXPECT_EQ(hex(roomPixel(*shot, *roomView(SmallWorld::kUserRoom), moved.x, moved.y - moved.height / 2.0)),
                  hex(kLeftTile));
    });
}

// A functional item the server moved to the garden: its row in the moved-items window shows the
// shop's tile of the item, and the pointer resting on the tile shows the item's bubble after
// 300 ms, which goes when the pointer leaves.
TEST_F(OwnRoomEndToEndTest, PointingAtAMovedFunctionalItemsTileShowsItsBubble) {
    auto& items = small.functionalItemShop();
    items.setDescriptor("FI_PLANT", {{"water", 2}}, {{"server.inputs", "8"}});
    items.addProduct({.sku = "FI_PLANT", .tags = {"type:hlo"}});
    items.addProduct({.sku = "water", .tags = {"type:fi"}});
    shop.addProduct({.id = 90, .sku = "FI_PLANT", .tags = {"type:hlo"}});
    small.roomManagementService().setMovedItems(1, {{"FI_PLANT", kGarden, kMovedItem}});
    WorldClient client(small, "a");
    const RoomDescription room = ownRoom();
    enterOwnRoom(client, {room.objects[0], room.objects[1]});
    int ready = 0;
    client.in([&] {
        for (const auto name : {contexts::HLOUtil, contexts::HLONeedsPool, contexts::HLOFIProductCache,
                                contexts::FunctionalItemInventory})
            hlo::onContext(name, [&](const std::shared_ptr<CallProxy>&) { ++ready; });
    });
    ASSERT_TRUE(client.settle([&] { return ready == 4; })) << "the functional items' contexts never loaded";
    // The item stood in the room: its descriptor came with the room's functional items.
    client.in([&] {
        auto skus = std::make_shared<Array>();
        skus->push(Value(Text("FI_PLANT")));
        Contexts::available(contexts::HLONeedsPool)
            ->as<IHLONeedsPool>()
            .loadHLObjectDescriptors(skus, Text(SmallWorld::kUserRoom));
    });
    ASSERT_TRUE(client.settle([&] { return items.descriptorRequests().size() == 1; }));
    auto model = client.in([] { return roomModel(SmallWorld::kUserRoom); });
    ASSERT_TRUE(model);
    client.in([&] { model->commitChanges(); });
    std::shared_ptr<ProductItemRenderer> tile;
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            auto window = model->lineItemMoveInfoWindow();
            // The tile names itself after its product.
            const auto tiles = window ? testing::allNamed<ProductItemRenderer>(*window, "product_FI_PLANT")
                                      : std::vector<std::shared_ptr<ProductItemRenderer>>{};
            tile = tiles.size() == 1 && tiles[0]->stage() && tiles[0]->width() > 0 ? tiles[0] : nullptr;
            return tile && tile->product() && tile->product()->sku().view() == "FI_PLANT";
        });
    })) << "the moved item's tile never showed";

    const auto middle = [&] {
        const auto b = tile->getBounds(client.stage().get());
        return platform::Point{b.x + b.width / 2, b.y + b.height / 2};
    };
    ASSERT_TRUE(client.settleStill(middle)) << "the window kept moving";
    const auto at = client.in(middle);
    client.in([&] { client.stage()->mouseMove(at.x, at.y); });
    client.advance(250);
    EXPECT_FALSE(client.in([&] { return model->hloBubbleManager()->currentMediator(); })) << "before the delay";
    std::shared_ptr<HLOEnableBubbleMediator> shown;
    ASSERT_TRUE(client.settle([&] {
        shown = client.in([&] {
            return std::dynamic_pointer_cast<HLOEnableBubbleMediator>(model->hloBubbleManager()->currentMediator());
        });
        return shown != nullptr;
    })) << "no bubble at the tile";
    client.in([&] {
        ASSERT_TRUE(shown->content());
        EXPECT_EQ(shown->content()->sku(), Text("FI_PLANT"));
        EXPECT_TRUE(shown->content()->stage()) << "the bubble is not on screen";
    });
    // The pointer leaves the tile.
    client.in([&] { client.stage()->mouseMove(at.x, at.y - 300); });
    client.advance(20);
    EXPECT_FALSE(client.in([&] { return model->hloBubbleManager()->currentMediator(); })) << "the bubble stayed";
}

// Where a room picture's area starts along one axis: centred on the own avatar, kept inside the
// room.
double captureOffset(double centre, double shot, double roomSize) {
    if (centre < roomSize / 2) return std::max(0.0, centre - shot / 2);
    if (centre + shot / 2 < roomSize) return centre - shot / 2;
    return roomSize - shot;
}

// The owner places an owned lamp and saves: the server gets the room with the lamp, its
// thumbnail and preview drawn from the room view as the screen showed it, and the room's new
// version; the room is entered again as saved, and a visitor's client entering it sees the lamp
// where the owner put it.
TEST_F(OwnRoomEndToEndTest, ASavedLampReachesTheServerWithPicturesOfTheRoomAndAVisitorSeesIt) {
    small.roomManagementService().keepSavedRooms(small.repositoryService());
    setOwnRoomVersion("0");
    catalogueLamp();
    const RoomDescription room = ownRoom();
    WorldClient owner(small, "owner");
    enterOwnRoom(owner, room.objects);
    auto model = owner.in([] { return roomModel(SmallWorld::kUserRoom); });
    ASSERT_TRUE(model);

    // The owner's items under the inventory tag "room", as the inventory fetches them; the lamp
    // goes into the room.
    std::shared_ptr<LineItem> lamp;
    owner.in([&] {
        auto shopService = model->shopService();
        ASSERT_TRUE(shopService);
        shopService->getLineItems(makeResponder(
                                      [&](const Value& reply) {
                                          for (const Value& item : roommodel::itemsOf(roommodel::resultOf(reply)))
                                              if (auto l = item.as<LineItem>(); l && l->id() == kLampItem) lamp = l;
                                      },
                                      [](const Value&) {}),
                                  Text("room"));
    });
    ASSERT_TRUE(owner.settle([&] { return lamp != nullptr; })) << "the owned items never came";
    owner.in([&] { model->addLineItem(lamp); });
    std::shared_ptr<World2ObjectContainer> placed;
    ASSERT_TRUE(owner.settle([&] {
        placed = owner.in([&] { return containerOf(*model, kLampItem); });
        return placed != nullptr;
    }));
    const double lampX = placed->position()->x(), lampY = placed->position()->y();
    const RoomDescription::Item lampItem{"LAMP", lampX, lampY, 60, 80, kLampColor, {}};
    ASSERT_TRUE(owner.settle([&] { return shows(owner, {lampItem}); })) << "the lamp never showed";
    EXPECT_TRUE(owner.settle([&] {
        const auto tags = shop.editTags();
        return std::find(tags.begin(), tags.end(),
                         testing::ShopService::EditTag{"room", kLampItem, "R" + std::string(SmallWorld::kUserRoom)}) !=
               tags.end();
    })) << "the lamp was not tagged as placed in the room";
    EXPECT_TRUE(owner.in([&] { return model->hasChanges(); }));

    // The owner's avatar, on which the pictures are centred.
    const auto avatar = owner.in([&] {
        auto view = roomView(SmallWorld::kUserRoom);
        auto own = model->avatarsById()->get(view->ownAvatarKey().view()).as<WorldBaseAvatar>();
        return std::make_pair(own->screenPosition()->x(), own->screenPosition()->y());
    });
    owner.in([&] { model->commitChanges(); });
    EXPECT_EQ(owner.roomStatus(), "saving");
    ASSERT_TRUE(owner.settle([&] { return !small.roomManagementService().userRoomUpdates().empty(); }));
    const auto update = small.roomManagementService().userRoomUpdates().front();
    EXPECT_EQ(update.isrn, SmallWorld::kUserRoom);
    EXPECT_EQ(update.score, 1) << "three containers";
    std::vector<int32_t> items = update.templateLineItems;
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<int32_t>{kMovedItem, kKeptItem, kLampItem}));
    EXPECT_NE(std::find(update.templateUris.begin(), update.templateUris.end(), kLampUri), update.templateUris.end());
    for (const char* field : {"roomTemplate", "resources", "microphones", "score", "isrn"})
        EXPECT_NE(std::find(update.changedProperties.begin(), update.changedProperties.end(), field),
                  update.changedProperties.end())
            << field;

    // The two pictures: JPEGs of the room view around the owner's avatar.
    struct Picture {
        const char* name;
        const char* file;
        int width, height;
        double scale;
        int areaWidth, areaHeight;
    };
    const Picture pictures[] = {{"thumb.jpg", "Thumb", 278, 180, 0.45, 619, 400},
                                {"preview.jpg", "Preview", 800, 600, 1, 800, 600}};
    ASSERT_EQ(update.resources.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const Picture& p = pictures[i];
        const auto& resource = update.resources[i];
        SCOPED_TRACE(p.name);
        EXPECT_EQ(resource.name, p.name);
        EXPECT_EQ(resource.uri, "resource:/PublicRooms/" + std::string(SmallWorld::kUserRoom) + "/" + p.file);
        EXPECT_TRUE(resource.allowUpdate);
        EXPECT_FALSE(resource.managed);
        auto decoded =
            owner.in([&] { return platform::ImageDecoder::decode(std::span<const uint8_t>(resource.data)); });
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width(), p.width);
        EXPECT_EQ(decoded->height(), p.height);
        const double ox = captureOffset(avatar.first, p.areaWidth, room.width);
        const double oy = captureOffset(avatar.second, p.areaHeight, room.height);
        auto pixel = [&](double x, double y) {
            return decoded->getPixel(int((x - ox) * p.scale), int((y - oy) * p.scale)) & 0xFFFFFF;
        };
        // JPEG at quality 50 keeps solid areas within a few steps.
        EXPECT_TRUE(near(pixel(lampX, lampY - 20), kLampColor, 24)) << hex(pixel(lampX, lampY - 20));
        EXPECT_TRUE(near(pixel(ox + 20, oy + 20), ox + 20 < 700 ? kLeftTile : kRightTile, 24));
        EXPECT_TRUE(near(pixel(room.objects[1].x, room.objects[1].y - 50), kKeptColor, 24));
    }

    // No moved items: the cycle message, then the room entered again as the server holds it.
    ASSERT_TRUE(owner.settle([&] {
        auto again = owner.in([] { return roomModel(SmallWorld::kUserRoom); });
        return again && again != model && inRoom(owner, SmallWorld::kUserRoom);
    })) << owner.roomStatus();
    EXPECT_TRUE(cycleMessageSent());
    ASSERT_TRUE(owner.settle([&] { return shows(owner, {lampItem, room.objects[1]}); }));
    owner.in([&] {
        auto again = roomModel(SmallWorld::kUserRoom);
        EXPECT_FALSE(again->hasChanges());
        EXPECT_EQ(again->roomInfo()->version().str(), "1") << "saved";
    });

    // A visitor enters the room and sees the lamp where the owner put it.
    constexpr const char* kVisitorToken = "visitor-sign-on-token";
    small.signOnService().setReply(kVisitorToken,
                                   testing::WorldReply::ok(testing::SignOnService::profile(1002, "Visita")));
    WorldClient visitor(small, "visitor", kVisitorToken);
    enterOwnRoom(visitor, {lampItem, room.objects[0], room.objects[1]});
    visitor.in([&] {
        auto seen = roomModel(SmallWorld::kUserRoom);
        auto lampThere = containerOf(*seen, kLampItem);
        ASSERT_TRUE(lampThere);
        EXPECT_EQ(lampThere->position()->x(), lampX);
        EXPECT_EQ(lampThere->position()->y(), lampY);
        EXPECT_EQ(lampThere->inventoryInfo()->sku().str(), kLampSku);
    });
}

// A counter object the owner places and whose action text is typed before the save: the save
// declares its places, the server keeps them, and they come back on every visit; a later edit of
// the text goes as an update, which a visitor in the room sees at once.
TEST_F(OwnRoomEndToEndTest, ACounterTextSavedWithTheRoomComesBackAndAVisitorSeesTheNextOneLive) {
    small.roomManagementService().keepSavedRooms(small.repositoryService());
    setOwnRoomVersion("0");
    catalogueLamp("OneCounter");
    const RoomDescription room = ownRoom();
    WorldClient owner(small, "owner");
    enterOwnRoom(owner, room.objects);
    auto model = owner.in([] { return roomModel(SmallWorld::kUserRoom); });
    ASSERT_TRUE(model);
    std::shared_ptr<LineItem> lamp;
    owner.in([&] {
        model->shopService()->getLineItems(
            makeResponder(
                [&](const Value& reply) {
                    for (const Value& item : roommodel::itemsOf(roommodel::resultOf(reply)))
                        if (auto l = item.as<LineItem>(); l && l->id() == kLampItem) lamp = l;
                },
                [](const Value&) {}),
            Text("room"));
    });
    ASSERT_TRUE(owner.settle([&] { return lamp != nullptr; })) << "the owned items never came";
    owner.in([&] { model->addLineItem(lamp); });
    std::shared_ptr<World2ObjectContainer> placed;
    ASSERT_TRUE(owner.settle([&] {
        placed = owner.in([&] { return containerOf(*model, kLampItem); });
        return placed != nullptr;
    }));
    auto counterIn = [](const std::shared_ptr<World2ObjectContainer>& container) {
        return container && container->objects() && container->objects()->length() > 0
                   ? container->objects()->getItemAt(0).as<World2PersistableObjectImpl>()
                   : nullptr;
    };
    auto counter = counterIn(placed);
    ASSERT_TRUE(counter);
    const std::string address = "children." + placed->uid().str() + ".children.LAMP.transients.";
    // The server reports the lamp's owned item as placed in this room.
    shop.setLineItemTag(kLampItem, "r" + std::string(SmallWorld::kUserRoom));
    owner.in([&] {
        const auto& pending = model->persistenceUtil()->propertyDeclarations();
        ASSERT_EQ(pending->add()->length(), 2u);
        ActionTextEditor::writeActionText(counter, Text("Ring me"));
        model->commitChanges();
    });
    auto& store = small.roomService();
    ASSERT_TRUE(owner.settle([&] {
        return !store.propertyState(SmallWorld::kUserRoom, address + "text").isUndefined();
    })) << "the save declared nothing";
    EXPECT_EQ(testing::textOf(store.propertyState(SmallWorld::kUserRoom, address + "text")), "Ring me");
    EXPECT_EQ(toInt32(store.propertyState(SmallWorld::kUserRoom, address + "counter")), 0);
    EXPECT_TRUE(small.roomManagementService().userRoomUpdates().front().propertyUpdates.empty())
        << "a placed object sends adds only";

    // Entered again as the server holds it: the text and the counter come from the room state.
    auto textOf = [](const std::shared_ptr<World2PersistableObjectImpl>& object) {
        const Value* text = object && object->transients() ? object->transients()->members().find("text") : nullptr;
        return text && text->isText() ? text->asText().str() : std::string();
    };
    std::shared_ptr<World2RoomImpl> again;
    ASSERT_TRUE(owner.settle([&] {
        again = owner.in([] { return roomModel(SmallWorld::kUserRoom); });
        return again && again != model && inRoom(owner, SmallWorld::kUserRoom) &&
               owner.in([&] { return textOf(counterIn(containerOf(*again, kLampItem))) == "Ring me"; });
    })) << "the saved text never came back";
    owner.in([&] {
        auto back = counterIn(containerOf(*again, kLampItem));
        EXPECT_FALSE(back->hasUpdatedProperty());
        EXPECT_EQ(toInt32(back->transients()->get("counter")), 0);
    });

    // A visitor sees the text, and the owner's next saved text arrives while the visitor stays.
    constexpr const char* kVisitorToken = "visitor-sign-on-token";
    small.signOnService().setReply(kVisitorToken,
                                   testing::WorldReply::ok(testing::SignOnService::profile(1002, "Visita")));
    WorldClient visitor(small, "visitor", kVisitorToken);
    enterOwnRoom(visitor, room.objects);
    ASSERT_TRUE(visitor.settle([&] {
        return visitor.in([&] {
            auto seen = roomModel(SmallWorld::kUserRoom);
            return seen && textOf(counterIn(containerOf(*seen, kLampItem))) == "Ring me";
        });
    }));
    owner.in([&] {
        ActionTextEditor::writeActionText(counterIn(containerOf(*again, kLampItem)), Text("Ring twice"));
        again->commitChanges();
    });
    ASSERT_TRUE(owner.settle([&] { return small.roomManagementService().userRoomUpdates().size() >= 2; }));
    EXPECT_EQ(small.roomManagementService().userRoomUpdates()[1].propertyUpdates,
              std::vector<std::string>{"children.LAMP.transients.text"});
    EXPECT_TRUE(visitor.settle([&] {
        return visitor.in([&] {
            auto seen = roomModel(SmallWorld::kUserRoom);
            return seen && textOf(counterIn(containerOf(*seen, kLampItem))) == "Ring twice";
        });
    })) << "the visitor never saw the new text";
}

}  // namespace
}  // namespace kalvo::app

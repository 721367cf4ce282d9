/*
 * Fills the test world's shops from one fixed item table, so that catalogue entries, pictures,
 * charged prices and owned items agree with each other. The table is built once and only read
 * afterwards; plant turns each row into a shop product and hands it to the shop and repository
 * services. It also plants Bobba's room with the lamp in it, one room template for sale, two owned
 * pieces and the user's coins.
 */
#include "support/smallworld/WorldShops.h"

#include <stdexcept>

#include "support/world/FurnitureProducts.h"
#include "support/world/PlantedRoom.h"
#include "support/world/RoomBuilder.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/ShopService.h"

namespace kalvo::testing {

// Built on the first call and kept until the program ends, so references to the list or to its
// items stay valid. Order matters: plant takes the first three as the start page's products and
// picks the owned pieces by index.
const std::vector<WorldShops::Item>& WorldShops::items() {
    static const std::vector<Item> all = [] {
        std::vector<Item> list{
            {.sku = kLamp, .id = 7001, .category = kLampsTag, .price = 100, .rgb = 0xCC2222, .homeValue = 5},
            {.sku = kLimited, .id = 7002, .category = kLampsTag, .price = 50, .rgb = 0x2255CC, .limit = 5, .sold = 2},
            {.sku = kSoldOut, .id = 7003, .category = kLampsTag, .price = 50, .rgb = 0x22AA55, .limit = 5, .sold = 5},
            {.sku = kUnique, .id = 7004, .category = kSeatsTag, .price = 80, .rgb = 0xAA22AA, .unique = true},
            {.sku = kVip, .id = 7005, .category = kSeatsTag, .price = 120, .rgb = 0xDDAA11, .vip = true},
            {.sku = kPromotion,
             .id = 7006,
             .category = kDecorationTag,
             .price = 60,
             .rgb = 0x11AADD,
             .promotion = "summer",
             .bonusFp = 5}};
        // Plain furniture to fill pages: grey steps, told apart by their colour.
        const char* categories[] = {kLampsTag, kSeatsTag, kDecorationTag};
        // Gives FURN-101 to FURN-124 with ids 7010 to 7033 and prices 10 to 33, eight in each
        // category. The grey runs from 0x303030 to 0xBABABA (0x30 + 23 * 6); beyond 35 pieces a
        // step would exceed one byte and spill into the neighbouring colour channel.
        for (int i = 0; i < 24; ++i) {
            const auto step = static_cast<uint32_t>(0x30 + i * 6);
            list.push_back({.sku = "FURN-" + std::to_string(101 + i),
                            .id = 7010 + i,
                            .category = categories[i % 3],
                            .price = 10 + i,
                            .rgb = step << 16 | step << 8 | step});
        }
        return list;
    }();
    return all;
}

// Searches the list in order and throws for an unknown sku, so a mistyped one fails at once
// instead of yielding an empty item.
const WorldShops::Item& WorldShops::item(const std::string& sku) {
    for (const auto& i : items())
        if (sku == i.sku) return i;
    throw std::out_of_range("no shop item " + sku);
}

// Both the product's image and the stored picture take their address from here, which keeps them
// in step.
std::string WorldShops::pictureUri(const std::string& sku) {
    return "resource:/Products/Shop/" + sku + ".png";
}

namespace {

// Leaves uri unset, since only plant knows the lamp's. Flags, promotion and bonus values that are
// not set get no attribute at all, rather than "false" or "0".
ShopService::Product productOf(const WorldShops::Item& i) {
    ShopService::Product p{.id = i.id, .sku = i.sku, .type2 = "FURNITURE"};
    p.attributes = {{"title", "Item " + i.sku},
                    {"description", std::string("A piece of furniture, ") + i.category},
                    {"price", std::to_string(i.price)}};
    if (i.vip) p.attributes["isVip"] = "true";
    if (i.unique) p.attributes["isUnique"] = "true";
    if (i.promotion) p.attributes["promotionName"] = i.promotion;
    if (i.bonusFp) p.attributes["bonusFp"] = std::to_string(i.bonusFp);
    if (i.homeValue) p.attributes["homeValue"] = std::to_string(i.homeValue);
    p.tags = {WorldShops::kFurnitureTag, i.category, "virtual:coins"};
    if (i.vip) p.tags.push_back("virtual:vip");
    if (i.limit > 0) p.tags.push_back("virtual:limited");
    // The limit test comes first because an unlimited item has limit 0 and sold 0, and 0 >= 0
    // would mark it sold out. kSoldOut (5 of 5) gets both the limited and the soldout tag,
    // kLimited (2 of 5) only the first.
    if (i.limit > 0 && i.sold >= i.limit) p.tags.push_back("virtual:soldout");
    if (i.unique) p.tags.push_back("virtual:unique");
    p.limit = i.limit;
    p.sold = i.sold;
    p.image = WorldShops::pictureUri(i.sku);
    return p;
}

}  // namespace

void WorldShops::plant(TestWorld& world, SmallWorld& small) {
    ShopService& shop = small.shopService();
    RepositoryService& repository = small.repositoryService();
    // The child tags are the same constants as the items' categories, and productOf tags each item
    // with the parent's tag too. A new category needs an entry here as well as in the item list.
    shop.setShopConfiguration("FURNITURE",
                              {{.id = kFurnitureTag,
                                .tag = kFurnitureTag,
                                .label = "Furniture",
                                .children = {{.id = kLampsTag, .tag = kLampsTag, .label = "Lamps"},
                                             {.id = kSeatsTag, .tag = kSeatsTag, .label = "Seats"},
                                             {.id = kDecorationTag, .tag = kDecorationTag, .label = "Decoration"}}}});
    shop.setShopConfiguration("ROOM", {{.id = kRoomTag, .tag = kRoomTag, .label = "Rooms"}});
    // Planted before the loop because both the lamp's product and the lamp in Bobba's room refer
    // to this uri.
    const std::string lampUri = FurnitureProducts::plantLamp(repository, world.classes());
    std::vector<std::string> hot;
    for (const Item& i : items()) {
        ShopService::Product p = productOf(i);
        if (i.sku == kLamp) p.uri = lampUri;
        // Uses p.image, so it has to run before p is moved into the catalogue below.
        repository.putPicture(p.image, kPictureWidth, kPictureHeight, i.rgb);
        // The price charged is set apart from the "price" attribute shown; both come from i.price.
        shop.lineItemPurchases().setPrice(i.sku, i.price);
        // Ends up with the lamp, the limited and the sold-out item, the first three of the list.
        if (hot.size() < 3) hot.push_back(i.sku);
        shop.addCatalogProduct(std::move(p));
    }
    shop.setStartPage("FURNITURE", hot);
    // Bobba's room shows the lamp: a visitor can buy it from there.
    PlantedRoom bobbas;
    bobbas.info = {.isrn = kBobbasRoom, .name = "Bobba's room", .owner = SmallWorld::kBobbaId, .worldId = 1};
    Value file = RoomBuilder::room(
        {}, {RoomBuilder::containerCfg("B1", "N", RoomBuilder::inventoryInfo(kLamp, lampUri, 8001), 400, 300)},
        RoomBuilder::rectangle(100, 100, 600, 400));
    file.asObject()->set(Text("defaultAvatarPosition"), RoomBuilder::point(200, 300));
    bobbas.file = file;
    plantRoom(world, small.roomManagementService(), repository, bobbas);
    ShopService::Product room{.id = kRoomTemplateId, .sku = kRoomTemplate, .type2 = "ROOM"};
    room.attributes = {{"title", "Loft"},
                       {"description", "A bright room under the roof."},
                       {"price", std::to_string(kRoomTemplatePrice)}};
    room.tags = {kRoomTag, "virtual:coins"};
    room.image = pictureUri(kRoomTemplate);
    repository.putPicture(room.image, kPictureWidth, kPictureHeight, 0x884422);
    // The picture the room-template shop's preview shows, and a room built from it starts with.
    repository.putPicture(std::string("resource:/RoomTemplates/Preview/") + kRoomTemplate, kRoomPreviewWidth,
                          kRoomPreviewHeight, kRoomPreviewColour);
    // The same constant as in the "price" attribute above, so the price shown and the price
    // charged match.
    shop.lineItemPurchases().setPrice(kRoomTemplate, kRoomTemplatePrice);
    shop.setStartPage("ROOM", {kRoomTemplate});
    shop.addCatalogProduct(std::move(room));
    // Owned room items: two catalogue pieces the user has in store.
    shop.addLineItem("room", kOwnedChair, productOf(items()[6]));
    shop.addLineItem("room", kOwnedPlant, productOf(items()[7]));
    // The session reads the balance at its start; purchases are charged against the same coins
    // and push the balance left. Later readings (transaction 0) never undo a pushed balance.
    shop.lineItemPurchases().setBalance(SmallWorld::kUserId, kCoins);
    world.script(AccountingService::destination, AccountingService::transientBalanceOperation, 1,
                 WorldReply::ok(AccountingService::transientBalance(kCoins, 0, 1)));
}

}  // namespace kalvo::testing

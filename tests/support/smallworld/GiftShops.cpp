/*
 * Sets up two gift menus and a table of gift products whose rows feed three services: the picture
 * goes to the repository, the catalogue entry to the shop, and the price and type to the gift
 * service. Then giver and receiver get their profiles and balances, and sending is connected to
 * the payment and accounting services. All of it happens in the constructor. The balance handler
 * it leaves in the world refers to the small world's payment service, which must live as long as
 * that handler can be called.
 */
#include "support/smallworld/GiftShops.h"

#include "support/smallworld/SmallWorld.h"
#include "support/world/TestWorld.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/PaymentService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/ShopService.h"

namespace kalvo::testing {

namespace {

// One row of the product table. The category is the menu tag the product is listed under;
// attributes and extraTags hold what only some gifts carry, such as a required level or a sex.
struct Gift {
    const char* sku;
    int32_t id;
    const char* category;
    int32_t price;
    uint32_t rgb;
    const char* type2;
    std::map<std::string, std::string> attributes = {};
    std::vector<std::string> extraTags = {};
};

}  // namespace

GiftShops::GiftShops(TestWorld& world, SmallWorld& small) : gifts_(world) {
    ShopService& shop = small.shopService();
    shop.setShopConfiguration(
        "GIFT",
        {{.id = kMenuTag,
          .tag = kMenuTag,
          .label = "Gifts",
          .children = {
              {.id = kHeartTag, .tag = kHeartTag, .label = "buttonBarGiftHeart", .tagLabel = "buttonBarGiftHeart"},
              {.id = kFoodTag,
               .tag = kFoodTag,
               .label = "buttonBarGiftFoodsAndDrinks",
               .tagLabel = "buttonBarGiftFoodsAndDrinks"},
              {.id = kClothingTag,
               .tag = kClothingTag,
               .label = "buttonBarGiftAvatar",
               .filterType = "SEX",
               .tagLabel = "buttonBarGiftAvatar"}}}});
    shop.setShopConfiguration(
        "PETGIFT", {{.id = kPetMenuTag,
                     .tag = kPetMenuTag,
                     .label = "Pet gifts",
                     .children = {{.id = kPetToysTag, .tag = kPetToysTag, .label = "Toys", .tagLabel = "Toys"},
                                  {.id = kPetFoodTag, .tag = kPetFoodTag, .label = "Food", .tagLabel = "Food"}}}});
    const Gift products[] = {
        {kRose, 7501, kHeartTag, kRosePrice, kRoseRgb, "DECORATION"},
        {kVipRing, 7502, kHeartTag, 50, 0xE0C020, "DECORATION", {{"isVip", "true"}}},
        {kCake, 7503, kFoodTag, 30, 0xF0A0C0, "DECORATION", {{"reqLevel", "40"}}},
        {kShirt, 7504, kClothingTag, 25, 0x2040D0, "MALE_TORSO", {}, {"sex:male"}},
        {kBall, 7505, kPetToysTag, 15, 0x20B040, "PET_EXTRA", {}, {"pet:dog"}},
    };
    for (const Gift& g : products) {
        ShopService::Product p{.id = g.id, .sku = g.sku, .type2 = g.type2};
        p.attributes = g.attributes;
        // Title and price are set after the row's own attributes are copied, so they win over
        // entries of the same name. The rose gets the title "Gift GIFT-ROSE" and the price "20".
        p.attributes["title"] = std::string("Gift ") + g.sku;
        p.attributes["price"] = std::to_string(g.price);
        p.tags = {g.category, "virtual:coins"};
        p.tags.insert(p.tags.end(), g.extraTags.begin(), g.extraTags.end());
        p.image = "resource:/Products/Shop/" + std::string(g.sku) + ".png";
        small.repositoryService().putPicture(p.image, 74, 94, g.rgb);
        // The product is moved away here, so the line after it reads the row g and not p.
        shop.addCatalogProduct(std::move(p));
        gifts_.setGiftProduct(g.sku, g.price, g.type2);
    }
    // Smalla gives gifts and coins: a VIP of level 30; Bobba, a man, receives them.
    small.profileService().setProgress(SmallWorld::kUserId, 30, 0);
    small.profileService().setStatus(SmallWorld::kUserId, "VIP", "FEMALE");
    small.addUser(SmallWorld::kBobbaId, "Bobba");
    small.profileService().setStatus(SmallWorld::kBobbaId, "", "MALE");
    small.profileService().setPet({.id = kBobbasPet, .name = kBobbasPetName, .level = 3});
    gifts_.addReceiver(SmallWorld::kUserId);
    gifts_.addReceiver(SmallWorld::kBobbaId);
    gifts_.enableSending(small.paymentService(), small.accountingService());
    small.paymentService().setBalance(SmallWorld::kUserId, kCoins);
    small.paymentService().setBalance(SmallWorld::kBobbaId, kBobbaCoins);
    // Every session reads its own balance at its start.
    PaymentService& payments = small.paymentService();
    // Takes the place of the world's handler for this operation. The balance is looked up when the
    // call comes, for the user who calls, so it is not fixed at the amounts set above.
    world.replaceHandler(
        AccountingService::destination, AccountingService::transientBalanceOperation,
        [&payments](const WorldCall& call) {
            return WorldReply::ok(AccountingService::transientBalance(payments.balance(call.caller()), 0, 1));
        });
}

}  // namespace kalvo::testing

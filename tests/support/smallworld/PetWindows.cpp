#include "support/smallworld/PetWindows.h"

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/world/services/PetService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/ShopService.h"

namespace kalvo::testing {

void PetWindows::plant(TestWorld&, SmallWorld& small, PetService& pets) {
    pets.addPet({.id = kRex, .name = kRexName, .room = SmallWorld::kStartRoom, .level = kRexLevel, .energy = 50});
    pets.addPet({.id = kMia, .name = kMiaName, .room = SmallWorld::kStartRoom, .level = 3});
    ProfileService& profiles = small.profileService();
    auto rex = profiles.pet(kRex);
    rex.type = "PDG1";
    rex.sku = kRexSku;
    profiles.setPet(rex);
    auto mia = profiles.pet(kMia);
    mia.type = "PCT1";
    profiles.setPet(mia);
    ShopService& shop = small.shopService();
    shop.setShopConfiguration("PETFOOD", {{.id = "type:petfoodroot",
                                           .label = "Pet food",
                                           .children = {{.id = kFoodTag, .tag = kFoodTag, .label = "Food"}}}});
    for (int n = 1; n <= kFoods; ++n) {
        const std::string sku = "PETFOOD-" + std::to_string(n);
        ShopService::Product food{.id = 7600 + n, .sku = sku, .type2 = "PETFOOD"};
        food.attributes["title"] = "Pet food " + std::to_string(n);
        food.attributes["price"] = std::to_string(kFoodPriceStep * n);
        food.tags = {kFoodTag, "virtual:coins"};
        food.image = "resource:/Products/Shop/" + sku + ".png";
        small.repositoryService().putPicture(food.image, 74, 94, 0xC08040 + static_cast<uint32_t>(n) * 0x000010);
        shop.addCatalogProduct(std::move(food));
    }
}

}  // namespace kalvo::testing

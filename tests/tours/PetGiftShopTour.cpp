#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/GiftShops.h"
#include "support/smallworld/PetWindows.h"
#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/services/PetService.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/ShopService.h"

namespace kalvo::tour {

using testing::GiftShops;
using testing::PetWindows;
using testing::SmallWorld;

// A toy for cats among the pet gifts.
constexpr const char* kMouse = "PETGIFT-MOUSE";
constexpr int32_t kMousePrice = 15;

// Bobba's cat Mia in the start room; a press on her opens her profile, whose shop button opens the
// gift shop for her, her owner named. The toy mouse, pressed on its tile, goes to her with
// Smalla's message; the server books it to Mia, the shop confirms and the coins go.
TEST(PetGiftShopTour, AToyMouseForBobbasCatGoesOutFromHerProfile) {
    Tour tour;
    GiftShops& gifts = tour.addServiceWith<GiftShops>(tour.world(), tour.small());
    auto& pets = tour.addServiceWith<testing::PetService>(tour.world(), tour.small().roomService(),
                                                          tour.small().profileService());
    PetWindows::plant(tour.world(), tour.small(), pets);
    testing::ShopService::Product mouse{.id = 7506, .sku = kMouse, .type2 = "PET_EXTRA"};
    mouse.attributes = {{"title", "Toy mouse"}, {"price", std::to_string(kMousePrice)}};
    mouse.tags = {GiftShops::kPetToysTag, "virtual:coins", "pet:pct1"};
    mouse.image = std::string("resource:/Products/Shop/") + kMouse + ".png";
    tour.small().repositoryService().putPicture(mouse.image, 74, 94, 0x808080);
    tour.small().shopService().addCatalogProduct(std::move(mouse));
    gifts.giftService().setGiftProduct(kMouse, kMousePrice, "PET_EXTRA");

    TourClient& smalla = tour.signOn();
    smalla.waitForTextOf("currentBalance", std::to_string(GiftShops::kCoins));
    // Her figure may have come in in front of the pet: she steps behind it. A press on a pet whose
    // profile has not come yet only lights it up: she points at it until its name shows.
    smalla.stepBehind(std::string("pet_") + PetWindows::kMia);
    smalla.hoverUntilText(std::string("pet_") + PetWindows::kMia, PetWindows::kMiaName);
    smalla.pressShown(std::string("pet_") + PetWindows::kMia);
    smalla.press("shopButton");
    smalla.press(std::string("product_") + kMouse);
    smalla.press("field_descriptionClient");
    smalla.type("For Mia");
    smalla.press("Send Gift");
    smalla.waitForCall("GiftService", "sendGift");
    smalla.waitForText("Your gift is on its way!");
    smalla.waitForTextOf("currentBalance", std::to_string(GiftShops::kCoins - kMousePrice));
    ASSERT_EQ(gifts.giftService().sent().size(), 1u);
    const auto gift = gifts.giftService().sent().front();
    EXPECT_EQ(gift.petProfileId, PetWindows::kMia);
    EXPECT_EQ(gift.sku, kMouse);
    EXPECT_EQ(gift.message, "For Mia");
    smalla.press("confirmationButton");
    smalla.waitForTextGone("Your gift to Mia");
}

}  // namespace kalvo::tour

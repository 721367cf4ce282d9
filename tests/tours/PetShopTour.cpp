#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/PetShop.h"
#include "support/smallworld/PetWindows.h"
#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/WorldReply.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/PetService.h"
#include "support/world/services/S3Service.h"
#include "support/world/services/ShopService.h"

namespace kalvo::tour {

using testing::PetShop;
using testing::PetWindows;
using testing::SmallWorld;

// Smalla's dog Rex in the start room, the pet shop's accessories for his kind, his stored look,
// the storage his new look goes to, and her coins.
struct PetShopWorld {
    static constexpr int32_t kCoins = 100;
    PetShopWorld() {
        auto& pets = tour.addServiceWith<testing::PetService>(tour.world(), tour.small().roomService(),
                                                              tour.small().profileService());
        PetWindows::plant(tour.world(), tour.small(), pets);
        PetShop::plantCatalogue(tour.world(), tour.small(), PetWindows::kRexType);
        PetShop::storeConfiguration(tour.world(), tour.small(), PetWindows::kRex,
                                    PetWindows::lookPath(SmallWorld::kUserId));
        tour.addService<testing::S3Service>();
        tour.small().shopService().lineItemPurchases().setBalance(SmallWorld::kUserId, kCoins, 0);
        tour.world().script(testing::AccountingService::destination,
                            testing::AccountingService::transientBalanceOperation, 0,
                            testing::WorldReply::ok(testing::AccountingService::transientBalance(kCoins, 0, 1)));
    }
    Tour tour;
};

// A press on Rex opens his profile; its shop button opens the pet shop on him with the hat and the
// collar of his kind. The first purchase of the hat is refused for want of coins: Smalla reads why
// and closes the notice; the second buys it, the top bar shows her coins less its price, and Rex's
// new look is stored and made his.
TEST(PetShopTour, RexsHatIsBoughtFromHisProfileAfterARefusal) {
    PetShopWorld w;
    w.tour.world().script("ShopService", "purchase", 1,
                          testing::WorldReply::failure("IllegalState.InsufficientCredit", "not enough coins"));
    TourClient& smalla = w.tour.signOn();
    smalla.waitForTextOf("currentBalance", std::to_string(PetShopWorld::kCoins));
    // Her figure may have come in in front of the pet: she steps behind it. A press on a pet whose
    // profile has not come yet only lights it up: she points at it until its name shows.
    smalla.stepBehind(std::string("pet_") + PetWindows::kRex);
    smalla.hoverUntilText(std::string("pet_") + PetWindows::kRex, PetWindows::kRexName);
    smalla.pressShown(std::string("pet_") + PetWindows::kRex);
    smalla.press("shopButton");
    smalla.waitFor(std::string("product_") + PetShop::kDogCollar);
    smalla.press(std::string("product_") + PetShop::kDogHat);
    smalla.press("Buy Now");
    smalla.waitForCall("ShopService", "purchase");
    smalla.waitForText("You do not have enough coins for this purchase.");
    EXPECT_EQ(smalla.textOf("currentBalance"), std::to_string(PetShopWorld::kCoins));
    smalla.press("Cancel");
    smalla.waitForTextGone("You do not have enough coins for this purchase.");
    smalla.press("Buy Now");
    const auto bought = smalla.waitForCall("ShopService", "purchase", 2);
    EXPECT_NE(bought.back().arguments.find(PetShop::kDogHat), std::string::npos) << bought.back().arguments;
    smalla.waitForTextOf("currentBalance", std::to_string(PetShopWorld::kCoins - 20));
    const auto stored = smalla.waitForCall("ProfileService", "setPetBaseUri");
    EXPECT_NE(stored.back().arguments.find(PetWindows::kRex), std::string::npos) << stored.back().arguments;
    // The shop, opened again from Rex's profile, has the hat among his own things.
    smalla.waitGone(std::string("product_") + PetShop::kDogCollar);
    smalla.hoverUntilText(std::string("pet_") + PetWindows::kRex, PetWindows::kRexName);
    smalla.pressShown(std::string("pet_") + PetWindows::kRex);
    smalla.press("shopButton");
    smalla.press("My Stuff");
    smalla.waitFor(std::string("product_") + PetShop::kDogHat);
    smalla.waitGone(std::string("product_") + PetShop::kDogCollar);
}

}  // namespace kalvo::tour

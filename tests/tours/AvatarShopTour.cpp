#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/AvatarShop.h"
#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/WorldReply.h"
#include "support/world/services/S3Service.h"

namespace kalvo::tour {

using testing::AvatarShop;
using testing::SmallWorld;

// The avatar shop's world: its catalogue and Smalla's styles, the storage that takes her rendered
// looks, and Dora to look at her.
struct AvatarShopWorld {
    AvatarShopWorld() {
        AvatarShop::plant(tour.world(), tour.small());
        tour.small().plantSecondUser();
        tour.addService<testing::S3Service>();
    }
    // The cart's pop-up on the toolbar, its avatar shop entry; the shop shows its clothes.
    TourClient& openShop() {
        TourClient& smalla = tour.signOn();
        smalla.press("toolbarCart");
        smalla.press("toolbarAvatarShop");
        smalla.waitFor(std::string("product_") + AvatarShop::kShirt);
        return smalla;
    }
    // The folder of the last look the profile service was given.
    std::string lastLook() {
        const auto set = tour.world().calls("ProfileService", "setAvatarBaseUri");
        const std::string& args = set.back().arguments;
        const std::string dir = testing::S3Service::userDir(SmallWorld::kUserId) + "/Avatars/";
        const auto at = args.find(dir);
        if (at == std::string::npos) return args;
        auto end = args.find_first_of("\"' ,)]", at);
        return args.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }

    Tour tour;
};

// Smalla puts on the long shirt from her own items: nothing is to be bought, so the button says
// "Change now"; pressing it renders and stores the look without a purchase, and Dora, signing on
// afterwards, is sent the new look's files for Smalla's figure.
TEST(AvatarShopTour, OwnedClothesTriedOnAreStoredByChangeNowAndDoraGetsTheNewLook) {
    AvatarShopWorld w;
    TourClient& smalla = w.openShop();
    smalla.press("My items");
    smalla.press("product_av-shirt-long");
    smalla.waitFor("Change now");
    smalla.press("Change now");
    smalla.waitForCall("ProfileService", "setAvatarBaseUri");
    const std::string look = w.lastLook();
    EXPECT_EQ(look.rfind(testing::S3Service::userDir(SmallWorld::kUserId) + "/Avatars/", 0), 0u) << look;
    EXPECT_EQ(w.tour.world().callCount("ShopService", "purchase"), 0) << "nothing was bought";
    // The shop closes on the stored look.
    smalla.waitGone(std::string("product_") + AvatarShop::kShirt);

    // Smalla's own client fetched the new look's standing figure once; Dora's fetches it again.
    const std::string still = look + "/swf/still.swf";
    const int fetched = w.tour.world().requestCount(SmallWorld::kHost, still);
    TourClient& dora = w.tour.start("dora", SmallWorld::kSecondSignOnToken);
    dora.waitFor("avatar_" + std::to_string(SmallWorld::kUserId));
    dora.waitForFile(SmallWorld::kHost, still, fetched + 1);
}

// Smalla tries on the shirt and the hair, and the undress panel takes the hair off the model
// again. The first purchase is refused for want of coins: she reads why and closes the notice; the
// second buys the shirt alone, and the top bar shows her coins less its price.
TEST(AvatarShopTour, UndressTakesAnItemOffAndTheShirtIsBoughtAfterARefusal) {
    AvatarShopWorld w;
    w.tour.world().script("ShopService", "purchase", 1,
                          testing::WorldReply::failure("IllegalState.InsufficientCredit", "not enough coins"));
    TourClient& smalla = w.openShop();
    smalla.waitForTextOf("currentBalance", std::to_string(AvatarShop::kCoins));
    smalla.press(std::string("product_") + AvatarShop::kShirt);
    smalla.waitFor("Buy Now");
    smalla.press(std::string("product_") + AvatarShop::kHair);
    smalla.press("undressButton");
    smalla.waitFor("undressTiles");
    smalla.press(std::string("product_") + AvatarShop::kHair);
    smalla.press("undressCloseButton");
    smalla.waitGone("undressTiles");

    smalla.press("Buy Now");
    smalla.waitForCall("ShopService", "purchase");
    smalla.waitForText("You do not have enough coins for this purchase.");
    EXPECT_EQ(smalla.textOf("currentBalance"), std::to_string(AvatarShop::kCoins));
    smalla.press("Cancel");
    smalla.waitForTextGone("You do not have enough coins for this purchase.");
    smalla.press("Buy Now");
    const auto bought = smalla.waitForCall("ShopService", "purchase", 2);
    EXPECT_NE(bought.back().arguments.find(AvatarShop::kShirt), std::string::npos) << bought.back().arguments;
    EXPECT_EQ(bought.back().arguments.find(AvatarShop::kHair), std::string::npos) << bought.back().arguments;
    smalla.waitForCall("ProfileService", "setAvatarBaseUri");
    smalla.waitForTextOf("currentBalance", std::to_string(AvatarShop::kCoins - AvatarShop::kShirtPrice));
}

}  // namespace kalvo::tour

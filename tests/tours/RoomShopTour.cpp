#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/smallworld/WorldShops.h"
#include "support/tour/Tour.h"
#include "support/world/WorldReply.h"
#include "support/world/services/RoomManagementService.h"

namespace kalvo::tour {

using testing::SmallWorld;
using testing::WorldShops;

const std::string kRoomTile = std::string("product_") + WorldShops::kRoomTemplate;

// The small world's shops, with Smalla's 1,000 coins and her house of one room.
class RoomShopTour : public ::testing::Test {
protected:
    RoomShopTour() {
        WorldShops::plant(tour.world(), tour.small());
        tour.small().roomManagementService().setHouse(
            SmallWorld::kUserId, {"Smalla's house", {{SmallWorld::kUserRoom, "Smalla's room", 0}}});
    }
    // The cart's pop-up on the toolbar, its room shop entry: the room-template shop shows the
    // loft, and no furniture; Smalla chooses the loft.
    TourClient& openRoomShop() {
        TourClient& smalla = tour.signOn();
        smalla.waitForTextOf("currentBalance", std::to_string(WorldShops::kCoins));
        smalla.press("toolbarCart");
        smalla.press("toolbarRoomShop");
        smalla.waitFor("RoomShopCanvas");
        smalla.press(kRoomTile);
        EXPECT_FALSE(smalla.shows(std::string("product_") + WorldShops::kLamp)) << "the room shop sells rooms";
        return smalla;
    }
    // One press on the purchase button, and the server's record of it.
    void buy(TourClient& smalla, int times) {
        smalla.press("Build Room");
        const auto bought = smalla.waitForCall("ShopService", "purchase", times);
        EXPECT_NE(bought.back().arguments.find(std::string("sku: \"") + WorldShops::kRoomTemplate + "\""),
                  std::string::npos)
            << bought.back().arguments;
    }

    Tour tour;
};

// The loft is bought for its price: Smalla's 3D home opens with the loft as its waiting room,
// whose button builds it.
TEST_F(RoomShopTour, ABoughtRoomTemplateWaitsInTheOwnHome) {
    TourClient& smalla = openRoomShop();
    buy(smalla, 1);
    smalla.waitForTextOf("currentBalance", std::to_string(WorldShops::kCoins - WorldShops::kRoomTemplatePrice));
    smalla.waitFor("stageViewWindow");
    smalla.waitForCall("RoomManagementService", "getStageView");
    smalla.waitFor("acceptRoomButton");
    EXPECT_EQ(smalla.whyUnpressable("acceptRoomButton"), "");
    EXPECT_EQ(tour.world().callCount("ShopService", "purchase"), 1);
}

// The server refuses the first purchase for want of coins: Smalla reads why, closes the notice,
// and the next press buys the loft, which then waits in her home.
TEST_F(RoomShopTour, APurchaseRefusedForWantOfCoinsIsExplainedAndTheNextPressBuys) {
    tour.world().script("ShopService", "purchase", 1,
                        testing::WorldReply::failure("IllegalState.InsufficientCredit", "not enough coins"));
    TourClient& smalla = openRoomShop();
    buy(smalla, 1);
    smalla.waitForText("You do not have enough coins for this purchase.");
    EXPECT_FALSE(smalla.shows("stageViewWindow"));
    smalla.press("Cancel");
    smalla.waitForTextGone("You do not have enough coins for this purchase.");
    buy(smalla, 2);
    smalla.waitFor("acceptRoomButton");
}

}  // namespace kalvo::tour

#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/smallworld/WorldShops.h"
#include "support/tour/Tour.h"
#include "support/world/WorldReply.h"

namespace kalvo::tour {

using testing::SmallWorld;
using testing::WorldShops;

const std::string kLampTile = std::string("product_") + WorldShops::kLamp;

// The small world's shops, with Smalla's 1,000 coins.
class FurnitureShopTour : public ::testing::Test {
protected:
    FurnitureShopTour() { WorldShops::plant(tour.world(), tour.small()); }
    // The cart's pop-up on the toolbar, its furniture shop entry, pressed in the start room: Smalla
    // is taken to her own room, where the shop opens over the room's panel and shows the lamp.
    TourClient& openShop() {
        TourClient& smalla = tour.signOn();
        smalla.waitForTextOf("currentBalance", std::to_string(WorldShops::kCoins));
        smalla.press("toolbarCart");
        smalla.press("toolbarWorldShop");
        smalla.waitFor("Smalla's room");
        smalla.press(kLampTile);
        smalla.waitForText("Item " + std::string(WorldShops::kLamp));
        return smalla;
    }
    // One press on the purchase button, and the server's record of it.
    void buy(TourClient& smalla, int times) {
        smalla.press("Buy now");
        const auto bought = smalla.waitForCall("ShopService", "purchase", times);
        EXPECT_NE(bought.back().arguments.find(std::string("sku: \"") + WorldShops::kLamp + "\""), std::string::npos)
            << bought.back().arguments;
    }

    Tour tour;
};

// The lamp is bought once: the top bar shows the coins the server left and the shop's close
// button closes the shop, leaving Smalla in her room with the lamp in the bar of bought items;
// its press places the lamp in the room, the chat (kept to its input row while the bar showed)
// tells of the purchase, and the save stores the room with the lamp.
TEST_F(FurnitureShopTour, TheLampIsBoughtForItsPricePlacedInTheRoomAndSaved) {
    TourClient& smalla = openShop();
    buy(smalla, 1);
    smalla.waitForTextOf("currentBalance",
                         std::to_string(WorldShops::kCoins - WorldShops::item(WorldShops::kLamp).price));
    smalla.waitForPublished("PurchaseNotification", 1, std::string("publicChat.") + SmallWorld::kUserRoom);
    smalla.press("ShopWindowCloseButton");
    smalla.waitGone("WorldShopCanvas");
    EXPECT_EQ(smalla.textOf("roomName"), "Smalla's room");
    EXPECT_EQ(tour.world().callCount("ShopService", "purchase"), 1);

    smalla.press(kLampTile);
    smalla.waitGone(kLampTile);
    smalla.waitForText(std::string("bought Item ") + WorldShops::kLamp);
    // The lamp hangs on the pointer until a press on the floor puts it down.
    smalla.pressShown(kFloor);
    smalla.press("saveButton");
    const auto saved = smalla.waitForCall("RoomManagementService", "updateUserRoom");
    EXPECT_NE(saved.back().arguments.find(WorldShops::kLamp), std::string::npos) << saved.back().arguments;
}

// The server refuses the first purchase for want of coins: Smalla reads why, closes the notice,
// and the next press buys the lamp.
TEST_F(FurnitureShopTour, APurchaseRefusedForWantOfCoinsIsExplainedAndTheNextPressBuys) {
    tour.world().script("ShopService", "purchase", 1,
                        testing::WorldReply::failure("IllegalState.InsufficientCredit", "not enough coins"));
    TourClient& smalla = openShop();
    buy(smalla, 1);
    smalla.waitForText("You do not have enough coins for this purchase.");
    EXPECT_EQ(smalla.textOf("currentBalance"), std::to_string(WorldShops::kCoins));
    smalla.press("Cancel");
    smalla.waitForTextGone("You do not have enough coins for this purchase.");
    buy(smalla, 2);
    smalla.waitForTextOf("currentBalance",
                         std::to_string(WorldShops::kCoins - WorldShops::item(WorldShops::kLamp).price));
}

}  // namespace kalvo::tour

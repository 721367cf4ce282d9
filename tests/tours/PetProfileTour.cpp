#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/PetWindows.h"
#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/WorldReply.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/PetService.h"
#include "support/world/services/ProfileService.h"

namespace kalvo::tour {

using testing::PetWindows;
using testing::SmallWorld;

// Smalla's dog Rex and Bobba's cat Mia in the start room, and the pet food shop. Smalla may feed
// (level 12) and has coins for the cheaper foods.
class PetProfileTour : public ::testing::Test {
protected:
    PetProfileTour() {
        tour.small().profileService().setProgress(SmallWorld::kUserId, 12, 0);
        tour.world().script(testing::AccountingService::destination,
                            testing::AccountingService::transientBalanceOperation, 0,
                            testing::WorldReply::ok(testing::AccountingService::transientBalance(kCoins, 0, 1)));
        PetWindows::plant(tour.world(), tour.small(), pets);
    }

    // Signs Smalla on and opens Rex's window with a press on his figure.
    TourClient& openRex() {
        TourClient& smalla = tour.signOn();
        open(smalla);
        return smalla;
    }
    void open(TourClient& smalla) {
        // A press on a pet whose profile has not come yet only lights it up: Smalla points at Rex
        // until his name shows, then presses.
        smalla.hoverUntilText(rex, PetWindows::kRexName);
        smalla.press(rex);
        smalla.waitFor("PetProfileWindow");
        smalla.waitForTextOf("petname", PetWindows::kRexName);
    }

    static constexpr int32_t kCoins = 20;
    Tour tour;
    testing::PetService pets{tour.world(), tour.small().roomService(), tour.small().profileService()};
    const std::string rex = std::string("pet_") + PetWindows::kRex;
};

// A press on Rex opens his window; its stroke button strokes him once, and the card counts it.
// A stroke that meets a fault gives the button back for the next try, and the count the server
// answers to an accepted one is the one the card shows.
TEST_F(PetProfileTour, APressOnRexOpensHisWindowAndItsStrokeIsCountedOnTheCard) {
    TourClient& smalla = openRex();
    smalla.waitForPointer("strokeButton");
    smalla.press("strokeButton");
    const auto strokes = smalla.waitForCall("RoomService", "stroke");
    EXPECT_NE(strokes.front().arguments.find(PetWindows::kRex), std::string::npos) << strokes.front().arguments;
    smalla.waitForTextOf("strokedValue", "1 times");

    // The second stroke meets a fault of the server.
    tour.world().script("RoomService", "stroke", 2, testing::WorldReply::failure("Server.Processing", "busy"));
    smalla.waitForPointer("strokeButton");
    smalla.press("strokeButton");
    smalla.waitForCall("RoomService", "stroke", 2);
    smalla.waitForPointer("strokeButton");
    smalla.press("strokeButton");
    smalla.waitForCall("RoomService", "stroke", 3);
    smalla.waitForTextOf("strokedValue", "2 times");
}

// The feed button shows the food grid with the shop's foods; the pressed food is fed to Rex. When
// the server refuses because Rex ate a little while ago, the window says for how long, and its
// back button leads back to the card.
TEST_F(PetProfileTour, TheFoodGridFeedsThePressedFoodAndARefusalSaysHowLongToWait) {
    TourClient& smalla = openRex();
    pets.setFeedLimit(PetWindows::kRex, 0);
    smalla.waitForPointer("feedButton");
    smalla.press("feedButton");
    smalla.waitFor("petFoodShop");
    for (int n = 1; n <= 8; ++n) smalla.waitFor("product_PETFOOD-" + std::to_string(n));
    // The feeding weighs the price against her coins, which the top bar shows once they are in.
    smalla.waitForTextOf("currentBalance", std::to_string(kCoins));
    // The pager leads to the ninth food and back.
    smalla.press("nextPageLink");
    smalla.waitFor("product_PETFOOD-9");
    smalla.waitGone("product_PETFOOD-1");
    smalla.press("previousPageLink");
    smalla.waitFor("product_PETFOOD-1");
    // Rex ate meanwhile: the server refuses the feeding and says for how long.
    pets.setFeedLimit(PetWindows::kRex, 30);
    smalla.press("product_PETFOOD-1");
    smalla.press("feedNow");
    smalla.waitFor("overfeedText");
    smalla.waitForText("0:30");
    smalla.press("backButton2");
    smalla.waitFor("petProfileUI");

    pets.setFeedLimit(PetWindows::kRex, 0);
    smalla.press("feedButton");
    smalla.press("product_PETFOOD-1");
    smalla.press("feedNow");
    const auto fed = smalla.waitForCall("RoomService", "feed", 2);
    EXPECT_NE(fed.back().arguments.find("PETFOOD-1"), std::string::npos) << fed.back().arguments;
    EXPECT_NE(fed.back().arguments.find(PetWindows::kRex), std::string::npos) << fed.back().arguments;
    // A feeding puts the window away.
    smalla.waitGone("PetProfileWindow");
}

// The trick button lists Rex's tricks; "sit" goes out as Smalla's chat line, the server is asked to
// play it, and Rex shows it in the room.
TEST_F(PetProfileTour, ATrickGoesOutAsAChatLineAndRexPlaysIt) {
    TourClient& smalla = tour.signOn();
    smalla.waitFor(rex);
    // The server gives Smalla's client the room's pets to run: it starts them walking.
    ASSERT_TRUE(pets.assign(SmallWorld::kStartRoom));
    smalla.waitForPublished("type: \"Pet\"", 1, "room." + std::string(SmallWorld::kStartRoom));
    open(smalla);
    smalla.waitForPointer("trickButton");
    smalla.press("trickButton");
    smalla.waitFor("petTricksUI");
    // Rex's look holds each of his animations in a file of its own, fetched when he plays it; a pet
    // look has no sitting of its own, so he sits up as he begs.
    const std::string sitting = PetWindows::lookPath(SmallWorld::kUserId) + "/swf/beg.swf";
    // The small world serves the looks from its first host.
    const std::string looks = tour.world().hosts().front();
    const int before = tour.world().requestCount(looks, sitting);
    smalla.press("sit_BTN");
    smalla.waitForPublished("Rex sit");
    smalla.waitForText(std::string(SmallWorld::kUserName) + ": Rex sit");
    const auto tricks = smalla.waitForCall("RoomService", "playTrick");
    EXPECT_NE(tricks.front().arguments.find(PetWindows::kRex), std::string::npos) << tricks.front().arguments;
    smalla.waitForFile(looks, sitting, before + 1);
}

}  // namespace kalvo::tour

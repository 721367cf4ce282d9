#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"

namespace kalvo::tour {

using testing::SmallWorld;

// The toolbar's VIP button opens the VIP window over the room: its offers and the balance show,
// and nothing under it takes a press until its close button closes it.
TEST(VipTour, TheToolbarOpensTheVipWindowWhichCoversTheRoomUntilItCloses) {
    Tour tour;
    TourClient& smalla = tour.signOn();
    smalla.waitForText(SmallWorld::kWelcomeLine);
    smalla.press("VIP");
    smalla.waitForText("A VIP sign beside your name");
    smalla.waitForText("Your balance: 0 Coins");
    const std::string covered = smalla.whyUnpressable("wave");
    EXPECT_NE(covered.find("reaches"), std::string::npos) << covered;

    smalla.press("PremiumMembershipPanelClose");
    smalla.waitForTextGone("A VIP sign beside your name");
    EXPECT_EQ(smalla.whyUnpressable("wave"), "");
    smalla.press("wave");
    smalla.waitForPublished("com.kalvo.service.chat.Emote");
}

}  // namespace kalvo::tour

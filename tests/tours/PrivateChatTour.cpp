#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"

namespace kalvo::tour {

using testing::SmallWorld;

// Smalla opens Dora's window by her figure and types a line on its chat tab: Dora's client shows
// it as an alert and Dora's answer, typed in Smalla's window opened from that alert, comes back
// into Smalla's chat tab.
TEST(PrivateChatTour, ALineTypedInTheProfileWindowsChatReachesTheOtherAndTheAnswerComesBack) {
    Tour tour;
    tour.small().plantSecondUser();
    TourClient& smalla = tour.signOn();
    TourClient& dora = tour.signOn("dora", SmallWorld::kSecondSignOnToken);
    dora.waitForSubscription("userMessagingDestination", "user." + std::to_string(SmallWorld::kSecondUserId));
    smalla.waitForSubscription("userMessagingDestination", "user." + std::to_string(SmallWorld::kUserId));
    // Each sees the other in the room: the line shows as a bubble over its sender's figure.
    dora.waitFor("avatar_" + std::to_string(SmallWorld::kUserId));
    smalla.waitFor("avatar_" + std::to_string(SmallWorld::kSecondUserId));

    smalla.pressShown("avatar_" + std::to_string(SmallWorld::kSecondUserId));
    smalla.waitFor("profileWindow");
    // Its title bar names her.
    smalla.waitForText(SmallWorld::kSecondUserName);
    smalla.press("Chat");
    smalla.press("privateChatInput");
    smalla.type("hi Dora, nice room");
    smalla.key(Key::Enter);
    smalla.waitForText(std::string(SmallWorld::kUserName) + ": hi Dora, nice room");
    EXPECT_EQ(smalla.textOf("privateChatInput"), "");

    // Over Smalla's figure on Dora's screen, and as the alert of a message.
    dora.waitForText("hi Dora, nice room");
    dora.waitForText(std::string(SmallWorld::kUserName) + " sent you a message.");
    dora.press("Reply");
    dora.waitFor("profileWindow");
    dora.waitForText(std::string(SmallWorld::kUserName) + ": hi Dora, nice room");
    dora.press("privateChatInput");
    dora.type("thanks, come in");
    dora.key(Key::Enter);
    dora.waitForText(std::string(SmallWorld::kSecondUserName) + ": thanks, come in");
    smalla.waitForText(std::string(SmallWorld::kSecondUserName) + ": thanks, come in");
    EXPECT_EQ(smalla.waitForPublished("PrivateChatMessage", 2).size(), 2u);
}

}  // namespace kalvo::tour
